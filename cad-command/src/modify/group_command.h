// GROUP: makes, lists, deletes and edits the document's named groups.
#pragma once

#include <vector>

#include "settings/prompted_command.h"

namespace cad::modify {

class GroupCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "GROUP"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return stage_ == Stage::Picking; }
  // "sel:" and ids: the members of the next group made with N.
  bool use_preselection(std::string_view text) override;

 private:
  enum class Stage { Option, Name, Picking };
  enum class Action { None, New, Delete, Add, Remove };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_option(std::string_view text, const Document& doc);
  StepOutcome take_name(std::string_view text, Document& doc);
  StepOutcome done(Document& doc);

  Stage stage_ = Stage::Option;
  Action action_ = Action::None;
  std::string name_;
  std::vector<EntityId> picked_;
};

}  // namespace cad::modify
