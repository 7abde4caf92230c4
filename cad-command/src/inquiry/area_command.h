// AREA: adds and subtracts the areas of picked entities to a running total,
// or measures one entity at a time, until Enter or "完成".
#pragma once

#include <vector>

#include "settings/prompted_command.h"

namespace cad::inquiry {

class AreaCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "AREA"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  // "sel:" and ids: measured first, in the current mode, when the command starts.
  bool use_preselection(std::string_view text) override;
  bool wants_preselection() const override { return !preselected_.empty(); }

 private:
  enum class Mode { Add, Subtract, Object };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome measure(const EntityId& id, const Document& doc);
  StepOutcome finish_report();

  Mode mode_ = Mode::Add;
  double total_ = 0.0;
  std::size_t count_ = 0;
  std::vector<EntityId> preselected_;
};

// The ids of a "sel:" text, those that parse.
std::vector<EntityId> preselected_ids(std::string_view text);

}  // namespace cad::inquiry
