/*
 * LINE takes a start point and then an end point, and makes one segment at height 0 with the
 * current properties. track_pointer keeps cursor_ for the rubber-band preview. take_point and
 * seed_point both lead to step 2, so start_ is always set by the time the end point is taken.
 * from_numbers builds a segment straight from script numbers and adds nothing to the document.
 */
#include "draw/line_command.h"

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> LineCommand::current_prompt() const {
  if (step_ == 1) return CommandPrompt{"指定起点", {}, true, false, false};
  if (step_ == 2) return CommandPrompt{"指定终点", {}, true, false, false};
  return std::nullopt;
}

StepOutcome LineCommand::track_pointer(Point2D point, const Document& doc) {
  // The cursor is squared only once a start exists. Example: start (0,0), pointer (5,2) with
  // ORTHOMODE on gives (5,0).
  cursor_ = start_ && ortho_on(doc) ? square_to(*start_, point) : point;
  return start_ ? StepOutcome::proceed() : StepOutcome::ignored();
}

StepOutcome LineCommand::take_point(Point2D point, Document& doc) {
  if (step_ == 1) {
    start_ = point;
    step_ = 2;
    return StepOutcome::proceed();
  }
  // The same squaring rule as the preview, so the made segment follows the drawn cursor.
  const Point2D end = ortho_on(doc) ? square_to(*start_, point) : point;
  end_ = end;
  created_ = add_with_current_properties(doc, make::line({start_->x, start_->y, 0}, {end.x, end.y, 0}));
  step_ = 3;
  return StepOutcome::created(*created_);
}

std::optional<PreviewRecord> LineCommand::preview_geometry() const {
  if (step_ != 2 || !start_ || !cursor_) return std::nullopt;
  return PreviewRecord{{*start_, *cursor_}, false, PreviewType::Line};
}

bool LineCommand::seed_point(double x, double y) {
  // A command that already has a start refuses a second seed and keeps its state.
  if (start_) return false;
  start_ = Point2D{x, y};
  step_ = 2;
  return true;
}

std::optional<EntityRecord> LineCommand::from_numbers(std::span<const double> a) {
  // Numbers past the fourth are ignored. Example: {1,2,3,4} gives (1,2,0) to (3,4,0).
  if (a.size() < 4) return std::nullopt;
  return make::line({a[0], a[1], 0}, {a[2], a[3], 0});
}

}  // namespace cad::draw
