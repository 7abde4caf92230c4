// LIST: reports the properties and geometry of picked entities.
#pragma once

#include <vector>

#include "settings/prompted_command.h"

namespace cad::inquiry {

class ListCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "LIST"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  // "sel:" and ids become the first picks, so Enter lists the selection.
  bool use_preselection(std::string_view text) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  // A right click ends the selection as Enter does.
  StepOutcome take_right_click(Document& doc) override { return take_text("", doc); }

  std::vector<EntityId> picked_;
};

// One entity's report, or "LIST {}: (不存在)" for an id that names none.
std::string list_entity(const Document& doc, const EntityId& id);

}  // namespace cad::inquiry
