// SPLINEDIT: a spline picked by a control point near the click, then
// control points picked and moved, added (A) or deleted (D), or the degree
// set (O2 to O6), until X. The spline options this program does not offer
// answer that they are not implemented and change nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "modify/pick_command.h"

namespace cad::modify {

class SplineditCommand final : public PickCommand {
 public:
  enum class State : std::uint8_t { SelectSpline = 0, ChoosePoint = 1, NewPosition = 2, Done = 3 };
  static constexpr double kSplinePickRadius = 10.0;
  static constexpr double kPointPickRadius = 8.0;

  std::string command_name() const override { return "SPLINEDIT"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

  State state() const { return state_; }
  std::optional<std::size_t> selected_point() const { return selected_; }
  bool adding() const { return adding_; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;

 private:
  StepOutcome delete_point(Document& doc);
  StepOutcome set_degree(std::string_view digits, Document& doc);
  // The spline as stored, or the message why it cannot be edited.
  std::optional<Spline> current_spline(const Document& doc, std::string& why) const;
  // Replaces the spline inside a transaction; false when it cannot.
  bool store(Document& doc, Spline edited) const;

  CommandStatus status_ = CommandStatus::Active;
  State state_ = State::SelectSpline;
  std::optional<EntityId> spline_;
  std::optional<std::size_t> selected_;
  bool adding_ = false;
};

}  // namespace cad::modify
