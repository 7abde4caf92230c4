/*
 * SPLINE collects control points through PointsUntilRepeatCommand, which calls finish when input
 * ends. finish needs degree_ + 1 points and adds a spline of degree_ at height 0. The preview
 * shows the points plus the cursor.
 */
#include "draw/spline_command.h"

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> SplineCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (points_.empty()) return CommandPrompt{fmt::format("指定起点（{} 阶样条）", degree_), {}, true, false, false};
  return CommandPrompt{
      fmt::format("指定下一个控制点（已 {} 个点，至少 {} 个，双击完成）", points_.size(), degree_ + 1), {}, true, false,
      false};
}

StepOutcome SplineCommand::finish(Document& doc) {
  // Empty input gets its own message before the count check.
  if (points_.empty()) return StepOutcome::failed("至少需要一个控制点");
  // Example: at degree 3, three points are refused and four are needed.
  if (points_.size() < degree_ + 1)
    return StepOutcome::failed(fmt::format("至少需要 {} 个控制点（{} 阶样条）", degree_ + 1, degree_));
  return made(add_with_current_properties(doc, make::spline(at_height(points_), degree_)));
}

std::optional<PreviewRecord> SplineCommand::preview_geometry() const {
  if (points_.empty() || is_finished(command_status())) return std::nullopt;
  return PreviewRecord{points_and_cursor(), false, PreviewType::Spline};
}

}  // namespace cad::draw
