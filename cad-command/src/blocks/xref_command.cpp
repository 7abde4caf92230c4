/*
 * Implements the external-reference commands on top of PromptedCommand as one class, whose mode_
 * picks the command name, the prompt and the action word passed to xref_command. take_text answers
 * in one step. List formats the table, Attach parses NAME=PATH or a bare path, and the other modes
 * pass the typed name through take_name. Each path ends through finish with a notice or with the
 * refusal as a failure.
 */
#include "blocks/xref_command.h"

#include <fmt/format.h>

#include "cad/core/block_ops.h"

namespace cad::blocks {
namespace {

// The rule's sub-command and the word the answer uses for a mode.
struct ModeWords {
  const char* command;
  const char* action;
  const char* verb;  // in the prompt
  const char* done;  // in the answer
};

// The List case breaks to the shared return after the switch; its empty verb and done words are
// never shown, since it never prompts for a name.
ModeWords words_of(XrefCommand::Mode mode) {
  switch (mode) {
    case XrefCommand::Mode::Attach: return {"XREFATTACH", "attach", "附加", "已附加"};
    case XrefCommand::Mode::Detach: return {"XREFDETACH", "detach", "分离", "已分离"};
    case XrefCommand::Mode::Unload: return {"XREFUNLOAD", "unload", "卸载", "已卸载"};
    case XrefCommand::Mode::Reload: return {"XREFRELOAD", "reload", "重载", "已重载"};
    case XrefCommand::Mode::List: break;
  }
  return {"XREFLIST", "list", "", ""};
}

// Puts a fixed prefix before the library's refusal message to form the failure text.
std::string refusal(const OpResult& result) { return fmt::format("[XREF 错误] {}", result.message); }

}  // namespace

std::string XrefCommand::command_name() const { return words_of(mode_).command; }

std::optional<CommandPrompt> XrefCommand::current_prompt() const {
  switch (mode_) {
    case Mode::Attach: return asking({"输入 XREF 名称=路径（或仅路径）", {}, false, true, false});
    // List has no prompt, which matches completes_immediately.
    case Mode::List: return std::nullopt;
    default: return asking({fmt::format("输入要{}的 XREF 名称", words_of(mode_).verb), {}, false, true, false});
  }
}

StepOutcome XrefCommand::take_text(std::string_view text, Document& doc) {
  // List ignores whatever text arrives and reports the table.
  if (mode_ == Mode::List) return finish(StepOutcome::notice(xref_list(doc)));
  if (mode_ != Mode::Attach) return take_name(text, doc);
  // "NAME=PATH", or a path alone (the name then comes from the file's stem).
  XrefParams params;
  // Splits at the first '=', so "a=b=c" gives name a and path "b=c", and "=p" passes an empty name
  // on.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) params.path = std::string(text);
  else params = {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
  const XrefOutcome out = xref_command(doc, "attach", params);
  if (!out.result.ok) return finish(StepOutcome::failed(refusal(out.result)));
  // The notice shows the name and path that xref_command resolved, not the typed text.
  return finish(StepOutcome::notice(fmt::format("[OK] 已附加 {} ← {}", out.name, out.resolved_path)));
}

StepOutcome XrefCommand::take_name(std::string_view name, Document& doc) {
  // An empty name fails before reaching xref_command and still ends the command.
  if (name.empty()) return finish(StepOutcome::failed("XREF 名称不能为空"));
  const ModeWords words = words_of(mode_);
  // The path is left empty for these modes; only the name is used.
  const XrefOutcome out = xref_command(doc, words.action, XrefParams{std::string(name), {}});
  if (!out.result.ok) return finish(StepOutcome::failed(refusal(out.result)));
  return finish(StepOutcome::notice(fmt::format("[OK] {}: {}", words.done, name)));
}

std::string xref_list(const Document& doc) {
  const XrefTable& xrefs = doc.blocks().xrefs;
  // An empty table gives the header with the none marker and no lines.
  if (xrefs.empty()) return "外部参照列表: (无)";
  std::string text = "外部参照列表:";
  // The table is ordered by name, bytes compared.
  for (const auto& [name, ref] : xrefs)
    text += fmt::format("\n  {} [{}|{}] {} — {} 个实体", name, ref.overlay ? "overlay" : "attach",
                        ref.loaded ? "loaded" : "unloaded", ref.path, ref.members.size());
  return text;
}

}  // namespace cad::blocks
