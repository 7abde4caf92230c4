// The engine's table of command names: every command's name, aliases,
// category and one-line description (what completion offers), and for most
// commands the factory that starts it with the command's traits. A
// registered name without a factory is a command the page performs itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_factory.h"

namespace cad {

enum class CommandCategory : std::uint8_t { Draw, Modify, View, Layer, File, Settings, Dimension, Block, Database };

// "Draw", "Modify", ...: the name completions report.
std::string_view command_category_name(CommandCategory category);

// One row as added.
struct CommandSpec {
  std::string name;
  std::vector<std::string> aliases;
  CommandCategory category = CommandCategory::Draw;
  std::string description;
};

// What starting a typed name amounts to.
struct CommandStart {
  enum class Kind {
    Unknown,  // neither a registered name nor a factory
    UiOnly,   // registered, but the page performs it
    Factory,  // a command object can be created
  };
  Kind kind = Kind::Unknown;
  const CommandFactory* factory = nullptr;  // set for Kind::Factory
};

class CommandRegistry {
 public:
  // Description and category under the name as passed; the name table gets
  // each upper-cased alias → name, then the upper-cased name → name. Later
  // entries for the same key replace earlier ones.
  void add_command(std::string name, std::vector<std::string> aliases, CommandCategory category,
                   std::string description);
  // Binds the upper-cased name to the factory, replacing any earlier one.
  void add_factory(std::string_view name, const CommandFactory& factory);

  // The command a name or alias stands for: trimmed, upper-cased, then
  // followed through the name table until a name that maps to itself. Chains
  // longer than the limit, loops and dangling targets give nothing.
  std::optional<std::string> lookup(std::string_view text) const;
  // The factory that starts the text: that of its resolved name, or, when it
  // resolves to nothing, that bound to the upper-cased text itself.
  // Null when there is none; the factory lives as long as the registry.
  const CommandFactory* factory_for(std::string_view text) const;
  // The factory bound to the upper-cased name itself, aliases not followed:
  // what a name typed as itself brings (its preselection, drawing at once
  // from a script's numbers).
  const CommandFactory* own_factory(std::string_view name) const;
  // Whether factory_for finds a factory.
  bool contains(std::string_view text) const { return factory_for(text) != nullptr; }
  // How begin_command treats a typed name.
  CommandStart start(std::string_view typed_name) const;

  // --- the name table, where user aliases live beside the built-in ones ------
  // Sets upper-cased key → target (the target as given), replacing any entry.
  void set_name_entry(std::string_view key, std::string target);
  // Removes the entry with the upper-cased key; false when there was none.
  bool remove_name_entry(std::string_view key);
  const std::map<std::string, std::string, std::less<>>& name_entries() const { return names_; }
  // Keys that map directly to the name and differ from it.
  std::vector<std::string> aliases_of(std::string_view name) const;

  // --- rows, for completion --------------------------------------------------
  // Registered commands in the order they were first added.
  const std::vector<CommandSpec>& commands() const { return rows_; }
  std::optional<CommandCategory> category_of(std::string_view name) const;
  std::optional<std::string> description_of(std::string_view name) const;

 private:
  const CommandSpec* row(std::string_view name) const;

  std::map<std::string, std::string, std::less<>> names_;
  std::map<std::string, CommandFactory, std::less<>> factories_;
  std::vector<CommandSpec> rows_;
};

// The registry every engine and command-line parser starts with.
CommandRegistry build_command_registry();

}  // namespace cad
