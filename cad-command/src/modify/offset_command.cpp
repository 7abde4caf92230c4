/*
 * Feeds OFFSET from preselection text, typed values and the side pick. A typed distance is stored
 * as its absolute value and turns asking_side_ on. The side pick offsets the whole selection once
 * and completes the command.
 */
#include "modify/offset_command.h"

#include <cmath>

#include "cad/core/number_text.h"
#include "cad/geom/offset.h"

namespace cad::modify {

bool OffsetCommand::use_preselection(std::string_view text) {
  if (is_finished(command_status()) || asking_side_) return false;
  text = trim(text);
  if (text.starts_with("sel:")) text.remove_prefix(4);
  bool took_id = false;
  // Ids are taken only while selection is still open; a token that isn't an id is skipped.
  for (std::string_view rest = text; selecting() && !rest.empty();) {
    const std::size_t cut = rest.find_first_of(" \t,;");
    if (const auto id = Uuid::parse(rest.substr(0, cut))) {
      select(*id);
      took_id = true;
    }
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  if (took_id) {
    finish_selection();
    return true;
  }
  const auto number = parse_real(text);
  if (!number || !std::isfinite(*number)) return false;
  // "-5" gives a distance of 5; with nothing selected yet, only the distance is stored.
  distance_ = std::fabs(*number);
  if (!selected().empty()) {
    if (selecting()) finish_selection();
    asking_side_ = true;
  }
  return true;
}

CommandPrompt OffsetCommand::point_prompt() const {
  if (!asking_side_) return {"OFFSET: 输入偏移距离: ", {}, false, false, true};
  return {"OFFSET: 指定偏移方向一侧: ", {}, true, false, false};
}

StepOutcome OffsetCommand::take_value(double value, Document& /*doc*/) {
  if (asking_side_ || !std::isfinite(value)) return StepOutcome::ignored();
  distance_ = std::fabs(value);
  asking_side_ = true;
  return StepOutcome::proceed();
}

StepOutcome OffsetCommand::take_point(Point2D point, Document& doc) {
  if (!asking_side_) return StepOutcome::ignored();
  // Falls back to a distance of 1 when none was ever stored.
  made_ = geom::offset_entities(doc, selected(), distance_.value_or(1.0), point);
  complete();
  return StepOutcome::notice("OFFSET 完成: " + std::to_string(made_.size()) + " 个对象");
}

}  // namespace cad::modify
