// PEDIT: a mode chosen by keyword (close, open, join, width, simplify) and
// applied to each polyline picked, until X or a right click. A width typed
// after W applies at once to the polylines handed over as the preselection,
// or to the polylines picked next.
#pragma once

#include <optional>
#include <vector>

#include "modify/pick_command.h"

namespace cad::modify {

class PeditCommand final : public PickCommand {
 public:
  // The mode letters as the prompt shows them.
  enum class Mode : char { Close = 'C', Open = 'O', Join = 'J', Width = 'W', Simplify = 'S' };

  std::string command_name() const override { return "PEDIT"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  bool use_preselection(std::string_view text) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

  Mode mode() const { return mode_; }
  std::optional<double> width() const { return width_; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override;

 private:
  StepOutcome set_mode(Mode mode, const char* notice);
  StepOutcome take_width(double width, Document& doc);
  StepOutcome apply(const EntityId& id, Document& doc);

  CommandStatus status_ = CommandStatus::Active;
  Mode mode_ = Mode::Close;
  bool asking_width_ = false;
  std::optional<double> width_;
  std::vector<EntityId> preselected_;
};

}  // namespace cad::modify
