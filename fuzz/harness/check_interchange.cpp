// Interchange JSON: an import into a cleared engine; when it imports, the
// export of the new entities imported again with offset 0 must give the same
// stored fields, the entities' own ids aside.
#include "engine_answers.h"
#include "fuzz_checks.h"

namespace cad::fuzz {
namespace {

// The ids an import answered, checked against its count.
Json imported_ids(std::string_view call, const Json& answer) {
  const auto ids = answer.find("ids");
  require(ids != answer.end() && ids->is_array() && answer.value("count", std::size_t{0}) == ids->size(), call,
          "count and ids disagree: " + answer.dump());
  return *ids;
}

// The exported entities with each one's own id taken out.
Json without_own_ids(const std::string& exported) {
  Json entities = Json::parse(exported, nullptr, false);
  require(entities.is_array(), "export_entities_json", "the export is not a JSON array");
  for (Json& entity : entities) {
    require(entity.is_object() && entity.size() == 1, "export_entities_json", "an entity is not a one-key object");
    Json& fields = entity.begin().value();
    require(fields.contains("props") && fields["props"].contains("id"), "export_entities_json", "an entity without props.id");
    fields["props"].erase("id");
  }
  return entities;
}

}  // namespace

void check_interchange(Input input) {
  static Engine engine;
  engine.clear();
  const Json first = answer_object("import_entities_json", engine.import_entities_json(as_text(input), 2.5, -1.25));
  if (answered_ok("import_entities_json", first)) {
    const Json ids = imported_ids("import_entities_json", first);
    const std::string exported = engine.export_entities_json(ids.dump());
    const Json again = answer_object("import of the export", engine.import_entities_json(exported, 0, 0));
    require(answered_ok("import of the export", again), "the export does not import", again.dump());
    const Json ids_again = imported_ids("import of the export", again);
    require(ids_again.size() == ids.size(), "the export does not import every entity");
    const Json before = without_own_ids(exported);
    const Json after = without_own_ids(engine.export_entities_json(ids_again.dump()));
    if (before != after) {
      // The first differing entity says more than two whole arrays.
      for (std::size_t i = 0; i < before.size(); ++i)
        if (i >= after.size() || before[i] != after[i])
          check_failed("the export imported again changes stored fields",
                       before[i].dump() + "\nbecame\n" + (i < after.size() ? after[i].dump() : "nothing"));
    }
  }
  require_engine_answers(engine);
}

}  // namespace cad::fuzz
