// User aliases over the registry's name table, and the PGP text they are
// saved in: one alias per line, "ALIAS,  *COMMAND", ";" starting a comment.
// User aliases are plain name-table entries beside the built-in ones, so
// everything that resolves names sees them at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_registry.h"

namespace cad {

// One alias entry: a name-table key and the target it maps to.
struct AliasEntry {
  std::string alias;
  std::string command;
  bool operator==(const AliasEntry&) const = default;
};

// alias_add's answer: the stored entry (both names trimmed and upper-cased),
// or the message that refuses it.
struct AliasAddOutcome {
  std::optional<std::string> error;
  AliasEntry entry;
};

// Sets alias → command, or removes the key when both are the same name.
// Refuses empty names, commands that start nothing, and aliases that could
// not be written back as one alias line (a comma, a control character such
// as a line break, or a leading ";").
AliasAddOutcome add_alias(CommandRegistry& registry, std::string_view alias, std::string_view command);

// Removes the name-table entry with that key, whatever it is; the refusal
// message when there is none.
std::optional<std::string> remove_alias(CommandRegistry& registry, std::string_view alias);

// Every entry whose key differs from its target, in key order.
std::vector<AliasEntry> list_aliases(const CommandRegistry& registry);

struct PgpImportCounts {
  std::size_t imported = 0;
  std::size_t skipped = 0;
};
// Adds every alias line of the text; later lines win. Blank and comment
// lines count nowhere; lines that add nothing count as skipped.
PgpImportCounts import_pgp(CommandRegistry& registry, std::string_view text);

// Two comment lines, then one line per alias sorted by bytes; no line feed
// after the last line.
std::string export_pgp(const CommandRegistry& registry);

}  // namespace cad
