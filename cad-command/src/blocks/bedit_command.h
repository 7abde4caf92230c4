// BEDIT: the block editor. A click chooses a block reference; its
// definition's members are then edited in the definition's own coordinates:
// lines, circles and polylines drawn into it, members deleted or moved. A
// right click saves; the cancel input puts the definition back as it was.
// Editing runs in a transaction of the document, opened when the block is
// chosen: saving commits it, cancelling rolls it back.
#pragma once

#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::blocks {

class BeditCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "BEDIT"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  // Every edit is committed as it is made, so Escape has to put the
  // definition back once a block is being edited.
  bool undoes_on_cancel() const override { return !block_.empty(); }
  bool picks_objects() const override {
    return block_.empty() || mode_ == Mode::Delete || (mode_ == Mode::Move && !moving_);
  }

 private:
  enum class Mode { Line, Circle, Polyline, Delete, Move };

  StepOutcome choose(Point2D point, Document& doc);
  StepOutcome take_point(Point2D point, Document& doc);
  StepOutcome delete_at(Point2D point, Document& doc);
  StepOutcome move_at(Point2D point, Document& doc);
  StepOutcome save(Document& doc);
  StepOutcome cancel(Document& doc);
  // Adds the entity with the current properties as a member of the block.
  StepOutcome add_member(EntityRecord entity, Document& doc);
  void start_mode(Mode mode);

  CommandStatus status_ = CommandStatus::Active;
  std::string block_;  // empty until a reference is chosen
  Mode mode_ = Mode::Line;
  std::optional<Point2D> first_;  // a line's start, a circle's centre, where a move picked
  std::optional<EntityId> moving_;
  std::vector<Point2D> vertices_;  // the polyline being drawn
  std::optional<Point2D> cursor_;
};

}  // namespace cad::blocks
