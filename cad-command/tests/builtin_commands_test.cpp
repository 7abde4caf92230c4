#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cad/command/command_registry.h"

using namespace cad;

namespace {

const CommandRegistry& registry() {
  static const CommandRegistry kRegistry = build_command_registry();
  return kRegistry;
}

}  // namespace

TEST(BuiltinCommands, NamesAndAliasesResolve) {
  struct Case {
    const char* typed;
    std::optional<std::string> name;
  };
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
    std::optional<CommandFactory> factory;
  };
  const Case cases[] = {
      {"3dface", CommandFactory::Face3D},
      {"3DMESH", CommandFactory::Mesh3D},
      {"dimoverride", CommandFactory::DimOverride},
      {"U", CommandFactory::Undo},
      {"DLI", CommandFactory::DimLinear},
      {"T", CommandFactory::MText},
      {"DRAWORDER", CommandFactory::DrawOrder},
      {"draworderback", CommandFactory::DrawOrder},
      {"pe", CommandFactory::PEdit},
      {"MLINE", CommandFactory::Multiline},
      {"LEADER", CommandFactory::MLeader},
      {"MLEADER", CommandFactory::MLeader},
      {"XREFLIST", CommandFactory::Xref},
      {"XR", CommandFactory::Xref},
      {"XREFDETACH", CommandFactory::XrefDetach},
      {"XREFUNLOAD", CommandFactory::XrefUnload},
      {"XREFRELOAD", CommandFactory::XrefReload},
      {"-LA", CommandFactory::LayerCommandLine},
      {"ZOOM", std::nullopt},
      {"3DO", std::nullopt},
      {"nosuch", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(registry().factory_for(c.typed), c.factory) << c.typed;
  EXPECT_FALSE(registry().contains("ZOOM"));
  for (const char* typed : {"U", "DLI", "T", "DRAWORDER"}) EXPECT_TRUE(registry().contains(typed)) << typed;
}

TEST(BuiltinCommands, EveryRowNameAndAliasResolvesToItsCommand) {
  const auto& rows = registry().commands();
  ASSERT_EQ(rows.size(), 137u);
  EXPECT_EQ(rows.front().name, "LINE");
  EXPECT_EQ(rows.back().name, "MLINE");
  std::map<std::string, std::set<std::string>> claims;  // alias → commands listing it
  for (const CommandSpec& row : rows) {
    const std::string expected = row.name == "MLINE" ? "MULTILINE" : row.name;
    EXPECT_EQ(registry().lookup(row.name), expected) << row.name;
    for (const std::string& alias : row.aliases) {
      claims[alias].insert(row.name);
      EXPECT_EQ(registry().lookup(alias), alias == "PE" ? "PEDIT" : row.name) << alias;
    }
  }
  for (const auto& [alias, commands] : claims) {
    if (alias == "PE") continue;
    EXPECT_EQ(commands.size(), 1u) << alias << " is claimed by more than one command";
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
    const CommandStart start = registry().start(row.name);
    if (start.kind == CommandStart::Kind::UiOnly) found.insert(row.name);
    EXPECT_NE(start.kind, CommandStart::Kind::Unknown) << row.name;
    for (const std::string& alias : row.aliases)
      EXPECT_EQ(registry().start(alias).kind, registry().start(alias == "PE" ? "PEDIT" : row.name).kind) << alias;
  }
  EXPECT_EQ(found, ui_only);
}

TEST(BuiltinCommands, CategoriesAndDescriptions) {
  struct Case {
    const char* name;
    CommandCategory category;
    const char* description;
  };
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
  EXPECT_FALSE(registry().category_of("DTEXT")) << "DTEXT is typed, never offered";
  EXPECT_FALSE(registry().category_of("3DFACE"));
}

TEST(BuiltinCommands, RemovedAliasEntriesFallBackToTheirOwnFactories) {
  CommandRegistry edited = build_command_registry();
  ASSERT_TRUE(edited.remove_name_entry("U"));
  EXPECT_EQ(edited.factory_for("U"), CommandFactory::Undo);
  ASSERT_TRUE(edited.remove_name_entry("XR"));
  EXPECT_EQ(edited.start("XR").kind, CommandStart::Kind::Unknown);
  // A user alias onto another alias, and over a command's own name.
  edited.set_name_entry("LL", "L");
  EXPECT_EQ(edited.factory_for("ll"), CommandFactory::Line);
  edited.set_name_entry("LINE", "CIRCLE");
  EXPECT_EQ(edited.factory_for("LINE"), CommandFactory::Circle);
}

TEST(BuiltinCommands, AliasesOfListEveryKeyMappingToTheName) {
  EXPECT_EQ(registry().aliases_of("DRAWORDER"), (std::vector<std::string>{"DRAWORDERBACK", "DRAWORDERFRONT"}));
  EXPECT_EQ(registry().aliases_of("MULTILINE"), (std::vector<std::string>{"ML", "MLINE"}));
  EXPECT_EQ(registry().aliases_of("POLYLINE"), (std::vector<std::string>{"PL"}));
  EXPECT_EQ(registry().aliases_of("UNDO"), (std::vector<std::string>{"U"}));
}
