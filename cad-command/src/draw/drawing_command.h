// The input conventions every drawing command shares: a finished command
// takes no input, a cancel does what reset_command does, a right click does
// nothing unless the command finishes with it; points and pointer moves go
// to the command itself. PointListCommand adds the state most drawing
// commands hold: the status byte, the points taken, the cursor and what was
// made.
#pragma once

#include <span>

#include <string>
#include <string_view>
#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::draw {

class DrawingCommand : public InteractiveCommand {
 public:
  StepOutcome handle_input(const CommandInput& input, Document& doc) final;

 protected:
  // A click or a typed point.
  virtual StepOutcome take_point(Point2D point, Document& doc) = 0;
  // The pointer moved; Continue when the preview changed.
  virtual StepOutcome track_pointer(Point2D point, const Document& doc) = 0;
  // A right click; most commands ignore it.
  virtual StepOutcome take_right_click(Document&) { return StepOutcome::ignored(); }
};

class PointListCommand : public DrawingCommand {
 public:
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

 protected:
  // Takes the cursor; Continue once a point is held.
  StepOutcome track_pointer(Point2D point, const Document& doc) override;
  // Appends the point (the command is then running).
  StepOutcome append(Point2D point);
  // Whether the point repeats the last one taken: a double click sends the
  // same point twice.
  bool repeats_last(Point2D point) const;
  // The points taken, then the cursor when there is one.
  std::vector<Point2D> points_and_cursor() const;
  // Records the entity the command made and ends it.
  StepOutcome made(EntityId id);

  std::vector<Point2D> points_;
  std::optional<Point2D> cursor_;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

// Collects points until the same point comes twice (a double click) or a
// right click, then finishes.
class PointsUntilRepeatCommand : public PointListCommand {
 protected:
  virtual StepOutcome finish(Document& doc) = 0;

 private:
  StepOutcome take_point(Point2D point, Document& doc) final;
  StepOutcome take_right_click(Document& doc) final { return finish(doc); }
};

// Typed words as commands compare them: trimmed, ASCII upper-cased.
std::string keyword_of(std::string_view text);
// "完成", "DONE" or "C": the words that finish a list of points.
bool is_finish_word(std::string_view keyword);
// Text that the session would place as a point (x,y, @dx,dy, @d<a or a
// lone distance): a prompt that takes keywords and points leaves such text
// to the session.
bool reads_as_point(std::string_view text);

}  // namespace cad::draw
