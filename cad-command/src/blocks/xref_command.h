// The external-reference commands: XREFATTACH takes "NAME=PATH" (or a
// path), XREFDETACH, XREFUNLOAD and XREFRELOAD take a reference's name, and
// XREFLIST (also XREF) lists the references at once. One command type, made
// in each mode by its own factory; each ends after one answer, a success as a
// notice and a refusal as a failure.
#pragma once

#include <memory>

#include "settings/prompted_command.h"

namespace cad::blocks {

class XrefCommand final : public settings::PromptedCommand {
 public:
  enum class Mode { Attach, Detach, Unload, Reload, List };
  explicit XrefCommand(Mode mode) : mode_(mode) {}

  static std::unique_ptr<InteractiveCommand> attach() { return std::make_unique<XrefCommand>(Mode::Attach); }
  static std::unique_ptr<InteractiveCommand> detach() { return std::make_unique<XrefCommand>(Mode::Detach); }
  static std::unique_ptr<InteractiveCommand> unload() { return std::make_unique<XrefCommand>(Mode::Unload); }
  static std::unique_ptr<InteractiveCommand> reload() { return std::make_unique<XrefCommand>(Mode::Reload); }
  static std::unique_ptr<InteractiveCommand> list() { return std::make_unique<XrefCommand>(Mode::List); }

  std::string command_name() const override;
  std::optional<CommandPrompt> current_prompt() const override;
  // The list asks nothing: it answers as the command starts.
  bool completes_immediately() const override { return mode_ == Mode::List; }

 private:
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_name(std::string_view name, Document& doc);

  Mode mode_;
};

// "外部参照列表:" and one line per reference in byte order of the names, or
// "外部参照列表: (无)".
std::string xref_list(const Document& doc);

}  // namespace cad::blocks
