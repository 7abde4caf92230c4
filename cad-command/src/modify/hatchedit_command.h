// HATCHEDIT: changes a picked hatch's associativity, pattern scale, angle
// and name, or drops its islands (every boundary loop but the first).
#pragma once

#include "settings/prompted_command.h"

namespace cad::modify {

class HatcheditCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "HATCHEDIT"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return stage_ == Stage::Pick; }
  // "sel:" and ids: the first that names a hatch is the chosen hatch.
  bool use_preselection(std::string_view text) override;
  void on_start(const Document& doc) override;

 private:
  enum class Stage { Pick, Option, Scale, Angle, Name };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_value(double value, Document& doc) override;
  StepOutcome take_option(std::string_view text, Document& doc);
  // Changes the chosen hatch; the answer says when there is none.
  template <class Change>
  StepOutcome edit(Document& doc, Change change);

  Stage stage_ = Stage::Pick;
  std::optional<EntityId> hatch_;
  std::vector<EntityId> preselected_;
};

// The hatch pick: among the entities whose box, widened by 8 units, holds
// the point, the one whose box centre is nearest.
std::optional<EntityId> pick_by_widened_box(const Document& doc, Point2D point);

}  // namespace cad::modify
