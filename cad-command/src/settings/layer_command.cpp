/*
 * Runs the -LAYER command as a small state machine over typed words. In the Option stage a keyword
 * is stored in option_ and the command asks for a layer name. take_name then applies that option,
 * except colour and linetype, which keep the layer in layer_ and ask once more. Every finished or
 * failed action goes through back_to_options, which clears both fields and returns to the option
 * prompt, so the command repeats until X. Also formats colours and the layer list that ? shows.
 */
#include "settings/layer_command.h"

#include <fmt/format.h>

#include "cad/core/layer_ops.h"
#include "cad/core/number_text.h"

namespace cad::settings {
namespace {

// Options that go on to ask for a layer name; X and ? are handled before this list is searched.
constexpr const char* kOptions[] = {"N", "S", "M", "ON", "OFF", "F", "T", "LO", "U", "C", "LT"};

const char* yes_no(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string color_text(const Color& color) {
  switch (color.kind) {
    case Color::Kind::ByLayer: return "ByLayer";
    case Color::Kind::ByBlock: return "ByBlock";
    case Color::Kind::Aci: return fmt::format("Aci({})", color.aci_index());
    // Braces are doubled so fmt prints them: r 1, g 2, b 3 gives "Rgb { r: 1, g: 2, b: 3 }".
    case Color::Kind::Rgb: return fmt::format("Rgb {{ r: {}, g: {}, b: {} }}", color.r, color.g, color.b);
  }
  // Reached only for a kind value outside the four cases.
  return "ByLayer";
}

std::string layer_list(const Document& doc) {
  // An unset CLAYER counts layer 0 as current.
  const std::string current = doc.sysvars().get_text("CLAYER").value_or("0");
  std::string out = "图层列表:";
  for (const Layer& layer : doc.layers().records())
    out += fmt::format("\n  {}{}  visible={} frozen={} locked={} color={} ltype={}", layer.name,
                       layer.name == current ? " *" : "", yes_no(layer.on), yes_no(layer.frozen),
                       yes_no(layer.locked), color_text(layer.color), layer.linetype);
  return out;
}

std::optional<CommandPrompt> LayerCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Option:
      return asking({"输入选项 [新建(N)/置为当前(S)/建立(M)/开(ON)/关(OFF)/冻结(F)/解冻(T)/锁定(LO)/解锁(U)/颜色(C)/"
                     "线型(LT)/列表(?)/退出(X)]:",
                     {},
                     false,
                     true,
                     false});
    case Stage::Name: return asking({"输入图层名:", {}, false, true, false});
    case Stage::Color: return asking({"输入颜色 ACI (1-255) 或 BYLAYER:", {}, false, true, false});
    case Stage::Linetype: return asking({"输入线型名 (Continuous/Dashed/…/BYLAYER):", {}, false, true, false});
  }
  return std::nullopt;
}

StepOutcome LayerCommand::back_to_options(StepOutcome outcome) {
  stage_ = Stage::Option;
  option_.clear();
  layer_.clear();
  return outcome;
}

StepOutcome LayerCommand::take_text(std::string_view text, Document& doc) {
  switch (stage_) {
    // Only the option word is upper-cased; names, colours and linetypes go on as typed.
    case Stage::Option: return take_option(upper_word(text), doc);
    case Stage::Name: return take_name(text, doc);
    case Stage::Color: return take_color(text, doc);
    case Stage::Linetype: return take_linetype(text, doc);
  }
  return StepOutcome::ignored();
}

StepOutcome LayerCommand::take_option(const std::string& word, const Document& doc) {
  if (word == "X") return finish_setting();
  if (word == "?") return StepOutcome::notice(layer_list(doc));
  // Enter at the option prompt fails and stays in the Option stage.
  if (word.empty()) return StepOutcome::failed("无待处理选项");
  for (const char* option : kOptions)
    if (word == option) {
      option_ = word;
      stage_ = Stage::Name;
      return StepOutcome::proceed();
    }
  return StepOutcome::failed("未知选项");
}

StepOutcome LayerCommand::take_name(std::string_view typed, Document& doc) {
  // With no pending option the command returns to the option prompt.
  if (option_.empty()) return back_to_options(StepOutcome::failed("无待处理选项"));
  // An empty name fails but keeps the Name stage, so the name can be typed again.
  if (typed.empty()) return StepOutcome::failed("缺少图层名");
  const std::string name(typed);

  if (option_ == "N") {
    const OpResult made = create_layer(doc, name);
    if (!made.ok) return back_to_options(StepOutcome::failed(made.message));
    // A failed create reports create_layer's own message; a success shows the trimmed name.
    return back_to_options(StepOutcome::notice("已新建图层: " + std::string(trim(name))));
  }
  if (option_ == "M") {
    const std::string trimmed(trim(name));
    if (trimmed.empty()) return back_to_options(StepOutcome::failed("图层名不能为空"));
    // An existing layer is made current as it is.
    if (!doc.layers().find(trimmed)) create_layer(doc, trimmed);
    set_current_layer(doc, trimmed);
    return back_to_options(StepOutcome::notice("已创建并置为当前层: " + trimmed));
  }

  // Every remaining option needs the layer to exist, looked up by the name as typed.
  if (!doc.layers().find(name)) return back_to_options(StepOutcome::failed("图层不存在: " + name));
  // Layer 0 and the current layer may not be switched off or frozen; the check is made once for
  // both options.
  const bool zero_or_current = name == "0" || is_current_layer(doc, name);
  const auto set_flag = [&](const char* key, bool on, const char* done) {
    set_layer_property(doc, name, key, on ? "true" : "false");
    return back_to_options(StepOutcome::notice(done + name));
  };
  if (option_ == "S") {
    set_current_layer(doc, name);
    return back_to_options(StepOutcome::notice("当前层 = " + name));
  }
  if (option_ == "ON") return set_flag("visible", true, "已打开: ");
  if (option_ == "OFF") {
    if (zero_or_current) return back_to_options(StepOutcome::failed("不能关闭图层 0 或当前层"));
    return set_flag("visible", false, "已关闭: ");
  }
  if (option_ == "F") {
    if (zero_or_current) return back_to_options(StepOutcome::failed("不能冻结图层 0 或当前层"));
    return set_flag("frozen", true, "已冻结: ");
  }
  if (option_ == "T") return set_flag("frozen", false, "已解冻: ");
  if (option_ == "LO") return set_flag("locked", true, "已锁定: ");
  if (option_ == "U") return set_flag("locked", false, "已解锁: ");
  // C and LT keep the layer in layer_ and wait for its value in a further stage.
  layer_ = name;
  stage_ = option_ == "C" ? Stage::Color : Stage::Linetype;
  return StepOutcome::proceed();
}

StepOutcome LayerCommand::take_color(std::string_view text, Document& doc) {
  Color color;
  if (upper_word(text) == "BYLAYER") {
    color = Color::by_layer();
  } else if (const auto number = parse_real(text)) {
    // The number must be a whole value from 1 to 255: 7 passes, while 7.5 and 0 fail and the Color
    // stage asks again; NaN fails every comparison and is refused too.
    if (!(*number >= 1 && *number <= 255 && static_cast<int>(*number) == *number))
      return StepOutcome::failed("ACI 须为 1–255");
    color = Color::aci(static_cast<std::uint8_t>(*number));
  } else {
    return StepOutcome::failed("无效颜色");
  }
  // The layer is looked up again here; if it is gone the command returns to the options.
  Layer* layer = doc.change_layers().find(layer_);
  if (!layer) return back_to_options(StepOutcome::failed("图层不存在: " + layer_));
  layer->color = color;
  return back_to_options(StepOutcome::notice(fmt::format("图层 {} 颜色 = {}", layer_, color_text(color))));
}

StepOutcome LayerCommand::take_linetype(std::string_view text, Document& doc) {
  // Enter at the linetype prompt is ignored and the stage stays.
  if (text.empty()) return StepOutcome::ignored();
  const OpResult set = set_layer_property(doc, layer_, "linetype", std::string(text));
  // Any failure of set_layer_property is reported as a missing layer.
  if (!set.ok) return back_to_options(StepOutcome::failed("图层不存在: " + layer_));
  return back_to_options(StepOutcome::notice(fmt::format("图层 {} 线型 = {}", layer_, text)));
}

}  // namespace cad::settings
