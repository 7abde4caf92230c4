// The shape the editing commands share (MOVE, COPY, ROTATE, SCALE, MIRROR,
// ALIGN, OFFSET): a selection phase that gathers entities by picks, windows
// or the preselection, then the command's own point phases. The selection
// phase, its prompts and its right-click and Enter rules live here once; a
// command supplies what follows the selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::modify {

class SelectThenPointsCommand : public InteractiveCommand {
 public:
  std::string command_name() const final { return name_; }
  CommandStatus command_status() const final { return status_; }
  std::optional<CommandPrompt> current_prompt() const final;
  StepOutcome handle_input(const CommandInput& input, Document& doc) final;
  StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc) final;
  StepOutcome handle_text(std::string_view text, Document& doc) final;
  StepOutcome handle_value(double value, Document& doc) final;
  // "sel:" and ids joined with ",": the ids that parse become the selection
  // and the command starts after it. Answers whether any id was taken.
  bool use_preselection(std::string_view text) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  // Still gathering the selection.
  bool selecting() const { return selecting_; }
  bool picks_objects() const override { return selecting_; }
  std::vector<EntityId> gathered_entities() const override { return selected_; }

 protected:
  explicit SelectThenPointsCommand(std::string name) : name_(std::move(name)) {}

  // In click order, without duplicates.
  const std::vector<EntityId>& selected() const { return selected_; }
  std::optional<Point2D> cursor() const { return cursor_; }
  // Ends the command; the step that calls it reports what was done.
  void complete() { status_ = CommandStatus::Completed; }

  // The selection prompt once some entities are chosen:
  // "NAME: 已选 n 个（右键/Enter <what comes next>）: ".
  virtual std::string selected_prompt(std::size_t count) const;
  // What a right click or Enter leads to, as the prompt names it.
  virtual std::string_view after_selection() const { return "指定基点"; }
  // With nothing selected a right click cancels the command; MOVE and COPY
  // ignore it instead.
  virtual bool right_click_cancels_empty_selection() const { return true; }
  // What the first selection prompt says a right click or Enter does.
  virtual std::string_view confirm_word() const { return "确认"; }
  // A right click or Enter that ends a selection; the point phases follow
  // unless the command acts on the selection at once.
  virtual StepOutcome confirm_selection(Document& /*doc*/) { return finish_selection(); }
  // The answer to a right click or Enter with nothing selected, when the
  // command has its own (otherwise the rules above).
  virtual std::optional<StepOutcome> nothing_selected() const { return std::nullopt; }

  // --- the phases after the selection -----------------------------------------
  virtual CommandPrompt point_prompt() const = 0;
  virtual StepOutcome take_point(Point2D point, Document& doc) = 0;
  virtual StepOutcome take_text(std::string_view /*text*/, Document& /*doc*/) { return StepOutcome::ignored(); }
  virtual StepOutcome take_value(double /*value*/, Document& /*doc*/) { return StepOutcome::ignored(); }

  // Adds an entity to the selection (once); ends the selection phase.
  void select(const EntityId& id);
  StepOutcome finish_selection();

 private:
  StepOutcome selection_input(const CommandInput& input, Document& doc);
  void took_input();

  std::string name_;
  CommandStatus status_ = CommandStatus::Active;
  bool selecting_ = true;
  std::vector<EntityId> selected_;
  std::unordered_set<EntityId> members_;
  std::optional<Point2D> cursor_;
};

}  // namespace cad::modify
