/*
 * Exercises the alias helpers that edit a CommandRegistry's name table. add_alias and remove_alias
 * normalise their arguments and either change one entry or return an error with the table
 * untouched. list_aliases reports entries whose alias differs from its target. import_pgp and
 * export_pgp move aliases to and from lines of the form alias,*command. Every test builds a fresh
 * built-in registry so no edit carries over, and the round-trip test checks that what export
 * writes reads back through import.
 */
#include "cad/command/command_aliases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <string_view>

using namespace cad;

namespace {

struct AddCase {
  std::string_view alias, command;
  // nullopt means the pair was stored. stored_alias and stored_command are the trimmed,
  // upper-cased forms that add_alias reports even when it refuses.
  std::optional<std::string_view> error;  // nothing: stored
  std::string_view stored_alias, stored_command;
};

TEST(AliasAdd, AnswersAsTabled) {
  // Trace: "  ll " and "line" become LL and LINE. A target may itself be an alias (U). A target
  // without a factory, ZOOM or NOSUCH, is refused as not found, and an empty side is refused
  // before any lookup.
  const AddCase cases[] = {
      {"  ll ", "line", std::nullopt, "LL", "LINE"},
      {"x2", "u", std::nullopt, "X2", "U"},
      {"cc", " circle\t", std::nullopt, "CC", "CIRCLE"},
      {"", "line", "empty alias or command", "", "LINE"},
      {"ll", "   ", "empty alias or command", "LL", ""},
      {"zz", "zoom", "Command 'ZOOM' not found", "ZZ", "ZOOM"},
      {"zz", "nosuch", "Command 'NOSUCH' not found", "ZZ", "NOSUCH"},
      // Aliases that would not read back as the same single alias line.
      {"a,b", "line", "invalid alias: A,B", "A,B", "LINE"},
      {";c", "line", "invalid alias: ;C", ";C", "LINE"},
      {"a\nb", "line", "invalid alias: A\nB", "A\nB", "LINE"},
      {"a\rb", "line", "invalid alias: A\rB", "A\rB", "LINE"},
      {"a\tb", "line", "invalid alias: A\tB", "A\tB", "LINE"},
      {"a\x7f", "line", "invalid alias: A\x7f", "A\x7f", "LINE"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + " -> " + std::string(c.command));
    CommandRegistry registry = build_command_registry();
    // A copy of the whole table is taken before the call, so a refusal can be shown to change
    // nothing at all.
    const auto before = registry.name_entries();
    const AliasAddOutcome outcome = add_alias(registry, c.alias, c.command);
    EXPECT_EQ(outcome.error, c.error ? std::optional<std::string>(*c.error) : std::nullopt);
    EXPECT_EQ(outcome.entry.alias, c.stored_alias);
    EXPECT_EQ(outcome.entry.command, c.stored_command);
    if (c.error) {
      EXPECT_EQ(registry.name_entries(), before);
    } else {
      // at throws if the alias key is missing, so a success that stored nothing fails loudly.
      EXPECT_EQ(registry.name_entries().at(std::string(c.stored_alias)), c.stored_command);
    }
  }
}

TEST(AliasAdd, TheNewAliasStartsItsCommand) {
  CommandRegistry registry = build_command_registry();
  ASSERT_FALSE(add_alias(registry, "ll", "line").error);
  ASSERT_NE(registry.factory_for("ll"), nullptr);
  // The new key resolves to the very same factory object that LINE starts.
  EXPECT_EQ(registry.factory_for("ll"), registry.factory_for("LINE"));
  EXPECT_EQ(registry.lookup("ll"), "LINE");
}

TEST(AliasAdd, ReplacesABuiltInAliasOrACommandName) {
  CommandRegistry registry = build_command_registry();
  // The command name LINE itself can be retargeted; add_alias accepts it as a key like any alias.
  ASSERT_FALSE(add_alias(registry, "line", "circle").error);
  EXPECT_EQ(registry.lookup("LINE"), "CIRCLE");
  ASSERT_FALSE(add_alias(registry, "c", "line").error);
  EXPECT_EQ(registry.lookup("C"), "CIRCLE");  // C → LINE → CIRCLE: the chain is followed at use
}

TEST(AliasAdd, SameNameRemovesItsEntryButTheFactoryStillStartsIt) {
  CommandRegistry registry = build_command_registry();
  // Mapping a name to itself is no error. The outcome reports LINE to LINE, but the entry is
  // dropped instead of stored, and the factory bound to LINE keeps starting it.
  const AliasAddOutcome outcome = add_alias(registry, "line", "line");
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.entry, (AliasEntry{"LINE", "LINE"}));
  EXPECT_FALSE(registry.name_entries().contains("LINE"));
  EXPECT_NE(registry.factory_for("line"), nullptr);
}

TEST(AliasRemove, RemovesAnyEntryAndRefusesAMissingOne) {
  CommandRegistry registry = build_command_registry();
  // remove_alias trims and case-folds, and returns nullopt on success and a message when the key
  // is absent, so a second removal of L fails.
  EXPECT_EQ(remove_alias(registry, " l "), std::nullopt);
  EXPECT_FALSE(registry.name_entries().contains("L"));
  EXPECT_EQ(remove_alias(registry, "l"), "Alias 'L' not found");
  EXPECT_EQ(remove_alias(registry, "nosuch"), "Alias 'NOSUCH' not found");
  ASSERT_FALSE(add_alias(registry, "ww", "line").error);
  EXPECT_EQ(remove_alias(registry, "ww"), std::nullopt);
  // A user alias has no factory of its own, so removing its entry leaves nothing to start.
  EXPECT_EQ(registry.factory_for("ww"), nullptr);
}

