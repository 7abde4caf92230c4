/*
 * DIMEDIT moves through three steps: Option, Select and Value. A keyword, or Enter for Home, leads
 * to Select, where a pick or the held preselection chooses a dimension. Home is then rewritten at
 * once; the other options move to Value, where text, a number or a point finishes the edit through
 * rewrite. Text position and angles are stored as named overrides on the dimension.
 */
#include "dimension/dimedit_command.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cad/command/dimension_shapes.h"
#include "cad/command/preselection.h"
#include "cad/core/number_text.h"

namespace cad::dimensions {
namespace {

// Where the text was moved to, kept beside the dimension's own text position.
constexpr std::string_view kTextX = "TEXTPOS_X";
constexpr std::string_view kTextY = "TEXTPOS_Y";
// The text's rotation and the extension lines' obliquing, in degrees.
constexpr std::string_view kTextRotation = "TEXTROT";
constexpr std::string_view kOblique = "OBLIQUE";

}  // namespace

std::optional<CommandPrompt> DimEditCommand::current_prompt() const {
  // No prompt once the command has finished or been cancelled.
  if (finished()) return std::nullopt;
  switch (step_) {
    case Step::Option:
      return CommandPrompt{"输入标注编辑选项 [默认(H)/新建(N)/旋转(R)/倾斜(O)/移动(M)]:",
                           {"默认(H)", "新建(N)", "旋转(R)", "倾斜(O)", "移动(M)"},
                           true,
                           true,
                           false};
    case Step::Select:
      return CommandPrompt{"选择标注对象:", {}, true, false, false};
    case Step::Value:
      break;
  }
  // At Value the prompt follows the option, and Move falls through to the text-position prompt.
  // Home never reaches Value because it is applied as soon as a dimension is chosen.
  switch (option_) {
    case Option::New:
      return CommandPrompt{"输入新标注文字:", {}, false, true, false};
    case Option::Rotate:
    case Option::Oblique:
      return CommandPrompt{"指定角度(度):", {}, false, true, true};
    case Option::Move:
    case Option::Home:
      break;
  }
  return CommandPrompt{"指定文字新位置:", {}, true, false, false};
}

bool DimEditCommand::use_preselection(std::string_view text) {
  // Held until the option step ends. Returns true only when some id was read.
  preselected_ = ids_from_preselection(text);
  return !preselected_.empty();
}

StepOutcome DimEditCommand::handle_text(std::string_view text, Document& doc) {
  if (finished()) return StepOutcome::ignored();
  // At Value, text becomes the new text for New. Rotate and Oblique want a number, so text fails
  // with a hint, and Move ignores text.
  if (step_ == Step::Value) {
    if (option_ == Option::New)
      return rewrite(doc, [&](DimensionEntity& dim) { dim.text_override = std::string(text); });
    if (option_ == Option::Rotate || option_ == Option::Oblique) return StepOutcome::failed("请输入角度");
    return StepOutcome::ignored();
  }
  // At Select, Enter fails with nothing chosen and other text is ignored.
  if (step_ == Step::Select) return text.empty() ? nothing_chosen() : StepOutcome::ignored();

  // Each option by its letter, its English word and its Chinese label.
  struct Keywords {
    Option option;
    std::string_view letter, word, label;
  };
  static constexpr Keywords kKeywords[] = {
      {Option::Home, "H", "HOME", "默认"},     {Option::New, "N", "NEW", "新建"},
      {Option::Rotate, "R", "ROTATE", "旋转"}, {Option::Oblique, "O", "OBLIQUE", "倾斜"},
      {Option::Move, "M", "MOVE", "移动"},
  };
  // Empty text keeps the current option. Matching is upper-cased ASCII, so "r" and "rotate" both
  // match. An unknown word fails and leaves the step at Option.
  if (!text.empty()) {
    const std::string keyword = to_upper_ascii(text);
    const auto found = std::find_if(std::begin(kKeywords), std::end(kKeywords), [&](const Keywords& k) {
      return k.letter == keyword || k.word == keyword || k.label == keyword;
    });
    if (found == std::end(kKeywords)) return StepOutcome::failed("未知选项");
    option_ = found->option;
  }
  took_input();
  step_ = Step::Select;
  // Without a preselection the command waits for a pick.
  if (preselected_.empty()) return StepOutcome::proceed();
  // std::exchange empties the preselection so it is used only once. A failure leaves the step at
  // Select.
  const StepOutcome chosen = choose_among(std::exchange(preselected_, {}), doc);
  return chosen.kind == StepOutcome::Kind::Failed ? chosen : dimension_chosen(doc);
}

StepOutcome DimEditCommand::take_point(Point2D point, Document& doc) {
  // At Value only Move takes a point: it moves the text and records the new position as the
  // TEXTPOS_X and TEXTPOS_Y overrides.
  if (step_ == Step::Value) {
    if (option_ != Option::Move) return StepOutcome::ignored();
    const Point2D at = point;
    return rewrite(doc, [&](DimensionEntity& dim) {
      // z keeps the text's previous height.
      dim.text_position = {at.x, at.y, dim.text_position.z};
      set_override(dim, kTextX, at.x);
      set_override(dim, kTextY, at.y);
    });
  }
  // A pick at the option prompt chooses with the option in force.
  const StepOutcome chosen = choose_at(point, doc);
  // A failed pick leaves the step unchanged, so the user can pick again.
  if (chosen.kind == StepOutcome::Kind::Failed) return chosen;
  return dimension_chosen(doc);
}

StepOutcome DimEditCommand::dimension_chosen(Document& doc) {
  if (option_ != Option::Home) {
    step_ = Step::Value;
    return StepOutcome::proceed();
  }
  // Home moves the text back to its computed home position and drops both position overrides,
  // removing the override set if it becomes empty.
  return rewrite(doc, [](DimensionEntity& dim) {
    dim.text_position = home_text_position(dim);
    drop_override(dim, kTextX);
    drop_override(dim, kTextY);
  });
}

StepOutcome DimEditCommand::handle_value(double value, Document& doc) {
  // Numbers count only at Value, and only for Rotate and Oblique; New and Move ignore them.
  if (finished() || step_ != Step::Value) return StepOutcome::ignored();
  if (option_ == Option::Rotate || option_ == Option::Oblique) return apply_angle(value, doc);
  return StepOutcome::ignored();
}

StepOutcome DimEditCommand::apply_angle(double degrees, Document& doc) {
  // The angle is stored in degrees under the option's key; the dimension's own rotation field is
  // untouched.
  const std::string_view key = option_ == Option::Rotate ? kTextRotation : kOblique;
  return rewrite(doc, [&](DimensionEntity& dim) { set_override(dim, key, degrees); });
}

}  // namespace cad::dimensions
