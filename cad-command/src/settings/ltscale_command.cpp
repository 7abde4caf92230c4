/*
 * Runs LTSCALE: on_start reads the current LTSCALE, 1.0 when unset, as the prompt's default, and a
 * typed or entered value is checked and written back, which ends the command.
 */
#include "settings/ltscale_command.h"

#include <cmath>

#include "cad/core/number_text.h"

namespace cad::settings {

void LtscaleCommand::on_start(const Document& doc) { current_ = doc.sysvars().get_real("LTSCALE").value_or(1.0); }

std::optional<CommandPrompt> LtscaleCommand::current_prompt() const {
  return asking({"输入新线型比例 <当前: " + fixed(current_, 3) + ">: ", {}, false, true, true});
}

StepOutcome LtscaleCommand::take_value(double value, Document& doc) {
  // Zero, negatives, NaN and infinity are refused, and the command keeps prompting.
  if (!(value > 0) || !std::isfinite(value)) return StepOutcome::failed("LTSCALE 值必须大于 0");
  doc.change_sysvars().set_real("LTSCALE", value);
  return finish_setting();
}

StepOutcome LtscaleCommand::take_text(std::string_view text, Document& doc) {
  // Enter keeps the current scale the prompt shows.
  if (text.empty()) return take_value(current_, doc);
  const auto number = parse_real(text);
  if (!number) return StepOutcome::failed("LTSCALE 值必须大于 0");
  return take_value(*number, doc);
}

}  // namespace cad::settings
