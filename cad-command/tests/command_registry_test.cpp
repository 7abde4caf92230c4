/*
 * Exercises CommandRegistry on a small table built here. add_command writes a row with its
 * category and description, plus name-table entries for the name and its upper-cased aliases.
 * add_factory binds a factory to a key. lookup trims, upper-cases and follows alias chains to a
 * row, while factory_for and start fall back to a factory bound to the text itself. The helper
 * builds a two-command table with one factory, registered under a lower-case key.
 */
#include "cad/command/command_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using namespace cad;

namespace {

// Only id is set; the other factory fields keep their defaults.
constexpr CommandFactory kLine{.id = "LINE"};
constexpr CommandFactory kFace3D{.id = "3DFACE"};

// The id of the factory the text starts, or nothing.
std::optional<std::string_view> factory_id(const CommandRegistry& registry, std::string_view text) {
  const CommandFactory* factory = registry.factory_for(text);
  if (!factory) return std::nullopt;
  return factory->id;
}

CommandRegistry small_registry() {
  CommandRegistry registry;
  registry.add_command("LINE", {"L", "ln"}, CommandCategory::Draw, "draw lines");
  registry.add_command("ZOOM", {"Z"}, CommandCategory::View, "zoom");
  // Bound under the lower-case key "line", yet l still reaches it through LINE, so the factory key
  // is case-folded.
  registry.add_factory("line", kLine);
  return registry;
}

}  // namespace

TEST(CommandRegistry, AddCommandFillsEveryTable) {
  const CommandRegistry registry = small_registry();
  EXPECT_EQ(registry.lookup("ln"), "LINE") << "aliases are keyed upper-case";
  EXPECT_EQ(registry.category_of("LINE"), CommandCategory::Draw);
  EXPECT_EQ(registry.description_of("LINE"), "draw lines");
  // Rows are not case-folded: category_of matches the name exactly as it was passed.
  EXPECT_FALSE(registry.category_of("line")) << "rows are keyed by the name as passed";
  ASSERT_EQ(registry.commands().size(), 2u);
  EXPECT_EQ(registry.commands()[1].name, "ZOOM");
  // Aliases come back upper-cased, ln as LN.
  EXPECT_EQ(registry.aliases_of("LINE"), (std::vector<std::string>{"L", "LN"}));
}

TEST(CommandRegistry, LookupTrimsAndUpperCases) {
  const CommandRegistry registry = small_registry();
  for (const char* text : {"line", " LiNe\t", "l", "  L  "}) EXPECT_EQ(registry.lookup(text), "LINE") << text;
  // Internal spaces are not removed, and a longer word such as LINES is no match.
  for (const char* text : {"", "   ", "LINES", "LI NE"}) EXPECT_FALSE(registry.lookup(text)) << text;
}

TEST(CommandRegistry, LaterEntriesReplaceEarlierOnes) {
  CommandRegistry registry = small_registry();
  // A later command listing L takes that alias over.
  registry.add_command("CIRCLE", {"L"}, CommandCategory::Draw, "circles");
  EXPECT_EQ(registry.lookup("L"), "CIRCLE");
  registry.add_command("LINE", {}, CommandCategory::Modify, "lines again");
  // Re-adding LINE appends a third row rather than replacing the first, while its category and
  // description take the latest values.
  EXPECT_EQ(registry.commands().size(), 3u);
  EXPECT_EQ(registry.category_of("LINE"), CommandCategory::Modify);
  EXPECT_EQ(registry.description_of("LINE"), "lines again");
}

TEST(CommandRegistry, AliasChainsResolveAndLoopsEnd) {
  CommandRegistry registry = small_registry();
  registry.set_name_entry("ll", "L");
  EXPECT_EQ(registry.lookup("ll"), "LINE") << "an alias of an alias resolves through both";
  registry.set_name_entry("A", "B");
  registry.set_name_entry("B", "A");
  // A cycle ends the walk with nothing instead of looping.
  EXPECT_FALSE(registry.lookup("A"));
  registry.set_name_entry("DANGLING", "NOWHERE");
  // A key whose chain ends at no row resolves to nothing.
  EXPECT_FALSE(registry.lookup("DANGLING"));
}

TEST(CommandRegistry, ChainsEndAfterElevenKeys) {
  // K1 → K2 → … → Kn → LINE: n aliases and the name make n + 1 keys.
  const auto registry_with_chain = [](int aliases) {
    CommandRegistry registry = small_registry();
    for (int i = 1; i <= aliases; ++i)
      registry.set_name_entry("K" + std::to_string(i), i == aliases ? "LINE" : "K" + std::to_string(i + 1));
    return registry;
  };
  // Ten aliases plus LINE make eleven keys, which still resolve; eleven aliases make twelve keys
  // and fail.
  EXPECT_EQ(registry_with_chain(10).lookup("K1"), "LINE");
  EXPECT_FALSE(registry_with_chain(11).lookup("K1"));
}

TEST(CommandRegistry, FactoryLookupFallsBackToTheTextItself) {
  CommandRegistry registry = small_registry();
  registry.add_factory("3dface", kFace3D);
  // 3DFACE has a factory but no name entry, so lookup fails, while factory_for, after trimming and
  // upper-casing, finds the factory under the text itself.
  EXPECT_FALSE(registry.lookup("3dface"));
  EXPECT_EQ(factory_id(registry, " 3dface "), "3DFACE");
  EXPECT_EQ(factory_id(registry, "l"), "LINE");
  // Z resolves to ZOOM, which has no factory, so nothing starts.
  EXPECT_FALSE(registry.factory_for("Z"));
  // A bound alias keeps its own factory once its name-table entry is gone.
  registry.add_factory("LN", kLine);
  ASSERT_TRUE(registry.remove_name_entry("ln"));
  EXPECT_FALSE(registry.lookup("LN"));
  EXPECT_EQ(factory_id(registry, "ln"), "LINE");
  // The second removal returns false because the entry is already gone.
  EXPECT_FALSE(registry.remove_name_entry("ln")) << "already removed";
}

TEST(CommandRegistry, StartTellsFactoryUiOnlyAndUnknownApart) {
  const CommandRegistry registry = small_registry();
  EXPECT_EQ(registry.start("L").kind, CommandStart::Kind::Factory);
  ASSERT_NE(registry.start("L").factory, nullptr);
  EXPECT_EQ(registry.start("L").factory->id, "LINE");
  // Z names a row without a factory, so start reports UiOnly with a null factory; FOO names
  // nothing and is Unknown.
  EXPECT_EQ(registry.start("z").kind, CommandStart::Kind::UiOnly);
  EXPECT_FALSE(registry.start("z").factory);
  EXPECT_EQ(registry.start("FOO").kind, CommandStart::Kind::Unknown);
}

TEST(CommandRegistry, CategoryNames) {
  const std::pair<CommandCategory, const char*> cases[] = {
      {CommandCategory::Draw, "Draw"},           {CommandCategory::Modify, "Modify"},
      {CommandCategory::View, "View"},           {CommandCategory::Layer, "Layer"},
      {CommandCategory::File, "File"},           {CommandCategory::Settings, "Settings"},
      {CommandCategory::Dimension, "Dimension"}, {CommandCategory::Block, "Block"},
      {CommandCategory::Database, "Database"},
  };
  for (const auto& [category, name] : cases) EXPECT_EQ(command_category_name(category), name);
  // Pins Database's numeric value, so inserting or reordering categories before it fails here.
  EXPECT_EQ(static_cast<int>(CommandCategory::Database), 8);
}
