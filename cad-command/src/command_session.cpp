/*
 * Drives one interactive command at a time against the drawing: clicks, typed text, pointer moves,
 * right clicks, cancels and window selections are routed to the active command. Each input that
 * may change the drawing goes through run_step, which wraps delivery in one recorded step and
 * builds the CommandResult. After a step, drop_if_finished discards a finished command and commits
 * any transactions it left open above the depth noted when it started. last_command_ feeds repeat
 * on right click. last_point_ and cursor_ anchor typed relative points, and view_scale_ sets the
 * pick reach.
 */
#include "cad/command/command_session.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cad/command/clock.h"
#include "cad/command/typed_input.h"
#include "cad/core/entity_validity.h"
#include "cad/core/number_text.h"
#include "cad/core/recorded_step.h"
#include "cad/geom/pick_reach.h"
#include "draw/new_entity.h"

namespace cad {
namespace {

// The prompt of a LINE that chains on from the clicked point.
constexpr std::string_view kNextPointPrompt = "指定下一点";

StatusAnswer status_answer(StatusAnswer::Status status, std::optional<std::string> message = std::nullopt) {
  return {status, std::move(message)};
}

std::string unknown_command(std::string_view name) { return "Unknown command: " + std::string(name); }

}  // namespace

CommandSession::CommandSession(Drawing& drawing, const CommandRegistry& registry, CommandMaker maker)
    : drawing_(drawing), registry_(registry), maker_(std::move(maker)) {}

CommandSession::~CommandSession() = default;

// The maker may return null for a factory it does not build. Only a built command gets the drawing
// and a clock, which is the system clock when none was set.
std::unique_ptr<InteractiveCommand> CommandSession::make_with_environment(const CommandFactory& factory) {
  std::unique_ptr<InteractiveCommand> command = maker_(factory);
  if (command) command->use_environment({&drawing_, clock_ ? clock_ : &system_clock()});
  return command;
}

// The journal sees every change a step makes, tables and variables included,
// so a step that recorded nothing changed nothing: the data version stays and
// the display keeps its list. An inquiry, a refused input, an option or an
// Escape on a large drawing then costs no reload of the picture. What a step
// changed and what it added are one undo step: a trim that replaces a line by
// its pieces is undone whole, never to a drawing with neither.
template <class Deliver>
CommandSession::StepRun CommandSession::run_step(Deliver deliver) {
  Document& doc = drawing_.doc();
  // Whatever the command picks while it takes this input, it picks within
  // PICKBOX pixels at the zoom the user sees.
  const geom::PickReachScope reach(geom::pickbox_reach(doc.sysvars(), view_scale_));
  // Opened before delivery, so every change the command makes for this input, including in
  // after_commit, falls into this one step.
  RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
  StepRun run{active_->command_name(), deliver(*active_, doc), {}};
  // This runs inside the step, before commit, so what it writes is undone together with the input.
  active_->after_commit(doc);
  step.commit();
  // What the drawing cannot hold was taken back: the user is told why.
  if (step.refusal()) run.outcome = StepOutcome::failed(*step.refusal());
  // Built after the refusal check, so the result carries the failed outcome together with the
  // command's prompt after the step.
  run.result = CommandResult::of(run.outcome, active_.get());
  return run;
}

// Every point, whether clicked or typed, reaches the command through here as one recorded step.
CommandSession::StepRun CommandSession::deliver_point(Point2D point) {
  return run_step([&](InteractiveCommand& c, Document& doc) { return c.handle_input(CommandInput::at(point), doc); });
}

// A running command is left alone. With a nullopt name, last_command_ keeps its value.
void CommandSession::drop_if_finished(const std::optional<std::string>& name) {
  if (!active_ || !is_finished(active_->command_status())) return;
  active_.reset();
  commit_transactions_left_open();
  if (name) last_command_ = *name;
}

// Unlike drop_if_finished, this drops even an unfinished command, resetting it first, and
// last_command_ is not touched.
void CommandSession::drop_active() {
  if (!active_) return;
  active_->reset_command();
  active_.reset();
  commit_transactions_left_open();
}

// Commits every transaction opened above the depth noted at start, so a dropped command leaves
// none open. For example, depth 1 at start and 3 now gives two commits.
void CommandSession::commit_transactions_left_open() {
  Document& doc = drawing_.doc();
  while (doc.transaction_depth() > transactions_before_) doc.commit_transaction();
}

CommandAnswer CommandSession::begin_command(std::string_view text) {
  // Any running command is dropped before the name is looked up, even when the new name turns out
  // unknown.
  drop_active();
  // Only the first word names the command, upper-cased in ASCII. The rest, if any, is handed to
  // the command as preselection text.
  const FirstWord typed = split_first_word(text);
  const std::string name = to_upper_ascii(typed.word);

  const CommandStart start = registry_.start(name);
  // A UI-only name starts no command here; it is handed back to the caller by name.
  if (start.kind == CommandStart::Kind::UiOnly) return UiOnlyCommand{name};
  std::unique_ptr<InteractiveCommand> command =
      start.kind == CommandStart::Kind::Factory ? make_with_environment(*start.factory) : nullptr;
  // A registered factory whose command this engine does not build is as
  // unknown to the command line as an unregistered name.
  if (!command) return status_answer(StatusAnswer::Status::Error, unknown_command(name));

  if (typed.rest) command->use_preselection(*typed.rest);
  // The current selection is sent as "sel:" followed by the ids joined by commas, with no trailing
  // comma. This happens only when the command's own factory takes preselection, and after any
  // typed rest.
  const CommandFactory* own = registry_.own_factory(name);
  if (selection_ && own && own->takes_preselection) {
    const std::vector<EntityId> ids = selection_->selected_ids();
    if (!ids.empty()) {
      std::string text_ids = "sel:";
      for (std::size_t i = 0; i < ids.size(); ++i) text_ids += (i ? "," : "") + ids[i].to_string();
      command->use_preselection(text_ids);
    }
  }

  command->on_start(drawing_.doc());
  // Kept by value so that chaining can build a fresh command of the same kind once this one has
  // finished.
  active_factory_ = *start.factory;
  // Read after on_start, so only transactions opened from here on count as left open when the
  // command is dropped.
  transactions_before_ = drawing_.doc().transaction_depth();
  // A command that acts on its preselection or needs no input runs one empty-text step at once.
  // The selection is cleared before that step, and last_command_ is set even if the step fails.
  if (command->wants_preselection() || command->completes_immediately()) {
    active_ = std::move(command);
    if (selection_) selection_->clear();
    StepRun run = run_step([](InteractiveCommand& c, Document& doc) { return c.handle_text("", doc); });
    drop_if_finished(std::nullopt);
    last_command_ = name;
    return std::move(run.result);
  }

  // Captured before the command is moved into active_.
  CommandStarted answer{CommandState::of(*command)};
  active_ = std::move(command);
  return answer;
}

CommandAnswer CommandSession::click(double x, double y, bool shift, double view_scale) {
  const Point2D raw{x, y};
  // Non-finite coordinates are refused before anything changes, even when no command is running.
  if (!std::isfinite(x) || !std::isfinite(y))
    return status_answer(StatusAnswer::Status::Error, std::string(kValueOutOfRange));
  // With no command, the click is handed back as a pick request with the raw point and shift.
  if (!active_) return PickRequested{raw, shift};
  // Stored before delivery so that run_step's pick reach uses the zoom of this click.
  view_scale_ = view_scale;

  // Commands that pick objects or interior points get the raw point, with no snapping.
  const bool snaps = snapper_ && !active_->picks_interior_points() && !active_->picks_objects();
  const PointResolution resolved =
      snaps ? snapper_->resolve(raw, drawing_.doc(), view_scale) : PointResolution{raw, std::nullopt};
  const Point2D effective = resolved.point;
  // The snapped point becomes the base for later relative typed points.
  last_point_ = effective;

  StepRun run = deliver_point(effective);
  run.result.reports_snap = true;
  run.result.snap = resolved.snap;

  if (active_ && active_->command_status() == CommandStatus::Completed && active_factory_.chains) {
    // Consecutive clicks draw connected segments: the next command starts
    // where this one ended.
    active_ = make_with_environment(active_factory_);
    // The finished command's name is remembered, because the chained command replaces it without
    // going through drop_if_finished.
    last_command_ = run.name;
    // If the new command refuses the seed point, the result keeps the finished command's prompt
    // and continued stays false.
    if (active_ && active_->seed_point(effective.x, effective.y)) {
      run.result.prompt = CommandPrompt{std::string(kNextPointPrompt)};
      run.result.continued = true;
    }
  } else {
    drop_if_finished(run.name);
  }
  return std::move(run.result);
}

CommandAnswer CommandSession::enter_text(std::string_view raw_text) {
  // With no command, typed text only gets an Idle answer.
  if (!active_) return status_answer(StatusAnswer::Status::Idle);
  const std::string_view text = trim_unicode(raw_text);

  // Enter becomes an empty-text step. An Ignored outcome is reported as "empty input" and the
  // command is kept.
  if (text.empty()) {
    StepRun run = run_step([](InteractiveCommand& c, Document& doc) { return c.handle_text("", doc); });
    if (run.outcome.kind == StepOutcome::Kind::Ignored)
      return status_answer(StatusAnswer::Status::Ignored, "empty input");
    drop_if_finished(std::nullopt);
    return std::move(run.result);
  }

  const std::optional<CommandPrompt> prompt = active_->current_prompt();
  // A prompt that expects a value tries the text as a number first. Scale text goes to the command
  // as text, and any other number goes as a value.
  if (prompt && prompt->expects_value) {
    if (const auto number = parse_typed_number(text)) {
      StepRun run = run_step(
          [&](InteractiveCommand& c, Document& doc) {
            return number->kind == TypedNumber::Kind::ScaleText ? c.handle_text(number->text, doc)
                                                                : c.handle_value(number->value, doc);
          });
      drop_if_finished(run.name);
      return std::move(run.result);
    }
  }

  const auto send_text = [&] {
    return run_step([&](InteractiveCommand& c, Document& doc) { return c.handle_text(text, doc); });
  };
  // Parsed up front, relative to last_point_ and the cursor, so it can be used both after a
  // refused keyword and on its own.
  const std::optional<Point2D> point = parse_typed_point(text, last_point_, cursor_);
  // Text reaches the command here when the prompt needs input or lists options.
  const bool accepts_text = prompt && (prompt->requires_input || !prompt->options.empty());
  // Keywords go first when the prompt lists options, or needs input but not a point.
  const bool keyword_first =
      prompt && ((prompt->requires_input && !prompt->requires_point) || !prompt->options.empty());
  if (keyword_first) {
    StepRun run = send_text();
    // A prompt that lists keywords may also ask for a point ("指定起点或
    // [C(圆心)/E(端点)]"): text that is no keyword but reads as a point is
    // taken as the point.
    const bool try_point = run.outcome.kind == StepOutcome::Kind::Ignored && prompt->requires_point && point &&
                           active_ && !is_finished(active_->command_status());
    // Otherwise the keyword step stands even if it failed, and the command is dropped if it is
    // done.
    if (!try_point) {
      drop_if_finished(run.name);
      return std::move(run.result);
    }
  }
  // A point is delivered even when the prompt lists no options and asks for no input.
  if (point) {
    last_point_ = *point;
    StepRun run = deliver_point(*point);
    drop_if_finished(run.name);
    return std::move(run.result);
  }
  if (accepts_text) {
    StepRun run = send_text();
    drop_if_finished(run.name);
    return std::move(run.result);
  }
  // Reached only when the text is neither a point nor a number for the prompt, and there is no
  // prompt or the prompt needs no input and lists no options.
  return status_answer(StatusAnswer::Status::Ignored, "unsupported text input");
}

PointerMoveAnswer CommandSession::pointer_move(double x, double y, double view_scale) {
  const Point2D raw{x, y};
  // The cursor and scale are stored even with no command, for later typed points and picks.
  cursor_ = raw;
  view_scale_ = view_scale;
  const Document& doc = drawing_.doc();
  // The snapper constrains the pointer against last_point_; without a snapper the raw point
  // stands.
  const ConstrainedPoint constrained =
      snapper_ ? snapper_->constrain(raw, last_point_, doc, view_scale) : ConstrainedPoint{raw};

  PointerMoveAnswer answer{constrained, std::nullopt, std::nullopt, {}, constrained.point};
  if (!active_) return answer;

  // The command sees the move before the object snap, so its rubber band
  // follows the constrained pointer.
  const StepOutcome outcome = active_->handle_input(CommandInput::move(constrained.point), drawing_.doc());
  if (outcome.kind == StepOutcome::Kind::Continue) answer.rubber_band = active_->preview_geometry();

  // The snap starts from the constrained point. effective becomes the snapped point, or stays the
  // constrained one when no snap applies.
  if (snapper_ && !active_->picks_interior_points() && !active_->picks_objects()) {
    const PointResolution resolved = snapper_->resolve(constrained.point, doc, view_scale);
    answer.snap = resolved.snap;
    answer.effective = resolved.point;
    answer.tracking_lines = snapper_->tracking_lines();
  }
  return answer;
}

CommandAnswer CommandSession::right_click(double x, double y) {
  // A right click with no command repeats the last one.
  if (!active_) return repeat_last_command();
  StepRun run = run_step(
      [&](InteractiveCommand& c, Document& doc) { return c.handle_input(CommandInput::right_click({x, y}), doc); });
  drop_if_finished(run.name);
  return std::move(run.result);
}

CommandAnswer CommandSession::cancel_command() {
  if (active_) {
    // Only a command that undoes on cancel, and is still running, gets a recorded cancel step.
    // Either way the command is then dropped and the answer is Cancelled.
    if (active_->undoes_on_cancel() && !is_finished(active_->command_status()))
      run_step([](InteractiveCommand& c, Document& doc) { return c.handle_input(CommandInput::cancel(), doc); });
    drop_active();
    return status_answer(StatusAnswer::Status::Cancelled);
  }
  // With no command, cancel clears the selection instead.
  if (selection_) selection_->clear();
  return SelectionCleared{};
}

CommandAnswer CommandSession::command_state() const {
  if (!active_) return status_answer(StatusAnswer::Status::Idle);
  return ActiveCommand{CommandState::of(*active_)};
}

CommandAnswer CommandSession::repeat_last_command() {
  if (!last_command_) return status_answer(StatusAnswer::Status::Idle, "no previous command");
  // Copied so that begin_command works from its own string even where it reassigns last_command_.
  const std::string name = *last_command_;
  return begin_command(name);
}

CommandAnswer CommandSession::execute_command(std::string_view name, std::span<const double> numbers) {
  const std::string command = to_upper_ascii(trim_unicode(name));
  const CommandFactory* own = registry_.own_factory(command);
  // A command that can draw straight from numbers does so when they suit it. If draw_from_numbers
  // returns nothing, the name falls back to an interactive start.
  if (own && own->draw_from_numbers) {
    if (std::optional<EntityRecord> entity = own->draw_from_numbers(numbers)) {
      // An entity with a fault throws before anything is recorded.
      if (const auto fault = entity_fault(*entity)) throw CommandError(std::string(*fault));
      RecordedStep step(drawing_);
      const EntityId id = draw::add_with_current_properties(drawing_.doc(), std::move(*entity));
      step.commit();
      // A refusal by the drawing is thrown rather than returned.
      if (step.refusal()) throw CommandError(*step.refusal());
      return DrawnAtOnce{id, command};
    }
  }
  // Being registered does not guarantee a start: begin_command still answers unknown if the maker
  // builds nothing.
  if (registry_.contains(command)) return begin_command(command);
  // The error shows the name exactly as given, not upper-cased.
  throw CommandError(unknown_command(name));
}

CommandAnswer CommandSession::execute_command_string(std::string_view text) {
  const std::vector<std::string_view> words = split_words(trim_unicode(text));
  if (words.empty()) throw CommandError("Empty command");
  std::vector<double> numbers;
  // Words that do not parse as reals are skipped. For example, the words CMD 1 a 2 pass the
  // numbers 1 and 2.
  for (std::size_t i = 1; i < words.size(); ++i)
    if (const auto n = parse_real(words[i])) numbers.push_back(*n);
  return execute_command(words[0], numbers);
}

bool CommandSession::window_select(double x1, double y1, double x2, double y2, bool crossing) {
  // Returns false when no command is running.
  if (!active_) return false;
  const StepRun run = run_step(
      [&](InteractiveCommand& c, Document& doc) { return c.handle_window_select(x1, y1, x2, y2, crossing, doc); });
  drop_if_finished(std::nullopt);
  // True whenever the command took the window, even if it failed. The nullopt name leaves
  // last_command_ unchanged.
  return run.outcome.kind != StepOutcome::Kind::Ignored;
}

}  // namespace cad
