// -LAYER: the layer table from the command line. Options (new, make current,
// make, on, off, freeze, thaw, lock, unlock, colour, linetype, list) repeat
// until X.
#pragma once

#include "settings/prompted_command.h"

namespace cad::settings {

class LayerCommand final : public PromptedCommand {
 public:
  std::string command_name() const override { return "-LAYER"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  enum class Stage { Option, Name, Color, Linetype };
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_option(const std::string& word, const Document& doc);
  StepOutcome take_name(std::string_view name, Document& doc);
  StepOutcome take_color(std::string_view text, Document& doc);
  StepOutcome take_linetype(std::string_view text, Document& doc);
  StepOutcome back_to_options(StepOutcome outcome);

  Stage stage_ = Stage::Option;
  std::string option_;  // the option waiting for its layer name
  std::string layer_;   // the layer waiting for its colour or linetype
};

// "ByLayer", "ByBlock", "Aci(1)" or "Rgb { r: 1, g: 2, b: 3 }".
std::string color_text(const Color& color);

// "图层列表:" and one line per layer, the current one marked " *".
std::string layer_list(const Document& doc);

}  // namespace cad::settings
