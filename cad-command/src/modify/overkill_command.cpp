/*
 * Gathers entities for OVERKILL by picks, windows or preselection, dropping repeats, and lets T
 * switch to a tolerance prompt. An empty entry runs the duplicate search over the selection, or
 * over the whole drawing when nothing is selected, then removes what it finds and completes.
 * asking_tolerance_ sends the next text or value to set_tolerance and blocks picks and windows
 * until a valid tolerance arrives.
 */
#include "modify/overkill_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/command/selection/selection.h"
#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"
#include "cad/geom/duplicates.h"
#include "cad/geom/pick.h"
#include "inquiry/area_command.h"
#include "settings/prompted_command.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> OverkillCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (asking_tolerance_) return CommandPrompt{"指定容差:", {}, false, true, true};
  if (selected_.empty())
    return CommandPrompt{fmt::format("OVERKILL: 选择对象或 [容差(T)]（回车=全部，容差={}）:",
                                     settings::fixed(tolerance_, 4)),
                         {"容差"},
                         true,
                         true,
                         false};
  return CommandPrompt{fmt::format("OVERKILL: 已选 {}（回车执行 / T=容差）:", selected_.size()), {"容差"}, true, true,
                       false};
}

bool OverkillCommand::use_preselection(std::string_view text) {
  for (const EntityId& id : inquiry::preselected_ids(text)) select(id);
  return !selected_.empty();
}

void OverkillCommand::select(const EntityId& id) {
  // members_ keeps selected_ free of repeats, while selected_ keeps the order of selection.
  if (members_.insert(id).second) selected_.push_back(id);
}

StepOutcome OverkillCommand::take_point(Point2D point, Document& doc) {
  if (asking_tolerance_) return StepOutcome::notice("请输入数值容差");
  took_input();
  const auto hit = geom::pick_edit_entity(doc, point);
  if (!hit) return missed_pick(command_name());
  select(*hit);
  return StepOutcome::proceed();
}

StepOutcome OverkillCommand::handle_window_select(double x1, double y1, double x2, double y2, bool crossing,
                                                  Document& doc) {
  if (is_finished(status_) || asking_tolerance_) return StepOutcome::ignored();
  took_input();
  for (const EntityId& id : window_selection(doc, {x1, y1}, {x2, y2}, crossing)) select(id);
  return StepOutcome::proceed();
}

StepOutcome OverkillCommand::handle_text(std::string_view typed, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  took_input();
  const std::string_view text = trim_unicode(typed);
  if (asking_tolerance_) {
    const auto number = parse_real(text);
    if (!number) return StepOutcome::notice("请输入数值容差");
    return set_tolerance(*number);
  }
  // An empty entry, such as Enter, runs the search.
  if (text.empty()) return run(doc);
  const std::string word = option_keyword(text);
  if (word == "T" || text == "容差") {
    // The tolerance prompt stays until set_tolerance accepts a number.
    asking_tolerance_ = true;
    return StepOutcome::proceed();
  }
  return StepOutcome::notice("无效输入（回车执行 / T=容差）");
}

StepOutcome OverkillCommand::handle_value(double value, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  took_input();
  if (asking_tolerance_) return set_tolerance(value);
  // Outside the tolerance prompt a value goes through handle_text as text. A number there is not
  // an option, so it gets the invalid-input notice.
  return handle_text(format_real(value), doc);
}

StepOutcome OverkillCommand::set_tolerance(double value) {
  if (!std::isfinite(value)) return StepOutcome::notice("请输入数值容差");
  // Zero is allowed; negative and non-finite values keep the prompt open with a notice.
  if (value < 0) return StepOutcome::notice("容差不能为负");
  tolerance_ = value;
  asking_tolerance_ = false;
  return StepOutcome::notice("容差已设为 " + format_real_fixed(value));
}

StepOutcome OverkillCommand::run(Document& doc) {
  if (asking_tolerance_) return StepOutcome::notice("请输入数值容差");
  // Nothing picked: the whole drawing, which the search walks once itself.
  const bool whole_drawing = selected_.empty();
  // With nothing selected and nothing drawn, the command ends at once with a notice.
  if (whole_drawing && !geom::has_drawn_entity(doc)) {
    status_ = CommandStatus::Completed;
    return StepOutcome::notice("OVERKILL: 无对象");
  }
  // Whatever duplicates the search finds within tolerance_ are removed in one call; the command
  // completes even when none are found.
  doc.remove_entities(whole_drawing ? geom::duplicate_entities(doc, tolerance_)
                                    : geom::duplicate_entities(doc, selected_, tolerance_));
  status_ = CommandStatus::Completed;
  return StepOutcome::proceed();
}

}  // namespace cad::modify
