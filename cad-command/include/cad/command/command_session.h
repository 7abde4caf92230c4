// The engine's command interface: the one active command, the last command
// name, the last point and the cursor, and the operations through which the
// page drives them (begin_command, click, enter_text, pointer_move,
// right_click, cancel_command, ...), each answering the engine's JSON text.
//
// Every input call that reaches a command is one recorded step of the
// drawing's change journal: what the command changed is committed as one or
// two undo steps (changes to existing entities, then additions), which raise
// the data version and mark the entities for the next display delta.
// pointer_move records nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cad/command/command_registry.h"
#include "cad/command/command_result.h"
#include "cad/command/interactive_command.h"
#include "cad/command/make_command.h"
#include "cad/command/pointer_services.h"
#include "cad/core/drawing.h"

namespace cad {

// An error the engine raises to the page ("Unknown command: FOO", "Empty command").
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandSession {
 public:
  // Turns a registry factory into a command object; make_command unless a
  // test or an embedding supplies its own.
  using CommandMaker = std::function<std::unique_ptr<InteractiveCommand>(CommandFactory)>;

  // The session works on the drawing and starts commands from the registry;
  // both must outlive it.
  CommandSession(Drawing& drawing, const CommandRegistry& registry, CommandMaker maker = make_command);
  ~CommandSession();
  CommandSession(const CommandSession&) = delete;
  CommandSession& operator=(const CommandSession&) = delete;

  // Pointer services; null (the default) means raw positions, no snaps and
  // no selection.
  void set_snapper(PointSnapper* snapper) { snapper_ = snapper; }
  void set_selection(CommandSelection* selection) { selection_ = selection; }

  // --- engine operations ---------------------------------------------------
  std::string begin_command(std::string_view text);
  // view_scale: pixels per drawing unit (the reach of snaps and picks).
  std::string click(double x, double y, bool shift, double view_scale);
  std::string enter_text(std::string_view text);
  std::string pointer_move(double x, double y, double view_scale);
  std::string right_click(double x, double y);
  std::string cancel_command();
  std::string command_state() const;
  std::string last_command_name() const { return last_command_.value_or(""); }
  std::string repeat_last_command();
  // Scripting entry: LINE and CIRCLE with enough numbers are drawn at once,
  // other commands start. Throws CommandError for an unknown name.
  std::string execute_command(std::string_view name, std::string_view arguments_json);
  // "CIRCLE 5 5 2": the first word and the words that read as numbers.
  // Throws CommandError for an empty text or an unknown name.
  std::string execute_command_string(std::string_view text);
  // A selection window while a command runs: {"commandWindow":true} when the
  // command used it; nothing when no command runs or it ignored the window
  // (the caller then selects as usual).
  std::optional<std::string> window_select(double x1, double y1, double x2, double y2, bool crossing);

  // --- state ----------------------------------------------------------------
  const InteractiveCommand* active_command() const { return active_.get(); }
  std::optional<Point2D> last_point() const { return last_point_; }
  std::optional<Point2D> cursor() const { return cursor_; }

 private:
  struct StepRun {
    std::string name;
    StepOutcome outcome;
    CommandResult result;
  };
  // Enter and right clicks may change what the entity journal does not see
  // (tables, variables): when such a step records nothing, the data version
  // still rises, with a full display resync, for these outcomes.
  enum class Resync { Never, UnlessIgnored, UnlessIgnoredOrContinue };

  template <class Deliver>
  StepRun run_step(Deliver deliver, Resync resync);
  StepRun deliver_point(Point2D point);
  // Drops the active command when it has finished; with a name, records it as
  // the last command.
  void drop_if_finished(const std::optional<std::string>& name);
  void drop_active();

  Drawing& drawing_;
  const CommandRegistry& registry_;
  CommandMaker maker_;
  PointSnapper* snapper_ = nullptr;
  CommandSelection* selection_ = nullptr;

  std::unique_ptr<InteractiveCommand> active_;
  std::optional<std::string> last_command_;
  std::optional<Point2D> last_point_;
  std::optional<Point2D> cursor_;
};

}  // namespace cad
