// The engine's alias operations and its command table as the page reads it:
// the alias rules live with the registry in the command library; here their
// answers become the page's JSON.
#include "cad/command/command_aliases.h"
#include "cad/command/command_registry.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

namespace cad {

std::string Engine::alias_add(const std::string& alias, const std::string& command) {
  const AliasAddOutcome outcome = add_alias(registry_, alias, command);
  if (outcome.error) return error_answer(*outcome.error);
  return json_text(Json{{"status", "ok"}, {"alias", outcome.entry.alias}, {"command", outcome.entry.command}});
}

std::string Engine::alias_remove(const std::string& alias) {
  if (const auto error = remove_alias(registry_, alias)) return error_answer(*error);
  return ok_answer();
}

std::string Engine::alias_list() const {
  Json aliases = Json::array();
  for (const AliasEntry& entry : list_aliases(registry_))
    aliases.push_back(Json{{"alias", entry.alias}, {"command", entry.command}});
  return json_text(Json{{"status", "ok"}, {"aliases", std::move(aliases)}});
}

std::string Engine::command_table() const {
  Json commands = Json::array();
  for (const CommandSpec& row : registry_.commands()) {
    Json aliases = Json::array();
    // The name table as it stands, so user aliases show and removed ones go.
    for (const std::string& alias : registry_.aliases_of(row.name)) aliases.push_back(alias);
    commands.push_back(Json{{"name", row.name},
                            {"aliases", std::move(aliases)},
                            {"category", std::string(command_category_name(row.category))},
                            {"description", row.description},
                            {"page", registry_.start(row.name).kind == CommandStart::Kind::UiOnly}});
  }
  return json_text(Json{{"status", "ok"}, {"commands", std::move(commands)}});
}

std::string Engine::alias_import_pgp(std::string_view text) {
  const PgpImportCounts counts = import_pgp(registry_, text);
  return json_text(Json{{"status", "ok"}, {"imported", counts.imported}, {"skipped", counts.skipped}});
}

std::string Engine::alias_export_pgp() const { return export_pgp(registry_); }

}  // namespace cad
