// XCLIP: chooses a block or external reference (a click, or the
// preselection), then sets a rectangular or polygonal clip boundary on it,
// takes a polyline's vertices as one, inverts the clip, switches it on or
// off, or deletes it. Each change ends the command with its "[OK]" notice.
#pragma once

#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::blocks {

class XclipCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "XCLIP"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  bool use_preselection(std::string_view text) override;
  void on_start(const Document& doc) override;
  // A preselected reference with OFF (or 0) typed after the name: nothing
  // more to ask.
  bool completes_immediately() const override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  bool picks_objects() const override { return stage_ == Stage::Target || stage_ == Stage::Boundary; }

 private:
  enum class Stage { Target, Option, Corner1, Corner2, Polygon, Boundary };
  enum class Switch { Invert, On, Off, Delete };

  static std::optional<Stage> boundary_stage(const std::string& word);
  StepOutcome choose(Point2D point, Document& doc);
  // Runs an option word: a switch at once, a boundary by its first prompt.
  StepOutcome take_option(const std::string& word, Document& doc);
  StepOutcome apply(Switch change, Document& doc);
  StepOutcome set_boundary(std::vector<Point2D> points, bool rectangle, Document& doc);
  StepOutcome take_boundary_polyline(Point2D point, Document& doc);
  // The chosen reference, or the closing failure when it is gone.
  const BlockEntity* target(const Document& doc, StepOutcome& failure);
  StepOutcome finish(StepOutcome outcome);

  CommandStatus status_ = CommandStatus::Active;
  Stage stage_ = Stage::Target;
  std::vector<EntityId> preselected_;
  std::string argument_;  // the option typed after the command's name
  std::optional<EntityId> target_;
  std::optional<Point2D> corner_;
  std::vector<Point2D> vertices_;
  std::optional<Point2D> cursor_;
};

}  // namespace cad::blocks
