// The engine's command interface: the one active command, the last command
// name, the last point and the cursor, and the operations through which the
// page drives them (begin_command, click, enter_text, pointer_move,
// right_click, cancel_command, ...), each answering a plain value that the
// facade writes as the page's JSON.
//
// Every input call that reaches a command is one recorded step of the
// drawing's change journal: what the command changed is committed as one
// undo step (changes to existing entities, then additions), which raises
// the data version and mark the entities for the next display delta.
// pointer_move records nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cad/command/command_factory.h"
#include "cad/command/command_registry.h"
#include "cad/command/command_result.h"
#include "cad/command/interactive_command.h"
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
  using CommandMaker = std::function<std::unique_ptr<InteractiveCommand>(const CommandFactory&)>;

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
  // The clock commands read the present time from; null (the default) means
  // the platform clock. It must outlive the session.
  void set_clock(const Clock* clock) { clock_ = clock; }

  // --- engine operations ---------------------------------------------------
  CommandAnswer begin_command(std::string_view text);
  // view_scale: pixels per drawing unit (the reach of snaps and picks).
  CommandAnswer click(double x, double y, bool shift, double view_scale);
  CommandAnswer enter_text(std::string_view text);
  PointerMoveAnswer pointer_move(double x, double y, double view_scale);
  CommandAnswer right_click(double x, double y);
  // Drops the active command; one that undoes on cancel first takes the
  // cancel input as a recorded step.
  CommandAnswer cancel_command();
  CommandAnswer command_state() const;
  std::string last_command_name() const { return last_command_.value_or(""); }
  CommandAnswer repeat_last_command();
  // Scripting entry: a command whose own name is typed with enough numbers
  // (LINE, CIRCLE) is drawn at once, other commands start. Throws
  // CommandError for an unknown name.
  CommandAnswer execute_command(std::string_view name, std::span<const double> numbers);
  // "CIRCLE 5 5 2": the first word and the words that read as numbers.
  // Throws CommandError for an empty text or an unknown name.
  CommandAnswer execute_command_string(std::string_view text);
  // A selection window while a command runs: true when the command used it;
  // false when no command runs or it ignored the window (the caller then
  // selects as usual).
  bool window_select(double x1, double y1, double x2, double y2, bool crossing);

  // --- state ----------------------------------------------------------------
  const InteractiveCommand* active_command() const { return active_.get(); }
  std::optional<Point2D> last_point() const { return last_point_; }
  std::optional<Point2D> cursor() const { return cursor_; }

 private:
  // A fresh command from the factory, handed the drawing and the clock.
  std::unique_ptr<InteractiveCommand> make_with_environment(const CommandFactory& factory);

  struct StepRun {
    std::string name;
    StepOutcome outcome;
    CommandResult result;
  };
  // One recorded step: the input delivered, what the journal saw committed.
  template <class Deliver>
  StepRun run_step(Deliver deliver);
  StepRun deliver_point(Point2D point);
  // Drops the active command when it has finished; with a name, records it as
  // the last command.
  void drop_if_finished(const std::optional<std::string>& name);
  void drop_active();
  // A command dropped while it holds a transaction open (BEDIT replaced by
  // another command) keeps what its steps committed.
  void commit_transactions_left_open();

  Drawing& drawing_;
  const CommandRegistry& registry_;
  CommandMaker maker_;
  PointSnapper* snapper_ = nullptr;
  CommandSelection* selection_ = nullptr;
  const Clock* clock_ = nullptr;

  std::unique_ptr<InteractiveCommand> active_;
  CommandFactory active_factory_;  // the factory that made the active command
  std::size_t transactions_before_ = 0;  // open when the active command began
  std::optional<std::string> last_command_;
  std::optional<Point2D> last_point_;
  std::optional<Point2D> cursor_;
  // Pixels per drawing unit at the last click or pointer move: the zoom a
  // typed point or a right click is picked at.
  double view_scale_ = 1.0;
};

}  // namespace cad
