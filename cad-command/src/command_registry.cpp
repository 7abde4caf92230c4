/*
 * Holds three things: a name table mapping upper-case keys to command names, a list of command
 * rows, and factories keyed by upper-case name. A key that maps to itself is a command name; other
 * keys are aliases, possibly chained. lookup resolves typed text through the table, factory_for
 * and start build on lookup, and the row list answers category and description queries.
 */
#include "cad/command/command_registry.h"

#include <algorithm>
#include <array>

#include "cad/core/number_text.h"

namespace cad {
namespace {

// Keys visited while following aliases; a chain that has not reached a name
// by then counts as a loop.
constexpr int kMaxChainKeys = 11;

// Used by lookup and factory_for, so " line " finds LINE. own_factory upper-cases but does not
// trim.
std::string normalised(std::string_view text) { return to_upper_ascii(trim(text)); }

}  // namespace

std::string_view command_category_name(CommandCategory category) {
  static constexpr std::array<std::string_view, 9> kNames = {"Draw",     "Modify",    "View",  "Layer",   "File",
                                                             "Settings", "Dimension", "Block", "Database"};
  return kNames[static_cast<std::size_t>(category)];
}

void CommandRegistry::add_command(std::string name, std::vector<std::string> aliases, CommandCategory category,
                                  std::string description) {
  // Each alias key is upper-cased but points at the name as given, and the self entry is written
  // last. Re-adding a name replaces its row in place, so the row keeps its position.
  for (const std::string& alias : aliases) names_[to_upper_ascii(alias)] = name;
  names_[to_upper_ascii(name)] = name;
  CommandSpec spec{std::move(name), std::move(aliases), category, std::move(description)};
  auto existing = std::find_if(rows_.begin(), rows_.end(), [&](const CommandSpec& r) { return r.name == spec.name; });
  if (existing != rows_.end())
    *existing = std::move(spec);
  else
    rows_.push_back(std::move(spec));
}

void CommandRegistry::add_factory(std::string_view name, const CommandFactory& factory) {
  factories_.insert_or_assign(to_upper_ascii(name), factory);
}

std::optional<std::string> CommandRegistry::lookup(std::string_view text) const {
  std::string key = normalised(text);
  // Follows at most kMaxChainKeys keys. A→B→B returns B, while a loop such as A→B→A, or a longer
  // chain, yields none.
  for (int visited = 0; visited < kMaxChainKeys; ++visited) {
    const auto entry = names_.find(key);
    if (entry == names_.end()) return std::nullopt;
    if (entry->second == key) return key;
    key = entry->second;
  }
  return std::nullopt;
}

const CommandFactory* CommandRegistry::factory_for(std::string_view text) const {
  // Falls back to the normalised text itself, so a factory registered under an alias or an
  // unlisted name still starts when no name entry exists.
  const std::string name = lookup(text).value_or(normalised(text));
  const auto found = factories_.find(name);
  return found == factories_.end() ? nullptr : &found->second;
}

const CommandFactory* CommandRegistry::own_factory(std::string_view name) const {
  const auto found = factories_.find(to_upper_ascii(name));
  return found == factories_.end() ? nullptr : &found->second;
}

CommandStart CommandRegistry::start(std::string_view typed_name) const {
  if (const CommandFactory* factory = factory_for(typed_name)) return {CommandStart::Kind::Factory, factory};
  // A known name without a factory is UiOnly; unknown text gives a default CommandStart.
  if (lookup(typed_name)) return {CommandStart::Kind::UiOnly, nullptr};
  return {};
}

void CommandRegistry::set_name_entry(std::string_view key, std::string target) {
  names_.insert_or_assign(to_upper_ascii(key), std::move(target));
}

bool CommandRegistry::remove_name_entry(std::string_view key) {
  const auto entry = names_.find(to_upper_ascii(key));
  if (entry == names_.end()) return false;
  names_.erase(entry);
  return true;
}

std::vector<std::string> CommandRegistry::aliases_of(std::string_view name) const {
  std::vector<std::string> out;
  // Scans the whole table, so only direct aliases are listed, in table order, and the self entry
  // is left out.
  for (const auto& [key, target] : names_)
    if (target == name && key != name) out.push_back(key);
  return out;
}

const CommandSpec* CommandRegistry::row(std::string_view name) const {
  const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const CommandSpec& r) { return r.name == name; });
  return found == rows_.end() ? nullptr : &*found;
}

std::optional<CommandCategory> CommandRegistry::category_of(std::string_view name) const {
  const CommandSpec* spec = row(name);
  if (!spec) return std::nullopt;
  return spec->category;
}

std::optional<std::string> CommandRegistry::description_of(std::string_view name) const {
  const CommandSpec* spec = row(name);
  if (!spec) return std::nullopt;
  return spec->description;
}

}  // namespace cad
