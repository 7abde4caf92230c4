// The contract every interactive command fulfils: the engine holds at most one
// command object at a time, feeds it points, pointer moves, typed text and
// values, and turns each StepOutcome into the answer the page receives.
//
// Commands change the drawing only through the Document they are handed; the
// session records each input call as a step from the document's change
// journal, so a command never builds undo records, snapshots or lists of the
// ids it added: whatever it changed is undoable and redrawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/geometry_types.h"
#include "cad/core/uuid.h"

namespace cad {

class Clock;
class Drawing;

// What a command may read beyond the document it is handed: the drawing it
// works on (its file name) and the present time. Both outlive the command.
struct CommandEnvironment {
  const Drawing* drawing = nullptr;
  const Clock* clock = nullptr;
};

// One byte held by each command. Active: created, no input taken yet;
// Running: at least one input taken. Completed and Cancelled end the command.
enum class CommandStatus : std::uint8_t { Inactive = 0, Active = 1, Running = 2, Completed = 3, Cancelled = 4 };

// "Inactive", "Active", "Running", "Completed", "Cancelled".
std::string_view command_status_name(CommandStatus status);

inline bool is_finished(CommandStatus status) {
  return status == CommandStatus::Completed || status == CommandStatus::Cancelled;
}

// What the command asks for now.
struct CommandPrompt {
  std::string message;
  std::vector<std::string> options;  // keyword texts as the command words them, e.g. "直径(D)"
  bool requires_point = false;       // accepts a point
  bool requires_input = false;       // accepts free text or a keyword
  bool expects_value = false;        // accepts a number

  // A prompt that takes a point and nothing else.
  static CommandPrompt point_only(std::string text) { return {std::move(text), {}, true, false, false}; }
};

// Input handed to handle_input: a click or a typed point already resolved to
// drawing coordinates, a pointer move, a right click, or a cancel (sent by
// cancel_command to the commands that undo on cancel).
struct CommandInput {
  enum class Kind : std::uint8_t { Point, Move, RightClick, Cancel };
  Kind kind = Kind::Point;
  Point2D point;

  static CommandInput at(Point2D p) { return {Kind::Point, p}; }
  static CommandInput move(Point2D p) { return {Kind::Move, p}; }
  static CommandInput right_click(Point2D p) { return {Kind::RightClick, p}; }
  static CommandInput cancel() { return {Kind::Cancel, {}}; }
};

// A command's answer to one input.
struct StepOutcome {
  enum class Kind : std::uint8_t {
    Ignored,    // the input does not apply; nothing changed
    Continue,   // state changed; the preview is redrawn
    Created,    // an entity was added (entity)
    Cancelled,
    Failed,     // refused (message); the command stays where it was
    Notice,     // a message for the user; the command goes on
  };
  Kind kind = Kind::Ignored;
  std::optional<EntityId> entity;
  std::string message;

  static StepOutcome ignored() { return {}; }
  static StepOutcome proceed() { return {Kind::Continue, std::nullopt, {}}; }
  static StepOutcome created(EntityId id) { return {Kind::Created, id, {}}; }
  static StepOutcome cancelled() { return {Kind::Cancelled, std::nullopt, {}}; }
  static StepOutcome failed(std::string message) { return {Kind::Failed, std::nullopt, std::move(message)}; }
  static StepOutcome notice(std::string message) { return {Kind::Notice, std::nullopt, std::move(message)}; }
};

// How the page draws a rubber band.
enum class PreviewType : std::uint8_t { Line, Circle, Arc, Rectangle, Polygon, Polyline, Ellipse, Spline, XLine, Point };

// "Line", "Circle", ... as the page receives it.
std::string_view preview_type_name(PreviewType type);

// The command's rubber band.
struct PreviewRecord {
  std::vector<Point2D> points;
  bool closed = false;
  PreviewType type = PreviewType::Line;
};

class InteractiveCommand {
 public:
  virtual ~InteractiveCommand() = default;

  // Upper-case name, e.g. "LINE"; recorded as the last command name when the
  // command ends.
  virtual std::string command_name() const = 0;
  virtual CommandStatus command_status() const = 0;
  // Nothing once the command is finished or has nothing to ask.
  virtual std::optional<CommandPrompt> current_prompt() const = 0;
  virtual StepOutcome handle_input(const CommandInput& input, Document& doc) = 0;

  // A selection window while the command runs.
  virtual StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc);
  // Keywords and free text; the empty text is Enter.
  virtual StepOutcome handle_text(std::string_view text, Document& doc);
  // A typed number.
  virtual StepOutcome handle_value(double value, Document& doc);
  virtual StepOutcome handle_selection(std::string_view text, Document& doc);

  // Offered the words typed after the command name, and the current
  // selection as "sel:" followed by the ids joined with ","; answers whether
  // the command took the text.
  virtual bool use_preselection(std::string_view text);
  // Shown the drawing once when the command starts, before its first prompt
  // is read, for prompts that show a current setting.
  virtual void on_start(const Document& doc);
  virtual std::optional<PreviewRecord> preview_geometry() const;
  // The command is being replaced or cancelled.
  virtual void reset_command() = 0;
  // True while cancelling has to put back what the command already changed
  // (each of its steps is committed as it goes): cancel_command then hands
  // it the cancel input as one recorded step before dropping it.
  virtual bool undoes_on_cancel() const { return false; }
  // The entity the command created, for commands that create one.
  virtual std::optional<EntityId> last_point() const;
  // Offered a start point (how consecutive LINE clicks chain); answers
  // whether it was taken.
  virtual bool seed_point(double x, double y);
  // Called at the end of every step, inside it: what it changes is recorded
  // with the step.
  virtual void after_commit(Document& doc);
  // True when the preselection gave the command all it needs and it is to be
  // finished at once.
  virtual bool wants_preselection() const;
  virtual bool completes_immediately() const;
  // Handed once, right after the command is made.
  virtual void use_environment(const CommandEnvironment& environment);
  // True when a click names a point inside an outline rather than on
  // something drawn: object snaps and tracking would move it onto the
  // outline it is looking for, so the point is taken as clicked.
  virtual bool picks_interior_points() const { return false; }
  // True while the prompt asks for an entity: a click picks what lies under
  // the point clicked, so no object snap or tracking moves it first (they
  // would move it onto some other entity's snap point).
  virtual bool picks_objects() const { return false; }
  // The entities the command has gathered to act on so far, for the page to
  // show as selected while the command runs.
  virtual std::vector<EntityId> gathered_entities() const { return {}; }
};

}  // namespace cad
