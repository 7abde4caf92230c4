/*
 * Runs TEXT as a state machine over Step. The Point step takes the insertion point or the J and S
 * keywords, which detour through the justification or style step and then return to Point. A point
 * leads on through height, rotation and content. handle_text dispatches typed lines by step,
 * take_right_click supplies Enter for the steps that have defaults, and take_content builds the
 * Text entity from the gathered values.
 */
#include "annotate/text_command.h"

#include <array>
#include <numbers>
#include <string_view>

#include <fmt/format.h>

#include "cad/command/typed_input.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"

namespace cad::annotate {
namespace {

// One justification: up to three accepted spellings, the first being the code listed in the
// prompt, and the alignment pair it sets.
struct Justification {
  std::array<std::string_view, 3> names;  // empty where a code has fewer spellings
  std::int32_t h;
  std::int32_t v;
};

// H and V are the Text entity's horizontal and vertical alignment values.
constexpr std::array<Justification, 12> kJustifications{{
    {{"L", "LEFT", "左"}, 0, 0},
    {{"C", "CENTER", "中"}, 1, 0},
    {{"R", "RIGHT", "右"}, 2, 0},
    {{"TL", "顶左", ""}, 0, 3},
    {{"TC", "顶中", ""}, 1, 3},
    {{"TR", "顶右", ""}, 2, 3},
    {{"ML", "中左", ""}, 0, 2},
    {{"MC", "正中", ""}, 1, 2},
    {{"MR", "中右", ""}, 2, 2},
    {{"BL", "底左", ""}, 0, 1},
    {{"BC", "底中", ""}, 1, 1},
    {{"BR", "底右", ""}, 2, 1},
}};

// Searches every spelling in order; the empty-name guard keeps an empty code from matching unused
// slots, so "" returns null.
const Justification* justification_named(std::string_view code) {
  for (const Justification& j : kJustifications)
    for (std::string_view name : j.names)
      if (!name.empty() && name == code) return &j;
  return nullptr;
}

}  // namespace

std::optional<CommandPrompt> TextCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  switch (step_) {
    case Step::Point:
      return CommandPrompt{fmt::format("指定文字插入点或 [对正(J)/样式(S)]（样式={} 对正=H{}V{}）:", style_, h_, v_),
                           {"对正(J)", "样式(S)"},
                           true,
                           true,
                           false};
    case Step::Justify: {
      std::vector<std::string> codes;
      // The choices offered are the first spelling of each entry, in table order.
      for (const Justification& j : kJustifications) codes.emplace_back(j.names[0]);
      return CommandPrompt{"输入对正 [L/C/R/TL/TC/TR/ML/MC/MR/BL/BC/BR]:", std::move(codes), false, true, false};
    }
    case Step::Style:
      return CommandPrompt{"输入样式名 <Standard>:", {}, false, true, false};
    case Step::Height:
      return CommandPrompt{fmt::format("指定文字高度 <{}>:", format_real(height_)), {}, false, true, false};
    case Step::Rotation:
      // rotation_ is held in radians but shown in degrees, so 0.5236 prints as about 30.
      return CommandPrompt{fmt::format("指定文字旋转角度 <{}>:", format_real(rotation_ * 180.0 / std::numbers::pi)),
                           {},
                           false,
                           true,
                           false};
    case Step::Content:
      return CommandPrompt{"输入文字:", {}, false, true, false};
  }
  return std::nullopt;
}

StepOutcome TextCommand::take_point(Point2D point, Document&) {
  // Clicks count only at the Point step, so once height entry starts the insertion point can no
  // longer move.
  if (step_ != Step::Point) return StepOutcome::ignored();
  insertion_ = point;
  step_ = Step::Height;
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome TextCommand::handle_text(std::string_view raw, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string_view text = trim(raw);
  switch (step_) {
    case Step::Point:
      return take_keyword(text);
    case Step::Justify:
      return take_justification(text);
    case Step::Style:
      // An empty line gives Standard. Afterwards the command returns to the Point step instead of
      // going on.
      style_ = text.empty() ? "Standard" : std::string(text);
      step_ = Step::Point;
      status_ = 2;
      return StepOutcome::notice("样式 = " + style_);
    case Step::Height:
      // Anything but a positive number keeps the height, Enter included.
      if (const auto height = parse_real(text); height && *height > 0.0) height_ = *height;
      step_ = Step::Rotation;
      return StepOutcome::proceed();
    case Step::Rotation:
      // Any number is taken, including zero and negatives, while a non-number keeps the previous
      // angle; typing 90 stores pi/2.
      if (const auto degrees = parse_real(text)) rotation_ = *degrees * std::numbers::pi / 180.0;
      step_ = Step::Content;
      return StepOutcome::proceed();
    case Step::Content:
      return take_content(text, doc);
  }
  return StepOutcome::ignored();
}

StepOutcome TextCommand::take_right_click(Document& doc) {
  // Point, Justify and Content have no default, so a right click there does nothing; at the other
  // steps it acts like an empty line.
  const bool has_default = step_ == Step::Style || step_ == Step::Height || step_ == Step::Rotation;
  return has_default ? handle_text("", doc) : StepOutcome::ignored();
}

StepOutcome TextCommand::take_keyword(std::string_view text) {
  // Upper-casing is ASCII only, so the Chinese keywords must match exactly as typed.
  const std::string keyword = to_upper_ascii(text);
  if (keyword == "J" || keyword == "JUSTIFY" || keyword == "对正") {
    step_ = Step::Justify;
  } else if (keyword == "S" || keyword == "STYLE" || keyword == "样式") {
    step_ = Step::Style;
  } else if (!parse_real(text) && parse_typed_point(text, Point2D{}, std::nullopt)) {
    // Coordinates: the session then takes them as the insertion point. A
    // lone number stays text here although it could read as a distance.
    return StepOutcome::ignored();
  } else {
    return StepOutcome::failed("请指定插入点，或 J/S");
  }
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome TextCommand::take_justification(std::string_view text) {
  const Justification* j = justification_named(to_upper_ascii(text));
  if (!j) return StepOutcome::failed("无效对正代码");
  h_ = j->h;
  v_ = j->v;
  step_ = Step::Point;
  return StepOutcome::notice(fmt::format("对正 = H{} V{}", h_, v_));
}

StepOutcome TextCommand::take_content(std::string_view text, Document& doc) {
  // An empty content line is ignored and the command stays at the Content step.
  if (text.empty()) return StepOutcome::ignored();
  if (!insertion_) return StepOutcome::failed("请先指定文字插入点");
  TextEntity entity = make::text({insertion_->x, insertion_->y, 0}, std::string(text), height_);
  entity.rotation = rotation_;
  entity.set_width_factor(width_factor_);
  entity.set_style_name(style_);
  entity.alignment_h = h_;
  entity.alignment_v = v_;
  created_ = draw::add_with_current_properties(doc, std::move(entity));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::annotate
