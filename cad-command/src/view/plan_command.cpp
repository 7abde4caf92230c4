/*
 * Answers PLAN's one prompt and sets result_ to the chosen system, which ends the command. Enter,
 * C or CURRENT take the table's current system and W or WORLD the World entry. Any other word is
 * looked up as a UCS name, while N and unknown names fail and leave the prompt up.
 */
#include "view/plan_command.h"

namespace cad::view {

std::optional<CommandPrompt> PlanCommand::current_prompt() const {
  return asking(
      {"输入选项 [当前 UCS(C)/世界坐标系(W)/命名 UCS(N)] <当前: " + current_name_ + ">:", {}, false, true, false});
}

StepOutcome PlanCommand::take_text(std::string_view text, Document& doc) {
  const UcsTable& table = doc.tables().ucs;
  const std::string word = settings::upper_word(text);
  if (word.empty() || word == "C" || word == "CURRENT") result_ = table.current_system();
  else if (word == "W" || word == "WORLD") result_ = *table.systems.find("World");
  else if (word == "N" || word == "NAMED") return StepOutcome::failed("请直接输入 UCS 名称");
  else if (const Ucs* named = table.systems.find(std::string(text))) result_ = *named;
  else return StepOutcome::failed("未找到 UCS: " + std::string(text));
  return finish(StepOutcome::proceed());
}

}  // namespace cad::view
