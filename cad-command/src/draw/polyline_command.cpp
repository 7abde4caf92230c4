/*
 * POLYLINE collects points through PointsUntilRepeatCommand, which calls finish when input ends.
 * finish needs at least two points and adds one open polyline at height 0. The preview shows the
 * points taken so far plus the cursor.
 */
#include "draw/polyline_command.h"

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> PolylineCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (points_.empty()) return CommandPrompt{"指定起点", {}, true, false, false};
  return CommandPrompt{fmt::format("指定下一个顶点（已 {} 个点，双击完成）", points_.size()), {}, true, false, false};
}

StepOutcome PolylineCommand::finish(Document& doc) {
  if (points_.size() < 2) return StepOutcome::failed("至少需要两个顶点");
  return made(add_with_current_properties(doc, make::polyline(at_height(points_), false)));
}

std::optional<PreviewRecord> PolylineCommand::preview_geometry() const {
  if (points_.empty() || is_finished(command_status())) return std::nullopt;
  // Cleared once the command finishes.
  return PreviewRecord{points_and_cursor(), false, PreviewType::Polyline};
}

}  // namespace cad::draw
