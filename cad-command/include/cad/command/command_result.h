// What the command interface answers, as plain values: the result of every
// step (CommandResult), the start answer, the prompt state, the pointer-move
// answer and the short status answers. The facade writes each as the JSON
// the page receives.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cad/command/interactive_command.h"
#include "cad/snap/object_tracker.h"
#include "cad/snap/pointer_constraint.h"
#include "cad/snap/snap_candidate.h"

namespace cad {

// The answer to one step: its outcome and the active command as it stands
// after the step. The session adds the snap to a click's result and marks a
// LINE that chains.
struct CommandResult {
  StepOutcome outcome;
  std::optional<std::string> command;  // the active command's name; none when no command is active
  CommandStatus status = CommandStatus::Inactive;
  std::optional<CommandPrompt> prompt;
  std::optional<PreviewRecord> rubber_band;  // taken only after a Continue
  bool reports_snap = false;                 // a click's result: snap found or not
  std::optional<SnapCandidate> snap;
  bool continued = false;  // LINE chained to a new segment

  static CommandResult of(const StepOutcome& outcome, const InteractiveCommand* active);
};

// begin_command's answer when a command starts and waits for input, and
// command_state's while one is active.
struct CommandState {
  std::string command;
  CommandStatus status = CommandStatus::Active;
  std::optional<CommandPrompt> prompt;

  static CommandState of(const InteractiveCommand& command);
};
struct CommandStarted {
  CommandState state;
};
struct ActiveCommand {
  CommandState state;
};

// A registered name the page performs itself.
struct UiOnlyCommand {
  std::string command;
};

// {"status": ..., "message": ...} answers: idle, ignored input, cancelled,
// refused.
struct StatusAnswer {
  enum class Status { Idle, Ignored, Cancelled, Error };
  Status status = Status::Idle;
  std::optional<std::string> message;
};

// cancel_command while idle: the selection was cleared.
struct SelectionCleared {};

// A script call drew an entity at once.
struct DrawnAtOnce {
  EntityId entity;
  std::string command;
};

// A click while no command runs: a pick, which the selection answers.
struct PickRequested {
  Point2D world;
  bool shift = false;
};

using CommandAnswer = std::variant<CommandResult, CommandStarted, ActiveCommand, UiOnlyCommand, StatusAnswer,
                                   SelectionCleared, DrawnAtOnce, PickRequested>;

// A pointer move: the constrained pointer, the command's rubber band, the
// object snap found, the tracking lines and the point the pointer lands on.
// With no command running there is no rubber band, snap or tracking.
struct PointerMoveAnswer {
  ConstrainedPoint constrained;
  std::optional<PreviewRecord> rubber_band;
  std::optional<SnapCandidate> snap;
  std::vector<TrackingLine> tracking_lines;
  Point2D effective;
};

}  // namespace cad
