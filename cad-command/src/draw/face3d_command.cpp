/*
 * Gathers three or four corners in points_. A fourth click, or an empty line after the third,
 * makes the face through make_face, which builds a solid entity flagged as a 3D face. The prompts
 * for the first corners come from the helper that SOLID also uses.
 */
#include "draw/face3d_command.h"

#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"
#include "draw/solid_command.h"

namespace cad::draw {

std::optional<CommandPrompt> Face3DCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (auto prompt = first_corners_prompt(points_.size())) return prompt;
  return CommandPrompt{"指定第四个点或 <结束>:", {}, true, false, false};
}

StepOutcome Face3DCommand::take_point(Point2D point, Document& doc) {
  append(point);
  if (points_.size() < 4) return StepOutcome::proceed();
  return make_face(doc);
}

StepOutcome Face3DCommand::handle_text(std::string_view text, Document& doc) {
  // Enter at the fourth corner ends the face as a triangle.
  if (is_finished(command_status()) || !trim(text).empty()) return StepOutcome::ignored();
  return make_face(doc);
}

StepOutcome Face3DCommand::make_face(Document& doc) {
  // Enter before the third corner makes nothing.
  if (points_.size() < 3) return StepOutcome::failed("至少需要 3 个顶点");
  // A triangle repeats its third corner as the fourth: corners A, B, C become A, B, C, C.
  const Point3D fourth = at_height(points_.size() > 3 ? points_[3] : points_[2]);
  SolidEntity face = make::solid(at_height(points_[0]), at_height(points_[1]), at_height(points_[2]), fourth);
  face.is_3dface = true;
  return made(add_with_current_properties(doc, std::move(face)));
}

}  // namespace cad::draw
