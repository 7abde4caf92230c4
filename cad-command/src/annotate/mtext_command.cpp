/*
 * Places multi-line text in two steps. The first point sets the insertion point. After that,
 * either a typed line becomes the content or a second point keeps the default content. make_text
 * builds the Text entity at the insertion point with the stored height and reference width, and
 * adds it with the current properties.
 */
#include "annotate/mtext_command.h"

#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"

namespace cad::annotate {

std::optional<CommandPrompt> MTextCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (!insertion_) return CommandPrompt{"指定多行文字插入点", {}, true, true, false};
  // Typed lines are content, even those that read as coordinates: the
  // content step asks for text first, and a click still ends it.
  return CommandPrompt{"输入多行文字内容", {}, false, true, false};
}

// A second point, once the insertion point is set, ends the command with whatever content_ holds,
// which is the default because a typed line would already have ended it.
StepOutcome MTextCommand::take_point(Point2D point, Document& doc) {
  if (insertion_) return make_text(doc);
  insertion_ = point;
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome MTextCommand::handle_text(std::string_view raw, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string_view text = trim(raw);
  // The insertion check comes before the empty check, so even an empty line fails while no point
  // is set.
  if (!insertion_) return StepOutcome::failed("请先指定多行文字插入点");
  if (text.empty()) return StepOutcome::ignored();
  content_ = std::string(text);
  return make_text(doc);
}

StepOutcome MTextCommand::make_text(Document& doc) {
  TextEntity entity = make::text({insertion_->x, insertion_->y, 0}, content_, height_);
  entity.reference_width = reference_width_;
  created_ = draw::add_with_current_properties(doc, std::move(entity));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::annotate
