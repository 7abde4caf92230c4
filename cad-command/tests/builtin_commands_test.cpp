/*
 * Checks the built-in command table from build_command_registry through its public queries. lookup
 * resolves typed names and aliases to a command name. factory_for and contains answer which text
 * starts a command object. own_factory gives the traits bound to one key, and start tells
 * factories apart from UI-only rows. Most tests read one shared registry built on first use; the
 * edit test builds its own copy, so its removals cannot reach the others. Expected values are
 * pinned case by case, so any change to a built-in row, alias or factory shows up here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cad/command/command_factory.h"
#include "cad/command/command_registry.h"

using namespace cad;

namespace builtin_commands_test {

// Built once on the first call and kept const, so every test that only reads sees the same table
// and building is not repeated per test.
const CommandRegistry& registry() {
  static const CommandRegistry kRegistry = build_command_registry();
  return kRegistry;
}

// Which factory the text starts, by the factory's id.
std::optional<std::string> factory_id(const CommandRegistry& r, std::string_view text) {
  const CommandFactory* factory = r.factory_for(text);
  if (!factory) return std::nullopt;
  // Copied into a std::string so the result compares directly with the string literals in the case
  // tables.
  return std::string(factory->id);
}

TEST(BuiltinCommands, NamesAndAliasesResolve) {
  struct Case {
    const char* typed;
    std::optional<std::string> name;
  };
  // lookup trims and upper-cases before resolving, so "  pe " and "MLINE" match as typed. 3DFACE
  // and DIMOVERRIDE expect nothing because they have factories but no name entry, as the next test
  // shows.
  const Case cases[] = {
      {"  pe ", "PEDIT"},  // POLYLINE and PEDIT both list PE; the later row wins
      {"pl", "POLYLINE"},
      {"mline", "MULTILINE"},
      {"MLINE", "MULTILINE"},
      {"dtext", "TEXT"},
      {"t", "MTEXT"},
      {"mt", "MTEXT"},
      {"3do", "3DORBIT"},
      {"vp", "VPOINT"},
      {"lts", "LTSCALE"},
      {"dli", "DIMLINEAR"},
      {"u", "UNDO"},
      {"?", "HELP"},
      {"-la", "-LAYER"},
      {"la", "LAYER"},
      {"z", "ZOOM"},
      {"xr", "XREF"},
      {"xa", "XREFATTACH"},
      {"draworderfront", "DRAWORDER"},
      {"DRAWORDERBACK", "DRAWORDER"},
      {"3dface", std::nullopt},
      {"dimoverride", std::nullopt},
      {"foo", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(registry().lookup(c.typed), c.name) << c.typed;
}

TEST(BuiltinCommands, FactoriesStartCommands) {
  struct Case {
    const char* typed;
    std::optional<std::string> factory;
  };
  // factory_for follows the name table first and then a factory bound to the text itself. LEADER
  // lands on the MLEADER factory and XREFLIST on XREF. ZOOM and the 3DORBIT alias 3DO resolve to
  // names without a factory, so they give nothing.
  const Case cases[] = {
      {"3dface", "3DFACE"},
      {"3DMESH", "3DMESH"},
      {"dimoverride", "DIMOVERRIDE"},
      {"U", "UNDO"},
      {"DLI", "DIMLINEAR"},
      {"T", "MTEXT"},
      {"DRAWORDER", "DRAWORDER"},
      {"draworderback", "DRAWORDER"},
      {"pe", "PEDIT"},
      {"MLINE", "MULTILINE"},
      {"LEADER", "MLEADER"},
      {"MLEADER", "MLEADER"},
      {"XREFLIST", "XREF"},
      {"XR", "XREF"},
      {"XREFDETACH", "XREFDETACH"},
      {"XREFUNLOAD", "XREFUNLOAD"},
      {"XREFRELOAD", "XREFRELOAD"},
      {"-LA", "-LAYER"},
      {"ZOOM", std::nullopt},
      {"3DO", std::nullopt},
      {"nosuch", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(factory_id(registry(), c.typed), c.factory) << c.typed;
  // contains answers by factories, not names: ZOOM is a row in the table yet reports false, while
  // U, DLI, T and DRAWORDER count because they reach a factory.
  EXPECT_FALSE(registry().contains("ZOOM"));
  for (const char* typed : {"U", "DLI", "T", "DRAWORDER"}) EXPECT_TRUE(registry().contains(typed)) << typed;
}

TEST(BuiltinCommands, TraitsBelongToTheCommandsThatHaveThem) {
  // The names whose start offers the current selection, the one command that
  // chains on a click and the two a script draws at once.
  const std::set<std::string> preselection = {
      "MOVE",  "COPY",   "LIST",   "AREA",   "SCALE",   "ERASE",   "ARRAY",   "PEDIT",    "BREAK",     "ALIGN",
      "XCLIP", "ROTATE", "MIRROR", "OFFSET", "EXPLODE", "STRETCH", "DIMEDIT", "OVERKILL", "DRAWORDER", "HATCHEDIT"};
  std::set<std::string> with_preselection, chaining, drawn_at_once;
  // Walks every name-table key, command names and aliases alike, and reads only the factory bound
  // to that exact key. A factory reachable only by its own text, such as 3DFACE, is never visited
  // here.
  for (const auto& [key, target] : registry().name_entries()) {
    (void)target;
    const CommandFactory* own = registry().own_factory(key);
    if (!own) continue;
    if (own->takes_preselection) with_preselection.insert(key);
    if (own->chains) chaining.insert(key);
    if (own->draw_from_numbers) drawn_at_once.insert(key);
  }
  EXPECT_EQ(with_preselection, preselection);
  EXPECT_EQ(chaining, (std::set<std::string>{"LINE"}));
  EXPECT_EQ(drawn_at_once, (std::set<std::string>{"CIRCLE", "LINE"}));
  // Aliases are not names of their own: they bring no traits.
  for (const char* alias : {"E", "M", "L", "C"}) EXPECT_EQ(registry().own_factory(alias), nullptr) << alias;
  // own_factory folds case too: the lower-case key finds the same factory object that DRAWORDER
  // starts.
  EXPECT_EQ(registry().own_factory("draworder"), registry().factory_for("DRAWORDER"));
}

TEST(BuiltinCommands, BuiltCommandsStartInTheirInitialState) {
  // Each listed name must build a live command whose reported name equals the row name and whose
  // status is Active before any input.
  for (const char* name : {"LINE", "CIRCLE", "ARC", "POINT", "POLYLINE", "RECTANGLE", "POLYGON", "ELLIPSE", "SPLINE",
                           "XLINE", "RAY", "DONUT", "WIPEOUT", "REVISIONCLOUD", "SOLID", "DIVIDE", "MEASURE",
                           "MULTILINE", "3DFACE", "3DMESH", "HATCH", "BOUNDARY", "REGION"}) {
    const auto command = make_command(*registry().factory_for(name));
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->command_name(), name);
    EXPECT_EQ(command->command_status(), CommandStatus::Active) << name;
  }
  // UNDO has a factory, yet make_command returns null for it, so a null result from make_command
  // is a normal answer.
  EXPECT_EQ(make_command(*registry().factory_for("UNDO")), nullptr) << "no object for it in this engine yet";
}

TEST(BuiltinCommands, EveryRowNameAndAliasResolvesToItsCommand) {
  const auto& rows = registry().commands();
  // The row count and the first and last rows are pinned, so adding or reordering built-in rows
  // means updating these values.
  ASSERT_EQ(rows.size(), 137u);
  EXPECT_EQ(rows.front().name, "LINE");
  EXPECT_EQ(rows.back().name, "MLINE");
  std::map<std::string, std::set<std::string>> claims;  // alias → commands listing it
  for (const CommandSpec& row : rows) {
    // The MLINE row's own name entry points at MULTILINE, so looking up that row name gives
    // MULTILINE rather than MLINE.
    const std::string expected = row.name == "MLINE" ? "MULTILINE" : row.name;
    EXPECT_EQ(registry().lookup(row.name), expected) << row.name;
    for (const std::string& alias : row.aliases) {
      // Records every row that lists each alias, so a shared alias is visible after the loop. PE
      // ends up claimed by POLYLINE and PEDIT, and PEDIT, listed later, wins the lookup.
      claims[alias].insert(row.name);
      EXPECT_EQ(registry().lookup(alias), alias == "PE" ? "PEDIT" : row.name) << alias;
    }
  }
  for (const auto& [alias, commands] : claims) {
    if (alias == "PE") continue;
    EXPECT_EQ(commands.size(), 1u) << alias << " is claimed by more than one command";
    // category_of only knows rows, so a value here would mean an alias shadows a command name.
    EXPECT_FALSE(registry().category_of(alias)) << alias << " is also a command name";
  }
  EXPECT_EQ(claims["PE"], (std::set<std::string>{"POLYLINE", "PEDIT"}));
}

TEST(BuiltinCommands, UiOnlyCommandsAreExactlyTheRowsWithoutAFactory) {
  const std::set<std::string> ui_only = {
      "3DORBIT",   "LAYER",     "LAYISO",  "LAYUNISO",   "LAYON",    "LAYOFF", "LAYFREEZE", "LAYTHAW",
      "LAYLOCK",   "LAYUNLOCK", "LAYMCUR", "MSPACE",     "PSPACE",   "ZOOM",   "PAN",       "REGEN",
      "REDRAW",    "VIEW",      "NEW",     "OPEN",       "SAVE",     "SAVEAS", "EXPORT",    "IMPORT",
      "PLOT",      "CLOSE",     "UNITS",   "LIMITS",     "LINETYPE", "COLOR",  "LWEIGHT",   "DIMSTYLE",
      "TEXTSTYLE", "SNAP",      "GRID",    "ORTHO",      "POLAR",    "OSNAP",  "OPTIONS",   "GETVAR",
      "SETVAR",    "WBLOCK",    "SELECT",  "PROPERTIES", "DIST",     "ID",     "HELP"};
  std::set<std::string> found;
  for (const CommandSpec& row : registry().commands()) {
    // No row may come back Unknown: each one must either have a factory or be UI-only.
    const CommandStart start = registry().start(row.name);
    if (start.kind == CommandStart::Kind::UiOnly) found.insert(row.name);
    EXPECT_NE(start.kind, CommandStart::Kind::Unknown) << row.name;
    // Each alias must start the same way as the row that owns it, with PE following PEDIT.
    for (const std::string& alias : row.aliases)
      EXPECT_EQ(registry().start(alias).kind, registry().start(alias == "PE" ? "PEDIT" : row.name).kind) << alias;
  }
  // The UI-only set is compared whole, so a new row without a factory has to be added to the list
  // above.
  EXPECT_EQ(found, ui_only);
}

TEST(BuiltinCommands, CategoriesAndDescriptions) {
  struct Case {
    const char* name;
    CommandCategory category;
    const char* description;
  };
  // Descriptions are compared as exact strings, punctuation and spacing included.
  const Case cases[] = {
      {"LINE", CommandCategory::Draw, "绘制直线段"},
      {"GROUP", CommandCategory::Modify, "对象编组"},
      {"3DORBIT", CommandCategory::View, "3D 动态观察（当前 Canvas 为 2D，未启用）"},
      {"-LAYER", CommandCategory::Layer, "图层命令行"},
      {"UNDO", CommandCategory::File, "撤销"},
      {"LTSCALE", CommandCategory::Settings, "设置全局线型比例因子"},
      {"DIMSTYLE", CommandCategory::Dimension, "标注样式管理"},
      {"XCLIP", CommandCategory::Block, "剪裁外部参照或块参照"},
      {"PURGE", CommandCategory::Database, "清理未使用的命名对象"},
      {"LENGTHEN", CommandCategory::Modify, "拉长/缩短对象"},
      {"MLINE", CommandCategory::Draw, "绘制多线（同 MULTILINE）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(registry().category_of(c.name), c.category) << c.name;
    EXPECT_EQ(registry().description_of(c.name), c.description) << c.name;
  }
  // DTEXT is an alias of TEXT and 3DFACE only a factory; neither has a row, so neither carries a
  // category.
  EXPECT_FALSE(registry().category_of("DTEXT")) << "DTEXT is typed, never offered";
  EXPECT_FALSE(registry().category_of("3DFACE"));
}

TEST(BuiltinCommands, RemovedAliasEntriesFallBackToTheirOwnFactories) {
  CommandRegistry edited = build_command_registry();
  // Removing the U entry does not stop U: its own factory is still bound to the text U, and
  // factory_for falls back to it.
  ASSERT_TRUE(edited.remove_name_entry("U"));
  EXPECT_EQ(factory_id(edited, "U"), "UNDO");
  ASSERT_TRUE(edited.remove_name_entry("XR"));
  // XR has no factory of its own, so once its entry is gone start reports Unknown.
  EXPECT_EQ(edited.start("XR").kind, CommandStart::Kind::Unknown);
  // A user alias onto another alias, and over a command's own name.
  edited.set_name_entry("LL", "L");
  // LL leads to L, which leads to LINE. The chain is followed when the factory is looked up, and
  // ll is case-folded first.
  EXPECT_EQ(factory_id(edited, "ll"), "LINE");
  edited.set_name_entry("LINE", "CIRCLE");
  // The name entry beats the factory bound under LINE itself, so typed LINE now starts CIRCLE.
  EXPECT_EQ(factory_id(edited, "LINE"), "CIRCLE");
}

TEST(BuiltinCommands, AliasesOfListEveryKeyMappingToTheName) {
  // aliases_of lists every name-table key that resolves to the name, leaving out the name itself;
  // the expected lists are in byte order.
  EXPECT_EQ(registry().aliases_of("DRAWORDER"), (std::vector<std::string>{"DRAWORDERBACK", "DRAWORDERFRONT"}));
  EXPECT_EQ(registry().aliases_of("MULTILINE"), (std::vector<std::string>{"ML", "MLINE"}));
  EXPECT_EQ(registry().aliases_of("POLYLINE"), (std::vector<std::string>{"PL"}));
  EXPECT_EQ(registry().aliases_of("UNDO"), (std::vector<std::string>{"U"}));
}

}  // namespace builtin_commands_test
