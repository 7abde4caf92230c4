#include "cad/command/command_session.h"

#include <array>
#include <cmath>

#include "cad/command/make_command.h"
#include "cad/command/typed_input.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"
#include "recorded_step.h"

namespace cad {
namespace {

// Commands offered the current selection when started by these names (as
// typed: an alias such as E starts ERASE without it).
constexpr std::array<std::string_view, 20> kPreselectionNames = {
    "MOVE",   "COPY",   "LIST",    "AREA",    "SCALE",   "ERASE",    "ARRAY",     "PEDIT",    "BREAK",  "ALIGN",
    "XCLIP",  "ROTATE", "MIRROR",  "OFFSET",  "EXPLODE", "STRETCH",  "DIMEDIT",   "OVERKILL", "DRAWORDER",
    "HATCHEDIT"};

bool takes_preselection(std::string_view typed_name) {
  for (std::string_view name : kPreselectionNames)
    if (name == typed_name) return true;
  return false;
}

Json point_json(Point2D p) { return Json{{"x", p.x}, {"y", p.y}}; }

Json snap_json(const SnapHit& hit) {
  return Json{{"x", hit.point.x}, {"y", hit.point.y}, {"type", hit.kind}, {"entityId", hit.entity.to_string()}};
}

Json tracking_lines_json(const std::vector<AlignmentLine>& lines) {
  Json out = Json::array();
  for (const AlignmentLine& line : lines)
    out.push_back(Json{{"fromX", line.from.x},
                       {"fromY", line.from.y},
                       {"toX", line.to.x},
                       {"toY", line.to.y},
                       {"alignment", line.alignment}});
  return out;
}

// The arguments of execute_command: a JSON array of numbers, else none.
std::vector<double> argument_numbers(std::string_view text) {
  const Json parsed = Json::parse(text, nullptr, false);
  std::vector<double> numbers;
  if (!parsed.is_array()) return numbers;
  for (const Json& item : parsed) {
    if (!item.is_number() || !std::isfinite(item.get<double>())) return {};
    numbers.push_back(item.get<double>());
  }
  return numbers;
}

std::string unknown_command(std::string_view name) { return "Unknown command: " + std::string(name); }

}  // namespace

CommandSession::CommandSession(Drawing& drawing, const CommandRegistry& registry, CommandMaker maker)
    : drawing_(drawing), registry_(registry), maker_(std::move(maker)) {}

CommandSession::~CommandSession() = default;

template <class Deliver>
CommandSession::StepRun CommandSession::run_step(Deliver deliver, Resync resync) {
  Document& doc = drawing_.doc();
  RecordedStep step(drawing_);
  StepRun run{active_->command_name(), deliver(*active_, doc), {}};
  active_->after_commit(doc);
  const bool recorded = step.commit();
  const StepOutcome::Kind kind = run.outcome.kind;
  const bool resync_due =
      (resync == Resync::UnlessIgnored && kind != StepOutcome::Kind::Ignored) ||
      (resync == Resync::UnlessIgnoredOrContinue && kind != StepOutcome::Kind::Ignored &&
       kind != StepOutcome::Kind::Continue);
  if (!recorded && resync_due) drawing_.raise_version_full_resync();
  run.result = CommandResult::of(run.outcome, active_.get());
  return run;
}

CommandSession::StepRun CommandSession::deliver_point(Point2D point) {
  return run_step([&](InteractiveCommand& c, Document& doc) { return c.handle_input(CommandInput::at(point), doc); },
                  Resync::Never);
}

void CommandSession::drop_if_finished(const std::optional<std::string>& name) {
  if (!active_ || !is_finished(active_->command_status())) return;
  active_.reset();
  if (name) last_command_ = *name;
}

void CommandSession::drop_active() {
  if (!active_) return;
  active_->reset_command();
  active_.reset();
}

std::string CommandSession::begin_command(std::string_view text) {
  drop_active();
  const FirstWord typed = split_first_word(text);
  const std::string name = to_upper_ascii(typed.word);

  const CommandStart start = registry_.start(name);
  if (start.kind == CommandStart::Kind::UiOnly) {
    return json_text(Json{{"status", "ui_only"},
                          {"message", "Command " + name + " requires UI interface (no command-line factory)"},
                          {"command", name}});
  }
  std::unique_ptr<InteractiveCommand> command =
      start.kind == CommandStart::Kind::Factory ? maker_(*start.factory) : nullptr;
  // A registered factory whose command this engine does not build is as
  // unknown to the command line as an unregistered name.
  if (!command) return error_answer(unknown_command(name));

  if (typed.rest) command->use_preselection(*typed.rest);
  if (selection_ && takes_preselection(name)) {
    const std::vector<EntityId> ids = selection_->selected_ids();
    if (!ids.empty()) {
      std::string text_ids = "sel:";
      for (std::size_t i = 0; i < ids.size(); ++i) text_ids += (i ? "," : "") + ids[i].to_string();
      command->use_preselection(text_ids);
    }
  }

  if (command->wants_preselection() || command->completes_immediately()) {
    active_ = std::move(command);
    if (selection_) selection_->clear();
    StepRun run = run_step([](InteractiveCommand& c, Document& doc) { return c.handle_text("", doc); },
                           Resync::Never);
    drop_if_finished(std::nullopt);
    last_command_ = name;
    return run.result.text();
  }

  const std::string answer = json_text(start_answer(*command));
  active_ = std::move(command);
  return answer;
}

std::string CommandSession::click(double x, double y, bool shift, double view_scale) {
  const Point2D raw{x, y};
  if (!active_) return selection_ ? selection_->pick(raw, shift, view_scale) : json_text(Json{{"status", "idle"}});

  const ResolvedPointer resolved =
      snapper_ ? snapper_->resolve(raw, drawing_.doc(), view_scale) : ResolvedPointer{raw, std::nullopt, {}};
  const Point2D effective = resolved.effective;
  last_point_ = effective;

  StepRun run = deliver_point(effective);
  run.result.body["snap"] = resolved.snap ? snap_json(*resolved.snap) : Json(nullptr);

  if (active_ && active_->command_status() == CommandStatus::Completed && run.name == "LINE") {
    // Consecutive clicks draw connected segments: the next LINE starts where
    // this one ended.
    active_ = maker_(CommandFactory::Line);
    last_command_ = "LINE";
    if (active_ && active_->seed_point(effective.x, effective.y)) {
      run.result.body["prompt"] = "指定下一点";
      run.result.body["continued"] = true;
    }
  } else {
    drop_if_finished(run.name);
  }
  return run.result.text();
}

std::string CommandSession::enter_text(std::string_view raw_text) {
  if (!active_) return json_text(Json{{"status", "idle"}});
  const std::string_view text = trim_unicode(raw_text);

  if (text.empty()) {
    StepRun run = run_step([](InteractiveCommand& c, Document& doc) { return c.handle_text("", doc); },
                           Resync::UnlessIgnored);
    if (run.outcome.kind == StepOutcome::Kind::Ignored)
      return json_text(Json{{"status", "ignored"}, {"message", "empty input"}});
    drop_if_finished(std::nullopt);
    return run.result.text();
  }

  const std::optional<CommandPrompt> prompt = active_->current_prompt();
  if (prompt && prompt->expects_value) {
    if (const auto number = parse_typed_number(text)) {
      StepRun run = run_step(
          [&](InteractiveCommand& c, Document& doc) {
            return number->kind == TypedNumber::Kind::ScaleText ? c.handle_text(number->text, doc)
                                                                : c.handle_value(number->value, doc);
          },
          Resync::Never);
      drop_if_finished(run.name);
      return run.result.text();
    }
  }

  const auto send_text = [&] {
    return run_step([&](InteractiveCommand& c, Document& doc) { return c.handle_text(text, doc); }, Resync::Never);
  };
  const std::optional<Point2D> point = parse_typed_point(text, last_point_, cursor_);
  const bool accepts_text = prompt && (prompt->requires_input || !prompt->options.empty());
  const bool keyword_first =
      prompt && ((prompt->requires_input && !prompt->requires_point) || !prompt->options.empty());
  if (keyword_first) {
    StepRun run = send_text();
    // A prompt that lists keywords may also ask for a point ("指定起点或
    // [C(圆心)/E(端点)]"): text that is no keyword but reads as a point is
    // taken as the point.
    const bool try_point = run.outcome.kind == StepOutcome::Kind::Ignored && prompt->requires_point && point &&
                           active_ && !is_finished(active_->command_status());
    if (!try_point) {
      drop_if_finished(run.name);
      return run.result.text();
    }
  }
  if (point) {
    last_point_ = *point;
    StepRun run = deliver_point(*point);
    drop_if_finished(run.name);
    return run.result.text();
  }
  if (accepts_text) {
    StepRun run = send_text();
    drop_if_finished(run.name);
    return run.result.text();
  }
  return json_text(Json{{"status", "ignored"}, {"message", "unsupported text input"}});
}

std::string CommandSession::pointer_move(double x, double y, double view_scale) {
  const Point2D raw{x, y};
  cursor_ = raw;
  const Document& doc = drawing_.doc();
  const ConstrainedPointer constrained =
      snapper_ ? snapper_->constrain(raw, last_point_, doc, view_scale) : ConstrainedPointer{raw};

  Json answer{{"orthoApplied", constrained.ortho_applied}, {"polarApplied", constrained.polar_applied}};
  if (!active_) {
    answer["rubberBand"] = nullptr;
    answer["snap"] = Json{{"found", false}};
    answer["tracking"] = Json{{"trackingLines", Json::array()}};
    answer["trackingLines"] = Json::array();
    answer["effective"] = point_json(constrained.point);
    return json_text(answer);
  }

  // The command sees the move before the object snap, so its rubber band
  // follows the constrained pointer.
  const StepOutcome outcome = active_->handle_input(CommandInput::move(constrained.point), drawing_.doc());
  answer["rubberBand"] = outcome.kind == StepOutcome::Kind::Continue ? rubber_band_json(*active_) : Json(nullptr);

  const ResolvedPointer resolved = snapper_ ? snapper_->resolve(constrained.point, doc, view_scale)
                                            : ResolvedPointer{constrained.point, std::nullopt, {}};
  if (resolved.snap) {
    Json snap = snap_json(*resolved.snap);
    snap["found"] = true;
    answer["snap"] = std::move(snap);
  } else {
    answer["snap"] = Json{{"found", false}};
  }
  const Json lines = tracking_lines_json(resolved.tracking_lines);
  answer["tracking"] = Json{{"trackingLines", lines}};
  answer["trackingLines"] = lines;
  answer["effective"] = point_json(resolved.effective);
  return json_text(answer);
}

std::string CommandSession::right_click(double x, double y) {
  if (!active_) return repeat_last_command();
  StepRun run = run_step(
      [&](InteractiveCommand& c, Document& doc) { return c.handle_input(CommandInput::right_click({x, y}), doc); },
      Resync::UnlessIgnoredOrContinue);
  drop_if_finished(run.name);
  return run.result.text();
}

std::string CommandSession::cancel_command() {
  if (active_) {
    drop_active();
    return json_text(Json{{"status", "cancelled"}});
  }
  if (selection_) selection_->clear();
  return json_text(Json{{"status", "ok"}, {"selection", Json::array()}});
}

std::string CommandSession::command_state() const {
  if (!active_) return json_text(Json{{"status", "idle"}});
  return json_text(active_state_answer(*active_));
}

std::string CommandSession::repeat_last_command() {
  if (!last_command_) return json_text(Json{{"status", "idle"}, {"message", "no previous command"}});
  const std::string name = *last_command_;
  return begin_command(name);
}

std::string CommandSession::execute_command(std::string_view name, std::string_view arguments_json) {
  const std::vector<double> a = argument_numbers(arguments_json);
  const std::string command = to_upper_ascii(trim_unicode(name));

  const auto draw_now = [&](EntityRecord entity) {
    RecordedStep step(drawing_);
    const EntityId id = draw::add_with_current_properties(drawing_.doc(), std::move(entity));
    step.commit();
    return json_text(Json{{"status", "ok"}, {"entity_id", id.to_string()}, {"command", command}});
  };
  if (command == "LINE" && a.size() >= 4) return draw_now(make::line({a[0], a[1], 0}, {a[2], a[3], 0}));
  if (command == "CIRCLE" && a.size() >= 3) return draw_now(make::circle({a[0], a[1], 0}, a[2]));
  if (registry_.contains(command)) return begin_command(command);
  throw CommandError(unknown_command(name));
}

std::string CommandSession::execute_command_string(std::string_view text) {
  const std::vector<std::string_view> words = split_words(trim_unicode(text));
  if (words.empty()) throw CommandError("Empty command");
  Json numbers = Json::array();
  for (std::size_t i = 1; i < words.size(); ++i)
    if (const auto n = parse_real(words[i])) numbers.push_back(*n);
  return execute_command(words[0], json_text(numbers));
}

std::optional<std::string> CommandSession::window_select(double x1, double y1, double x2, double y2, bool crossing) {
  if (!active_) return std::nullopt;
  const StepRun run = run_step(
      [&](InteractiveCommand& c, Document& doc) { return c.handle_window_select(x1, y1, x2, y2, crossing, doc); },
      Resync::Never);
  drop_if_finished(std::nullopt);
  if (run.outcome.kind == StepOutcome::Kind::Ignored) return std::nullopt;
  return json_text(Json{{"commandWindow", true}});
}

}  // namespace cad
