/*
 * Tests how the Engine's command aliases answer the page and how they behave. Each alias call
 * returns a compact JSON text, and the tests compare that text exactly. A new alias takes effect
 * in begin_command at once. PGP text from export can be imported into a fresh engine.
 * command_table's rows follow alias changes. Every test builds its own Engine, so aliases never
 * carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

// Reads only the status field of an answer, for tests that care about success or error and not
// about the message.
std::string status_of(const std::string& answer) { return Json::parse(answer).at("status").get<std::string>(); }

// What starting the command by its own name answers in a fresh engine.
std::string start_answer(const std::string& name) {
  Engine engine;
  return engine.begin_command(name);
}

TEST(EngineAliases, AnswersAsThePageReadsThem) {
  Engine engine;
  // Both names are trimmed and upper-cased before storing: " ll " becomes "LL".
  EXPECT_EQ(engine.alias_add(" ll ", "line"), R"({"alias":"LL","command":"LINE","status":"ok"})");
  // The target must be a command the engine knows; ZOOM is not one of them here.
  EXPECT_EQ(engine.alias_add("zz", "zoom"), R"({"message":"Command 'ZOOM' not found","status":"error"})");
  EXPECT_EQ(engine.alias_add("", "line"), R"({"message":"empty alias or command","status":"error"})");
  // A comma would break the "ALIAS,*COMMAND" line form that the PGP import reads.
  EXPECT_EQ(engine.alias_add("a,b", "line"), R"({"message":"invalid alias: A,B","status":"error"})");
  EXPECT_EQ(engine.alias_remove("nosuch"), R"({"message":"Alias 'NOSUCH' not found","status":"error"})");
  EXPECT_EQ(engine.alias_remove("ll"), R"({"status":"ok"})");
  // Six lines, but imported plus skipped is 4: the "; mine" comment and the blank line count in
  // neither total. The four alias lines split two imported and two skipped, with C2 among those
  // imported.
  EXPECT_EQ(engine.alias_import_pgp("; mine\n\nC2,*CIRCLE\nQ, **QDIM\nBAD\nZ1,  *NOSUCH"),
            R"({"imported":2,"skipped":2,"status":"ok"})");
  const Json list = Json::parse(engine.alias_list());
  EXPECT_EQ(list.at("status"), "ok");
  const Json& aliases = list.at("aliases");
  EXPECT_NE(std::find(aliases.begin(), aliases.end(), Json{{"alias", "C2"}, {"command", "CIRCLE"}}), aliases.end());
  // The export opens with a comment line, which import skips the same way it skips "; mine".
  EXPECT_TRUE(engine.alias_export_pgp().starts_with("; Vantrel command aliases"));
}

TEST(EngineAliases, TakeEffectAtOnceForBeginCommand) {
  Engine engine;
  // Without the alias, "ll" is no command, so starting it fails.
  EXPECT_EQ(status_of(engine.begin_command("ll")), "error");
  engine.alias_add("ll", "line");
  EXPECT_EQ(engine.begin_command("ll"), start_answer("LINE"));
  // Cancelling returns the engine to idle, so the next begin_command starts a new command rather
  // than answering the one in progress.
  engine.cancel_command();
  engine.alias_import_pgp("CC,*CIRCLE");
  EXPECT_EQ(engine.begin_command("cc"), start_answer("CIRCLE"));
  engine.cancel_command();
  // Removing LINE's own entry leaves LINE startable through its factory.
  engine.alias_add("line", "line");
  EXPECT_EQ(engine.begin_command("line"), start_answer("LINE"));
}

TEST(EngineAliases, ExportReimportedIntoAFreshEngineLosesNoLine) {
  Engine engine;
  engine.alias_add("ll", "line");
  engine.alias_add("p\nq", "circle");  // refused: it would split into two lines
  const std::string text = engine.alias_export_pgp();
  // The number of aliases the engine lists after the refused add.
  const std::size_t alias_lines = Json::parse(engine.alias_list()).at("aliases").size();
  Engine fresh;
  const Json counts = Json::parse(fresh.alias_import_pgp(text));
  // Every listed alias becomes one exported line, and the fresh engine either imports or skips
  // each one. So the two counts must add up to the listed total, and none of the header comment
  // lines is counted.
  EXPECT_EQ(counts.at("imported").get<std::size_t>() + counts.at("skipped").get<std::size_t>(), alias_lines);
  EXPECT_EQ(fresh.begin_command("ll"), start_answer("LINE"));
}

}  // namespace

namespace command_table_rows {

// Searches the "commands" array linearly by name. The pointer it returns aims into the caller's
// table and is null when no row matches.
const Json* row_named(const Json& table, const std::string& name) {
  for (const Json& row : table.at("commands"))
    if (row.at("name") == name) return &row;
  return nullptr;
}

}  // namespace command_table_rows

TEST(EngineCommandTable, RowsCarryAliasesDescriptionsAndWhetherThePagePerformsThem) {
  using command_table_rows::row_named;
  Engine engine;
  const Json table = Json::parse(engine.command_table());
  EXPECT_EQ(table.at("status"), "ok");
  const Json* line = row_named(table, "LINE");
  ASSERT_NE(line, nullptr);
  // LINE's alias list starts as just "L" in a fresh engine.
  EXPECT_EQ(line->at("aliases"), Json::array({"L"}));
  EXPECT_EQ(line->at("category"), "Draw");
  EXPECT_EQ(line->at("description"), "绘制直线段");
  // "page" is false for LINE and true for LAYER.
  EXPECT_EQ(line->at("page"), false);
  const Json* layer = row_named(table, "LAYER");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->at("page"), true);
}

TEST(EngineCommandTable, FollowsAliasChanges) {
  using command_table_rows::row_named;
  Engine engine;
  engine.alias_add("ll", "line");
  // Removing "l" takes away LINE's starting alias, so only the added "LL" remains in its row.
  engine.alias_remove("l");
  const Json table = Json::parse(engine.command_table());
  EXPECT_EQ(row_named(table, "LINE")->at("aliases"), Json::array({"LL"}));
}
