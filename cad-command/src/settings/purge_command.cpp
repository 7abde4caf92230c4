/*
 * Runs PURGE in one step: the answer chooses which kinds of unused items to remove, purge does the
 * removal, and the report lists each purged item and counts those kept because something
 * references them. Enter, A or ALL picks all three kinds.
 */
#include "settings/purge_command.h"

#include <fmt/format.h>

#include "cad/core/block_ops.h"

namespace cad::settings {

std::optional<CommandPrompt> PurgeCommand::current_prompt() const {
  return asking({"输入要清理的名称 [图层(L)/文字样式(T)/块定义(B)/全部(A)] <全部>: ", {}, false, true, false});
}

StepOutcome PurgeCommand::take_text(std::string_view text, Document& doc) {
  const std::string word = upper_word(text);
  std::vector<PurgeKind> kinds;
  if (word.empty() || word == "A" || word == "ALL")
    kinds = {PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition};
  else if (word == "L" || word == "LA" || word == "LAYER") kinds = {PurgeKind::Layer};
  // T and LT both mean text styles: there is no linetype purge to tell apart.
  else if (word == "T" || word == "LT" || word == "LAYERSTYLE") kinds = {PurgeKind::TextStyle};
  else if (word == "B" || word == "BL" || word == "BLOCK") kinds = {PurgeKind::BlockDefinition};
  else return StepOutcome::failed("未知选项: " + std::string(text));

  const PurgeOutcome purged = purge(doc, kinds);
  std::string report = fmt::format("Purged {} items:\n", purged.purged.size());
  for (const PurgeItem& item : purged.purged) report += fmt::format("  - {} {}\n", item.kind, item.name);
  report += fmt::format("Skipped {} referenced items.\n", purged.skipped_referenced.size());
  // The command finishes after one purge, even when nothing was removed.
  return finish(StepOutcome::notice(std::move(report)));
}

}  // namespace cad::settings