TEST(AliasList, HoldsBuiltInAndUserAliasesButNoCommandNames) {
  CommandRegistry registry = build_command_registry();
  ASSERT_FALSE(add_alias(registry, "ll", "line").error);
  const auto aliases = list_aliases(registry);
  auto has = [&](AliasEntry e) { return std::find(aliases.begin(), aliases.end(), e) != aliases.end(); };
  EXPECT_TRUE(has({"LL", "LINE"}));
  EXPECT_TRUE(has({"L", "LINE"}));
  EXPECT_TRUE(has({"U", "UNDO"}));
  EXPECT_FALSE(has({"LINE", "LINE"}));
  // Self-entries such as LINE to LINE are left out, so no listed alias equals its command.
  for (const AliasEntry& e : aliases) EXPECT_NE(e.alias, e.command);
}

struct ImportCase {
  std::string_view name;
  std::string_view text;
  std::size_t imported, skipped;
};

TEST(PgpImport, CountsAsTabled) {
  // First text traced: the comment and the blank line count in neither total. C2 and Q are
  // imported, since spaces and doubled stars before the command are tolerated. BAD has no comma
  // and NOSUCH has no command, giving 2 and 2. The six broken lines are: an empty alias, an empty
  // command, stars only, a bare comma, a ZOOM target without a factory, and a tab inside an alias.
  // Both K1 lines count as imported.
  const ImportCase cases[] = {
      {"the six lines", "; my aliases\n\nC2,*CIRCLE\nQ, **QDIM\nBAD\nZ1,  *NOSUCH", 2, 2},
      {"carriage returns", "C2,*CIRCLE\r\nQ, **QDIM\r\n", 2, 0},
      {"an empty text", "", 0, 0},
      {"blanks and comments only", "  \n   ; note\n;\n", 0, 0},
      {"broken lines", ",*LINE\nAA,\nAA,***\n,\nAA,  *ZOOM\nA\tB,*LINE", 0, 6},
      {"later lines win", "K1,*LINE\nK1,*CIRCLE", 2, 0},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRegistry registry = build_command_registry();
    const PgpImportCounts counts = import_pgp(registry, c.text);
    EXPECT_EQ(counts.imported, c.imported);
    EXPECT_EQ(counts.skipped, c.skipped);
  }
}

TEST(PgpImport, StoresTheAliasesAndKeepsTheOthers) {
  CommandRegistry registry = build_command_registry();
  import_pgp(registry, "C2,*CIRCLE\r\nQ, **qdim\nK1,*LINE\nK1,*CIRCLE\nL,*L");
  EXPECT_EQ(registry.lookup("C2"), "CIRCLE");
  // The command is upper-cased on import, so qdim is stored as QDIM.
  EXPECT_EQ(registry.name_entries().at("Q"), "QDIM");
  EXPECT_EQ(registry.lookup("K1"), "CIRCLE");
  EXPECT_FALSE(registry.name_entries().contains("L"));  // "L,*L" names itself: its entry goes
  EXPECT_EQ(registry.lookup("C"), "CIRCLE");
}

TEST(PgpExport, FreshRegistryStartsWithTheCommentsThenByteOrder) {
  const std::string text = export_pgp(build_command_registry());
  EXPECT_TRUE(text.starts_with("; Vantrel command aliases \u2014 PGP format ("));
  // Alias lines follow the header in byte order of the alias, so -LA comes before 3DO and 3DO
  // before ?. Each is written as the alias, a comma, two spaces, a star and the command.
  EXPECT_NE(text.find(")\n; Format: <alias>,  *<command>\n-LA,  *-LAYER\n3DO,  *3DORBIT\n?,  *HELP\n"),
            std::string::npos);
  // Lines are joined rather than terminated, so the text ends with the last alias and no newline.
  EXPECT_FALSE(text.ends_with("\n"));
  EXPECT_TRUE(text.ends_with("\nZ,  *ZOOM"));
}

TEST(PgpExport, ReimportedIntoAFreshRegistryLosesNoLine) {
  CommandRegistry registry = build_command_registry();
  // Refused aliases never reach the file; the ones that do read back alike.
  add_alias(registry, "a,b", "line");
  add_alias(registry, ";x", "line");
  add_alias(registry, "p\nq", "line");
  ASSERT_FALSE(add_alias(registry, "ll", "line").error);
  ASSERT_FALSE(add_alias(registry, "a b", "circle").error);
  ASSERT_FALSE(add_alias(registry, "*x", "circle").error);
  const std::string text = export_pgp(registry);
  const std::size_t alias_lines = list_aliases(registry).size();
  // Two header lines plus one line per alias, joined without a trailing newline, give exactly
  // alias_lines + 1 newlines; a stored alias holding a newline would push the count up.
  ASSERT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), alias_lines + 1);

  CommandRegistry fresh = build_command_registry();
  const PgpImportCounts counts = import_pgp(fresh, text);
  // Header comments count in neither total, so every alias line is either imported or skipped.
  EXPECT_EQ(counts.imported + counts.skipped, alias_lines);
  EXPECT_GT(counts.skipped, 0u);  // e.g. LA: LAYER has no factory
  EXPECT_EQ(fresh.lookup("LL"), "LINE");
  EXPECT_EQ(fresh.lookup("A B"), "CIRCLE");
  EXPECT_EQ(fresh.lookup("*X"), "CIRCLE");
  for (const AliasEntry& e : list_aliases(registry)) {
    // Only aliases whose target has a factory read back; import skips UI-only targets.
    if (registry.contains(e.command)) {
      EXPECT_EQ(fresh.name_entries().at(e.alias), e.command) << e.alias;
    }
  }
}

}  // namespace
