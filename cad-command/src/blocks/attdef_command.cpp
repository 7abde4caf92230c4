#include "blocks/attdef_command.h"

#include "cad/core/block_ops.h"
#include "draw/new_entity.h"

namespace cad::blocks {

std::optional<CommandPrompt> AttdefCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Tag: return asking({"输入属性标签 (TAG): ", {}, false, true, false});
    case Stage::Prompt: return asking({"输入提示 (Prompt): ", {}, false, true, false});
    case Stage::Default: break;
  }
  return asking({"输入默认值 (Default): ", {}, false, true, false});
}

StepOutcome AttdefCommand::take_text(std::string_view text, Document& doc) {
  switch (stage_) {
    case Stage::Tag:
      if (text.empty()) return StepOutcome::failed("标签不能为空");
      tag_ = std::string(text);
      stage_ = Stage::Prompt;
      return StepOutcome::proceed();
    case Stage::Prompt:
      prompt_ = std::string(text);
      stage_ = Stage::Default;
      return StepOutcome::proceed();
    case Stage::Default: break;
  }
  // Model space is where an attribute definition outside any block lives:
  // a block made from it later takes it as a member.
  AttDefEntity definition = attribute_definition(doc, {tag_, prompt_, std::string(text)});
  return finish(StepOutcome::created(draw::add_with_current_properties(doc, std::move(definition))));
}

}  // namespace cad::blocks
