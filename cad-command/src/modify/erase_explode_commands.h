// ERASE and EXPLODE: a selection, then a right click or Enter acts on it; a
// preselection is acted on at once.
#pragma once

#include <string>

#include "modify/select_then_points.h"

namespace cad::modify {

class ActOnSelectionCommand : public SelectThenPointsCommand {
 public:
  bool wants_preselection() const override { return !selecting() && !selected().empty(); }

 protected:
  using SelectThenPointsCommand::SelectThenPointsCommand;

  std::string_view after_selection() const override { return confirm_word(); }
  StepOutcome confirm_selection(Document& doc) override { return act(doc); }
  std::optional<StepOutcome> nothing_selected() const override {
    return StepOutcome::failed(command_name() + ": 未选择对象");
  }
  // Only a preselection leaves the selection phase without acting: Enter acts.
  CommandPrompt point_prompt() const override { return {selected_prompt(selected().size()), {}, false, true, false}; }
  StepOutcome take_point(Point2D /*point*/, Document& /*doc*/) override { return StepOutcome::ignored(); }
  StepOutcome take_text(std::string_view text, Document& doc) override {
    return text.empty() ? act(doc) : StepOutcome::ignored();
  }

  virtual StepOutcome act(Document& doc) = 0;
};

class EraseCommand final : public ActOnSelectionCommand {
 public:
  EraseCommand() : ActOnSelectionCommand("ERASE") {}

 protected:
  std::string_view confirm_word() const override { return "删除"; }
  // Entities on locked layers stay.
  StepOutcome act(Document& doc) override;
};

class ExplodeCommand final : public ActOnSelectionCommand {
 public:
  ExplodeCommand() : ActOnSelectionCommand("EXPLODE") {}
  // "EXPLODE: 已生成 n 个对象。…" or "EXPLODE: 无可分解对象。…" once done.
  const std::string& status_line() const { return status_line_; }

 protected:
  std::string_view confirm_word() const override { return "分解"; }
  // External references are skipped and counted.
  StepOutcome act(Document& doc) override;

 private:
  std::string status_line_;
};

}  // namespace cad::modify
