/*
 * ARRAY moves through its states in order: the source, then the type unless it is already known,
 * then one line of parameters, which are parsed here and handed to array_rect or array_polar.
 * status_ is kept apart from state_. Cancelling, refusing a path array and completing each set it,
 * and every handler answers ignored once it is finished. Input that does not parse leaves the
 * state as it was, so the same prompt comes back.
 */
#include "modify/array_command.h"

#include <cmath>
#include <limits>

#include "cad/command/edit_operations.h"
#include "cad/command/selection/selection.h"
#include "cad/core/number_text.h"

namespace cad::modify {
namespace {

// How far around its bounding box a click still chooses the source.
constexpr double kSourceMargin = 10.0;

// Among the entities whose box, widened by the margin, holds the point: the
// one whose box centre is nearest (the first in draw order on a tie).
std::optional<EntityId> source_at(const Document& doc, Point2D p) { return pick_by_box(doc, p, kSourceMargin); }

// Splits at every comma and trims each field. Text with no comma gives one field, and "a,,b" gives
// an empty middle field.
std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = text.find(',');
    fields.push_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

// Digits with an optional leading "+", fitting in 32 bits.
std::optional<std::uint32_t> unsigned_field(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // Ten digits is the most a 32-bit value can need, so the 64-bit accumulator cannot overflow. The
  // range check below still refuses values such as 9999999999.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<CommandPrompt> ArrayCommand::current_prompt() const {
  // A finished command shows no prompt.
  if (is_finished(status_)) return std::nullopt;
  switch (state_) {
    case State::SelectSource: return CommandPrompt{"选择源对象: ", {}, true, false, false};
    case State::Type:
      return CommandPrompt{"输入阵列类型 [矩形(R)/环形(P)/路径(PA)] <R>: ", {"矩形(R)", "环形(P)", "路径(PA)"}, false, true,
                           false};
    case State::Parameters:
      if (type_ == Type::Polar)
        return CommandPrompt{"输入数量, 角度(弧度), 中心X, 中心Y, 旋转(Y/N): ", {}, false, true, false};
      return CommandPrompt{"输入行数, 列数, 行距, 列距 (用逗号分隔): ", {}, false, true, false};
    case State::Done:
    case State::Refused: break;
  }
  return std::nullopt;
}

// If POLAR came with the preselection, type_ is already set and the type prompt is skipped.
void ArrayCommand::after_source() { state_ = type_ ? State::Parameters : State::Type; }

bool ArrayCommand::use_preselection(std::string_view text) {
  // POLAR is accepted in any ASCII case, but only while the source is still being chosen. It sets
  // the type but not the source, so a pick or id is still needed.
  if (state_ == State::SelectSource && equals_ignoring_ascii_case(trim(text), "POLAR")) {
    type_ = Type::Polar;
    return true;
  }
  constexpr std::string_view kPrefix = "sel:";
  if (state_ != State::SelectSource || !text.starts_with(kPrefix)) return false;
  text.remove_prefix(kPrefix.size());
  // Only the first id after "sel:" is used; anything after the first comma is dropped.
  const auto id = Uuid::parse(trim(text.substr(0, text.find(','))));
  if (!id) return false;
  source_ = *id;
  after_source();
  return true;
}

StepOutcome ArrayCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::RightClick:
      // The page's Enter: the type prompt takes the default it shows.
      if (state_ == State::Type) return handle_text("", doc);
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Move: return StepOutcome::ignored();
    case CommandInput::Kind::Point:
      if (state_ != State::SelectSource) return StepOutcome::ignored();
      // The status becomes Running on the first click even if it misses; a miss stays at
      // SelectSource.
      status_ = CommandStatus::Running;
      if (const auto hit = source_at(doc, input.point)) {
        source_ = *hit;
        after_source();
      }
      return StepOutcome::proceed();
  }
  return StepOutcome::ignored();
}

StepOutcome ArrayCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  if (state_ == State::Parameters) return take_parameters(text, doc);
  if (state_ != State::Type) return StepOutcome::ignored();
  const std::string word = to_upper_ascii(trim(text));
  // Enter takes the rectangular array the prompt offers as its default.
  if (word == "R" || word.empty()) {
    type_ = Type::Rectangular;
  } else if (word == "P" || word == "POLAR") {
    type_ = Type::Polar;
  } else if (word == "PA" || word == "ARRAYPATH") {
    // Setting Refused together with Cancelled makes the command finished, so later input is
    // ignored.
    state_ = State::Refused;
    status_ = CommandStatus::Cancelled;
    return StepOutcome::failed("路径阵列（ARRAY Path）尚未实现；请使用矩形(R)或环形(P)。关联/路径阵列已移出对齐分母。");
  } else {
    // An unrecognised word is ignored and the type prompt stays.
    return StepOutcome::ignored();
  }
  status_ = CommandStatus::Running;
  state_ = State::Parameters;
  return StepOutcome::proceed();
}

StepOutcome ArrayCommand::take_parameters(std::string_view text, Document& doc) {
  const std::vector<std::string_view> fields = fields_of(text);
  ArrayOutcome outcome;
  if (type_ == Type::Polar) {
    // A wrong field count is ignored rather than failed, so the parameter prompt is shown again.
    if (fields.size() != 5) return StepOutcome::ignored();
    const auto count = unsigned_field(fields[0]);
    const auto angle = parse_real(fields[1]), x = parse_real(fields[2]), y = parse_real(fields[3]);
    if (!count || !angle || !x || !y || fields[4].empty()) return StepOutcome::ignored();
    // A count of 0 or 1 is refused, because a polar array needs the source plus at least one copy.
    if (*count < 2) return StepOutcome::failed("Polar array must have at least 2 items");
    if (!source_ || !doc.get_entity(*source_)) return StepOutcome::failed("Source entity not found");
    // Only the first letter of the fifth field is read: "Y", "y" or "Yes" turn the copies, and
    // anything else keeps their orientation.
    const bool turn = fields[4].front() == 'Y' || fields[4].front() == 'y';
    // array_polar divides the angle by the count. For example, 4 items over 2π step by π/2, giving
    // 3 copies.
    outcome = array_polar(doc, {*source_}, {*x, *y}, *count, *angle, turn);
  } else {
    if (fields.size() != 4) return StepOutcome::ignored();
    const auto rows = unsigned_field(fields[0]), columns = unsigned_field(fields[1]);
    const auto row_spacing = parse_real(fields[2]), column_spacing = parse_real(fields[3]);
    if (!rows || !columns || !row_spacing || !column_spacing) return StepOutcome::ignored();
    // A 1x1 array passes this check, but array_rect skips the cell at row 0, column 0, so it adds
    // nothing. For example, 2 rows by 3 columns add 5 copies.
    if (*rows == 0 || *columns == 0) return StepOutcome::failed("Array dimensions must be at least 1x1");
    if (!source_ || !doc.get_entity(*source_)) return StepOutcome::failed("Source entity not found");
    outcome = array_rect(doc, {*source_}, *rows, *columns, *row_spacing, *column_spacing);
  }
  // array_rect and array_polar set an error only when the requested copies exceed their limit.
  if (outcome.error) return StepOutcome::failed(*outcome.error);
  state_ = State::Done;
  status_ = CommandStatus::Completed;
  // The count is the number of new copies only; the source is not included.
  return StepOutcome::notice("ARRAY 完成: " + std::to_string(outcome.ids.size()) + " 个对象");
}

}  // namespace cad::modify
