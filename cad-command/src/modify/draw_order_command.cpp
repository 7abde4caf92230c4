/*
 * Drives DRAWORDER once its selection is made. An option read from text either picks Front or
 * Back, which reorder at once, or Above or Under, which set mode_ and wait for a reference pick.
 * FRONT or BACK given as preselection text sets preset_, so confirming the selection or an empty
 * reply reorders without asking. Every path ends in reorder, which applies reorder_entities to the
 * selection, completes the command and reports how many entities moved.
 */
#include "modify/draw_order_command.h"

#include "cad/core/number_text.h"
#include "cad/geom/pick.h"

namespace cad::modify {
namespace {

// Takes the one-letter or full option word in any case, with surrounding spaces trimmed; " above "
// gives Above.
std::optional<DrawOrderMode> option_of(std::string_view text) {
  const std::string word = to_upper_ascii(trim(text));
  if (word == "F" || word == "FRONT") return DrawOrderMode::Front;
  if (word == "B" || word == "BACK") return DrawOrderMode::Back;
  if (word == "A" || word == "ABOVE") return DrawOrderMode::Above;
  if (word == "U" || word == "UNDER") return DrawOrderMode::Under;
  return std::nullopt;
}

}  // namespace

bool DrawOrderCommand::use_preselection(std::string_view text) {
  const auto option = option_of(text);
  // Above and Under need a reference, so only Front and Back can be chosen ahead. Other text goes
  // to the base class.
  if (option && (*option == DrawOrderMode::Front || *option == DrawOrderMode::Back)) {
    preset_ = option;
    return true;
  }
  return SelectThenPointsCommand::use_preselection(text);
}

StepOutcome DrawOrderCommand::confirm_selection(Document& doc) {
  if (preset_) return reorder(doc, *preset_, {});
  return finish_selection();
}

CommandPrompt DrawOrderCommand::point_prompt() const {
  if (mode_) return {"选择参照对象: ", {}, true, false, false};
  return {"输入选项 [前置(F)/后置(B)/之上(A)/之下(U)]: ", {"前置(F)", "后置(B)", "之上(A)", "之下(U)"}, false, true, false};
}

StepOutcome DrawOrderCommand::take_point(Point2D point, Document& doc) {
  // Points count only while Above or Under waits for a reference.
  if (!mode_) return StepOutcome::ignored();
  const auto hit = geom::pick_edit_entity(doc, point);
  // A miss fails the step and keeps mode_.
  if (!hit) return StepOutcome::failed("未命中参照对象");
  return reorder(doc, *mode_, {*hit});
}

StepOutcome DrawOrderCommand::take_text(std::string_view text, Document& doc) {
  if (mode_) return StepOutcome::ignored();
  // Empty text reorders only when a preset exists; without one it fails as an invalid option.
  if (text.empty() && preset_) return reorder(doc, *preset_, {});
  const auto option = option_of(text);
  if (!option) return StepOutcome::failed("无效选项，请输入 F/B/A/U");
  if (*option == DrawOrderMode::Above || *option == DrawOrderMode::Under) {
    mode_ = option;
    return StepOutcome::proceed();
  }
  return reorder(doc, *option, {});
}

StepOutcome DrawOrderCommand::reorder(Document& doc, DrawOrderMode mode, const std::vector<EntityId>& references) {
  const std::size_t moved = reorder_entities(doc, selected(), mode, references);
  complete();
  return StepOutcome::notice("DRAWORDER 完成: " + std::to_string(moved) + " 个对象");
}

}  // namespace cad::modify
