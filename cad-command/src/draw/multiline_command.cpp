/*
 * Points are appended until a right click. With at least two points, the click makes an
 * MlineEntity at height 0, at scale 1, in the document's current multiline style; with fewer, the
 * click is ignored.
 */
#include "draw/multiline_command.h"

#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> MultilineCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{points_.empty() ? "指定多线起点" : "指定多线下一点或 [右键完成]", {}, true, false, false};
}

StepOutcome MultilineCommand::take_right_click(Document& doc) {
  if (points_.size() < 2) return StepOutcome::ignored();
  MlineEntity mline;
  mline.props = EntityProperties::fresh();
  mline.vertices = at_height(points_);
  mline.scale = 1.0;
  mline.style_name = doc.tables().current_mline_style;
  return made(add_with_current_properties(doc, std::move(mline)));
}

}  // namespace cad::draw
