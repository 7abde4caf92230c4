/*
 * Holds the input routing and the point-list bookkeeping shared by the drawing commands.
 * handle_input dispatches each input by kind to the subclass hooks. PointListCommand's helpers
 * keep points_, cursor_, status_ and created_ in step: append sets status 2 (running), and made
 * records the entity and sets 3. The free functions read typed words and tell point-like text from
 * keywords.
 */
#include "draw/drawing_command.h"

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"

namespace cad::draw {

StepOutcome DrawingCommand::handle_input(const CommandInput& input, Document& doc) {
  // A finished command ignores every kind of input, Cancel included.
  if (is_finished(command_status())) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::RightClick:
      return take_right_click(doc);
    case CommandInput::Kind::Move:
      return track_pointer(input.point, doc);
    case CommandInput::Kind::Point:
      return take_point(input.point, doc);
  }
  // Kinds not listed above are ignored.
  return StepOutcome::ignored();
}

StepOutcome PointListCommand::track_pointer(Point2D point, const Document&) {
  cursor_ = point;
  // Before the first point there is nothing to preview.
  return points_.empty() ? StepOutcome::ignored() : StepOutcome::proceed();
}

StepOutcome PointListCommand::append(Point2D point) {
  points_.push_back(point);
  status_ = 2;
  return StepOutcome::proceed();
}

bool PointListCommand::repeats_last(Point2D point) const {
  // The first point can never count as a repeat.
  return !points_.empty() && same_point(points_.back(), point);
}

std::vector<Point2D> PointListCommand::points_and_cursor() const {
  // This is a copy, so adding the cursor leaves points_ untouched.
  std::vector<Point2D> points = points_;
  if (cursor_) points.push_back(*cursor_);
  return points;
}

StepOutcome PointListCommand::made(EntityId id) {
  created_ = id;
  status_ = 3;
  return StepOutcome::created(id);
}

StepOutcome PointsUntilRepeatCommand::take_point(Point2D point, Document& doc) {
  // The second point of a double click ends the list instead of becoming a duplicate vertex.
  return repeats_last(point) ? finish(doc) : append(point);
}

std::string keyword_of(std::string_view text) { return to_upper_ascii(trim(text)); }

// Compared after keyword_of, so "done" and "c" also match.
bool is_finish_word(std::string_view keyword) { return keyword == "完成" || keyword == "DONE" || keyword == "C"; }

bool reads_as_point(std::string_view text) {
  // Any last point and cursor will do: only the form of the text matters.
  return parse_typed_point(trim_unicode(text), Point2D{0, 0}, Point2D{1, 0}).has_value();
}

}  // namespace cad::draw
