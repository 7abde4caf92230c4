/*
 * SOLID appends three corners and refuses a second corner that lies on the first. A fourth pick,
 * or a finish word after three corners, makes the Solid at height 0 with the current properties.
 * For a triangle, the third point doubles as the fourth.
 */
#include "draw/solid_command.h"

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> first_corners_prompt(std::size_t taken) {
  constexpr const char* kPrompts[] = {"指定第一个点:", "指定第二个点:", "指定第三个点:"};
  if (taken >= std::size(kPrompts)) return std::nullopt;
  return CommandPrompt{kPrompts[taken], {}, true, false, false};
}

std::optional<CommandPrompt> SolidCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (auto prompt = first_corners_prompt(points_.size())) return prompt;
  return CommandPrompt{"指定第四个点或 [完成(三角形)]:", {"完成"}, true, true, false};
}

StepOutcome SolidCommand::take_point(Point2D point, Document& doc) {
  // Only the second point is checked against the first; later coincidences are accepted.
  if (points_.size() == 1 && same_point(points_.front(), point)) return StepOutcome::notice("点不能重合");
  if (points_.size() < 3) return append(point);
  return make_solid(point, doc);
}

StepOutcome SolidCommand::handle_text(std::string_view text, Document& doc) {
  // Any text other than a finish word is ignored.
  if (is_finished(command_status()) || !is_finish_word(keyword_of(text))) return StepOutcome::ignored();
  if (points_.size() < 3) return StepOutcome::notice("请指定点");
  // A triangle: the third point serves as the fourth.
  return make_solid(points_[2], doc);
}

StepOutcome SolidCommand::make_solid(Point2D fourth, Document& doc) {
  const auto& p = points_;
  // Passed as first, second, fourth, third, the corner order the Solid entity keeps.
  return made(add_with_current_properties(
      doc, make::solid(at_height(p[0]), at_height(p[1]), at_height(fourth), at_height(p[2]))));
}

}  // namespace cad::draw
