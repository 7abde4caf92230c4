/*
 * Ranks the registry's command rows against a typed prefix and derives the longest text that every
 * ranked name shares. A row qualifies when its name, or one of its name-table aliases, starts with
 * the upper-cased prefix. At most kMaxCompletions rows are kept, best score first.
 */
#include "cad/command/command_completion.h"

#include <algorithm>

#include "cad/core/number_text.h"

namespace cad {

std::vector<CommandCompletion> command_completions(const CommandRegistry& registry, std::string_view prefix) {
  const std::string typed = to_upper_ascii(prefix);
  std::vector<CommandCompletion> out;
  if (typed.empty()) return out;
  for (const CommandSpec& row : registry.commands()) {
    std::vector<std::string> aliases = registry.aliases_of(row.name);
    double score = 0.0;
    // An exact name scores 1, a name prefix scores typed length over name length, and an alias
    // prefix scores 0.5. For example, "LI" gives LINE and LIST 0.5 and LIMITS 0.33.
    if (row.name == typed)
      score = 1.0;
    else if (row.name.starts_with(typed))
      score = static_cast<double>(typed.size()) / static_cast<double>(row.name.size());
    else if (std::any_of(aliases.begin(), aliases.end(), [&](const std::string& a) { return a.starts_with(typed); }))
      score = 0.5;
    else
      continue;
    out.push_back({row.name, std::move(aliases), row.description, row.category, score});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const CommandCompletion& a, const CommandCompletion& b) { return a.score > b.score; });
  if (out.size() > kMaxCompletions) out.resize(kMaxCompletions);
  return out;
}

std::optional<std::string> common_completion_prefix(const CommandRegistry& registry, std::string_view prefix) {
  const std::vector<CommandCompletion> completions = command_completions(registry, prefix);
  if (completions.empty()) return std::nullopt;
  std::string common = completions.front().name;
  for (const CommandCompletion& c : completions) {
    // Only the kept completions count, so a name cut off by the limit never shortens the result.
    const auto differ = std::mismatch(common.begin(), common.end(), c.name.begin(), c.name.end()).first;
    common.erase(differ, common.end());
  }
  return common;
}

}  // namespace cad
