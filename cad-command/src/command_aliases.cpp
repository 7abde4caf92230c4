#include "cad/command/command_aliases.h"

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"

namespace cad {
namespace {

std::string alias_key(std::string_view text) { return to_upper_ascii(trim_unicode(text)); }

// Whether the alias reads back as the same single alias line once written:
// a comma would end it early, a line break would split it, a leading ";"
// would make it a comment, and other control characters are no name anyone
// types.
bool writable_alias(std::string_view alias) {
  if (alias.starts_with(';')) return false;
  for (const char c : alias) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ',' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Both names already trimmed and upper-cased, the command known to start.
void store_alias(CommandRegistry& registry, const std::string& alias, const std::string& command) {
  if (alias == command)
    registry.remove_name_entry(alias);
  else
    registry.set_name_entry(alias, command);
}

// Checks and stores; the refusal message, or nothing when stored.
std::optional<std::string> checked_store(CommandRegistry& registry, const std::string& alias,
                                         const std::string& command) {
  if (alias.empty() || command.empty()) return "empty alias or command";
  if (!writable_alias(alias)) return "invalid alias: " + alias;
  if (!registry.contains(command)) return "Command '" + command + "' not found";
  store_alias(registry, alias, command);
  return std::nullopt;
}

}  // namespace

AliasAddOutcome add_alias(CommandRegistry& registry, std::string_view alias, std::string_view command) {
  AliasAddOutcome outcome{std::nullopt, {alias_key(alias), alias_key(command)}};
  outcome.error = checked_store(registry, outcome.entry.alias, outcome.entry.command);
  return outcome;
}

std::optional<std::string> remove_alias(CommandRegistry& registry, std::string_view alias) {
  const std::string key = alias_key(alias);
  if (!registry.remove_name_entry(key)) return "Alias '" + key + "' not found";
  return std::nullopt;
}

std::vector<AliasEntry> list_aliases(const CommandRegistry& registry) {
  std::vector<AliasEntry> out;
  for (const auto& [key, target] : registry.name_entries())
    if (key != target) out.push_back({key, target});
  return out;
}

PgpImportCounts import_pgp(CommandRegistry& registry, std::string_view text) {
  PgpImportCounts counts;
  // One round per line; a text without a final line feed still ends a line.
  for (std::size_t start = 0; start <= text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_unicode(line);
    if (line.empty() || line.starts_with(';')) continue;
    const auto comma = line.find(',');
    if (comma == std::string_view::npos) {
      ++counts.skipped;
      continue;
    }
    std::string_view command = trim_unicode(line.substr(comma + 1));
    while (command.starts_with('*')) command.remove_prefix(1);
    if (checked_store(registry, alias_key(line.substr(0, comma)), alias_key(command)))
      ++counts.skipped;
    else
      ++counts.imported;
  }
  return counts;
}

std::string export_pgp(const CommandRegistry& registry) {
  std::string out =
      "; Vantrel command aliases \u2014 PGP format (the alias file format of desktop drafting programs)\n"
      "; Format: <alias>,  *<command>";
  // The name table is ordered by key bytes and keys are unique, so its order
  // is already the order by alias and then command.
  for (const auto& [key, target] : registry.name_entries()) {
    if (key == target) continue;
    out += '\n';
    out += key;
    out += ",  *";
    out += target;
  }
  return out;
}

}  // namespace cad
