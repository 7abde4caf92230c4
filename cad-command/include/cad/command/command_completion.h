// Command-name completion for the command line: the registered commands
// whose name or an alias starts with what was typed, best match first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_registry.h"

namespace cad {

struct CommandCompletion {
  std::string name;
  std::vector<std::string> aliases;
  std::string description;
  CommandCategory category = CommandCategory::Draw;
  // 1 for the whole name, the typed share of the name's bytes for a name
  // that starts with it, 0.5 when only an alias does.
  double score = 0.0;
};

// At most this many completions are offered.
inline constexpr std::size_t kMaxCompletions = 15;

// Highest score first, the registry's row order among equal scores; none
// for an empty prefix.
std::vector<CommandCompletion> command_completions(const CommandRegistry& registry, std::string_view prefix);

// The longest start shared by the completions' names; nothing without one.
std::optional<std::string> common_completion_prefix(const CommandRegistry& registry, std::string_view prefix);

}  // namespace cad
