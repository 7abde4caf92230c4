// Test support: a drawing, the built-in registry and a session over them,
// fake commands whose answers a test scripts, and a fake snapper and
// selection standing in for the engine's pointer services.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"

namespace cad::testing {

inline const CommandRegistry& builtin_registry() {
  static const CommandRegistry kRegistry = build_command_registry();
  return kRegistry;
}

// The entity a step created or a script drew.
inline std::optional<EntityId> created_id(const CommandAnswer& answer) {
  if (const auto* result = std::get_if<CommandResult>(&answer)) return result->outcome.entity;
  if (const auto* drawn = std::get_if<DrawnAtOnce>(&answer)) return drawn->entity;
  return std::nullopt;
}

// A command whose every answer a test chooses.
class ScriptedCommand : public InteractiveCommand {
 public:
  std::string name = "SCRIPTED";
  CommandStatus status = CommandStatus::Active;
  std::optional<CommandPrompt> prompt = CommandPrompt{"选择对象", {}, true, false, false};
  std::function<StepOutcome(const CommandInput&, Document&)> on_input;
  std::function<StepOutcome(std::string_view, Document&)> on_text;
  std::function<StepOutcome(double, Document&)> on_value;
  std::function<StepOutcome(Document&)> on_window;
  std::vector<std::string>* offered = nullptr;  // texts offered to use_preselection
  bool* was_reset = nullptr;
  bool wants_at_once = false;
  bool undoes = false;  // what undoes_on_cancel answers

  std::string command_name() const override { return name; }
  CommandStatus command_status() const override { return status; }
  std::optional<CommandPrompt> current_prompt() const override {
    return is_finished(status) ? std::nullopt : prompt;
  }
  StepOutcome handle_input(const CommandInput& input, Document& doc) override {
    return on_input ? on_input(input, doc) : StepOutcome::ignored();
  }
  StepOutcome handle_text(std::string_view text, Document& doc) override {
    return on_text ? on_text(text, doc) : StepOutcome::ignored();
  }
  StepOutcome handle_value(double value, Document& doc) override {
    return on_value ? on_value(value, doc) : StepOutcome::ignored();
  }
  StepOutcome handle_window_select(double, double, double, double, bool, Document& doc) override {
    return on_window ? on_window(doc) : StepOutcome::ignored();
  }
  bool use_preselection(std::string_view text) override {
    if (offered) offered->emplace_back(text);
    return true;
  }
  bool wants_preselection() const override { return wants_at_once; }
  bool undoes_on_cancel() const override { return undoes; }
  void reset_command() override {
    status = CommandStatus::Cancelled;
    if (was_reset) *was_reset = true;
  }
};

// Snaps to the configured points within 1 unit; no grid, ortho or polar
// unless told to square the pointer to the last point.
class FakeSnapper : public PointSnapper {
 public:
  std::vector<SnapCandidate> hits;
  std::vector<TrackingLine> lines;
  bool ortho = false;

  ConstrainedPoint constrain(Point2D raw, std::optional<Point2D> last, const Document&, double) override {
    if (!ortho || !last) return {raw};
    const bool horizontal = std::abs(raw.x - last->x) > std::abs(raw.y - last->y);
    const Point2D p = horizontal ? Point2D{raw.x, last->y} : Point2D{last->x, raw.y};
    return {p, !(p == raw), false};
  }
  PointResolution resolve(Point2D p, const Document&, double) override {
    for (const SnapCandidate& hit : hits)
      if (std::hypot(hit.point.x - p.x, hit.point.y - p.y) <= 1.0) return {hit.point, hit};
    return {p, std::nullopt};
  }
  std::vector<TrackingLine> tracking_lines() const override { return lines; }
};

class FakeSelection : public CommandSelection {
 public:
  std::vector<EntityId> ids;
  std::vector<EntityId> selected_ids() const override { return ids; }
  void clear() override { ids.clear(); }
};

// A session whose commands come from make_command, except where a test
// scripts one for a factory (by the factory's id, "ERASE").
class SessionTest : public ::testing::Test {
 protected:
  SessionTest()
      : session(drawing, builtin_registry(), [this](const CommandFactory& factory) -> std::unique_ptr<InteractiveCommand> {
          if (const auto scripted = scripted_for.find(std::string(factory.id)); scripted != scripted_for.end()) {
            auto command = std::make_unique<ScriptedCommand>();
            scripted->second(*command);
            return command;
          }
          return make_command(factory);
        }) {
    session.set_selection(&selection);
  }

  CommandAnswer begin(const std::string& text) { return session.begin_command(text); }
  CommandAnswer click(double x, double y) { return session.click(x, y, false, 1.0); }
  CommandAnswer type(const std::string& text) { return session.enter_text(text); }
  PointerMoveAnswer move(double x, double y) { return session.pointer_move(x, y, 1.0); }

  const EntityRecord& created(const CommandAnswer& answer) {
    const auto id = created_id(answer);
    const EntityRecord* found = id ? drawing.doc().get_entity(*id) : nullptr;
    if (!found) throw std::runtime_error("the answer names no entity");
    return *found;
  }

  Drawing drawing;
  std::map<std::string, std::function<void(ScriptedCommand&)>, std::less<>> scripted_for;
  FakeSelection selection;
  CommandSession session;
};

// A session test of the editing commands: entities added straight to the
// drawing, the prompt and answers read back, and the drawing as a whole to
// compare before a command and after its undo.
class EditCommandTest : public SessionTest {
 protected:
  EntityId add(EntityRecord e) { return drawing.doc().add_entity(std::move(e)); }
  EntityId line(double x0, double y0, double x1, double y1) { return add(make::line({x0, y0, 0}, {x1, y1, 0})); }

  std::optional<CommandPrompt> current_prompt() const {
    const CommandAnswer state = session.command_state();
    const auto* active = std::get_if<ActiveCommand>(&state);
    return active ? active->state.prompt : std::nullopt;
  }
  std::string prompt() const {
    const auto shown = current_prompt();
    return shown ? shown->message : std::string();
  }
  static const CommandResult& result(const CommandAnswer& answer) { return std::get<CommandResult>(answer); }
  static StepOutcome::Kind kind(const CommandAnswer& answer) { return result(answer).outcome.kind; }
  static CommandStatus status(const CommandAnswer& answer) { return result(answer).status; }
  static std::string message(const CommandAnswer& answer) { return result(answer).outcome.message; }

  // Every entity in draw order.
  std::vector<EntityRecord> snapshot() const {
    std::vector<EntityRecord> all;
    for (const EntityRecord* e : drawing.doc().ordered_entities()) all.push_back(*e);
    return all;
  }
  template <class Kind>
  std::vector<Kind> all_of() const {
    std::vector<Kind> found;
    for (const EntityRecord* e : drawing.doc().ordered_entities())
      if (const auto* k = entity_if<Kind>(*e)) found.push_back(*k);
    return found;
  }
  void undo_everything() {
    while (drawing.history().can_undo()) drawing.undo();
  }
};

}  // namespace cad::testing
