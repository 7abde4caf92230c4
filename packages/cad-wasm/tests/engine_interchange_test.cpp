// Copy and paste through the engine: export of named entities, import as
// one undo step with new ids, moved copies, refusals that change nothing,
// pasted entities finding their layer after the drawing was reloaded, and
// references between pasted entities following the copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <type_traits>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "cad/engine/interchange.h"
#include "cad/geom/transform.h"
#include "sample_entities.h"

using namespace cad;
namespace fs = std::filesystem;

namespace engine_interchange_test {

Json parse(const std::string& text) { return Json::parse(text); }

// Builds the JSON array of id strings that export_entities_json reads, keeping the given order and
// any repeats.
std::string ids_json(const std::vector<EntityId>& ids) {
  Json list = Json::array();
  for (const EntityId& id : ids) list.push_back(id.to_string());
  return json_text(list);
}

// Ids in document order; tests compare this against the import answer to show that copies are
// appended after whatever the drawing already held.
std::vector<EntityId> all_ids(const Engine& engine) {
  std::vector<EntityId> ids;
  for (const EntityRecord* e : engine.drawing().doc().ordered_entities()) ids.push_back(id_of(*e));
  return ids;
}

// Reads the "ids" array of an import answer; the copies come back in the order their sources were
// exported, which the tests match index by index.
std::vector<EntityId> answer_ids(const Json& answer) {
  std::vector<EntityId> ids;
  for (const Json& id : answer.at("ids")) ids.push_back(*Uuid::parse(id.get<std::string>()));
  return ids;
}

// Everything a drawing holds that a refused import must leave alone.
struct Snapshot {
  std::vector<EntityId> ids;
  std::string layers;
  // Compared so that a refused import which still raised the data version is caught, even if it
  // added nothing.
  std::uint64_t version;
  // A refusal that pushed or dropped an undo step would show up here.
  bool can_undo, can_redo;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const Engine& engine) {
  return {all_ids(engine), engine.layers_json(), engine.data_version(), engine.can_undo(), engine.can_redo()};
}

// The layer a record names, without its id.
Layer layer_without_id(const Document& doc, const EntityRecord& e) {
  // Entities whose layer id resolves to nothing, like the samples given an empty LayerId, compare
  // as "<no layer>" on both sides of a round trip.
  const Layer* layer = doc.layers().find_by_id(props(e).layer);
  if (!layer) return Layer{LayerId{}, "<no layer>"};
  Layer copy = *layer;
  // The id is cleared because an import gives the layer a new id or maps it by name, so only name
  // and properties are compared.
  copy.id = LayerId{};
  return copy;
}

// What an imported copy of `original` must hold: the same stored fields but
// its new id and layer id, references among the pasted entities renamed,
// and a dimension's display sizes at their defaults (they are not copied),
// drawn from its own geometry; a plain leader copied as a multileader.
EntityRecord expected_copy(EntityRecord original, const EntityRecord& copy,
                           const std::unordered_map<EntityId, EntityId>& renamed) {
  // The id and layer come from the copy, so the comparison below covers only the fields that must
  // carry over.
  props(original).id = id_of(copy);
  props(original).layer = props(copy).layer;
  // Only ids inside the pasted set are renamed; a reference to an entity left behind keeps its
  // original id.
  const auto follow = [&](std::vector<EntityId>& refs) {
    for (EntityId& ref : refs)
      if (renamed.count(ref)) ref = renamed.at(ref);
  };
  visit_entity(
      [&](auto& e) {
        using Kind = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<Kind, Hatch>) follow(e.boundary_refs);
        // A plain leader's own values have no place in the exchange form:
        // its copy is a multileader of the same line.
        if constexpr (std::is_same_v<Kind, MLeader>) e.plain.reset();
        if constexpr (std::is_same_v<Kind, DimensionEntity>) {
          if (e.association) follow(e.association->entity_refs);
          // A copy's display sizes come back at their defaults (2.5, 2.5 and scale 1.0), so the
          // expectation resets them too.
          e.text_height = 2.5;
          e.arrow_size = 2.5;
          e.scale = 1.0;
          // A copy is drawn from its own geometry, not from the block the
          // original was read with.
          e.block_fingerprint = 0;
        }
      },
      original);
  return original;
}

bool has_replaced_text(const EntityRecord& e) {
  // Searches the entity's exchange text for the replacement character's bytes; a match means some
  // text field could not travel unchanged.
  return json_text(interchange::entity_json(e)).find("\xEF\xBF\xBD") != std::string::npos;
}

// Exports every entity, clears, imports at (0, 0), and checks each copy
// against its original, layers compared by name and properties.
void expect_round_trip(Engine& engine, const std::string& what) {
  // Originals and their layers are captured before clear(), while the original layer ids still
  // resolve.
  std::vector<EntityRecord> originals;
  std::vector<Layer> layers;
  for (const EntityRecord* e : engine.drawing().doc().ordered_entities()) {
    originals.push_back(*e);
    layers.push_back(layer_without_id(engine.drawing().doc(), *e));
  }
  std::vector<EntityId> ids;
  for (const EntityRecord& e : originals) ids.push_back(id_of(e));
  // Export follows document order, so copies[i] below is the copy of originals[i].
  const std::string text = engine.export_entities_json(ids_json(ids));
  engine.clear();
  const Json answer = parse(engine.import_entities_json(text, 0, 0));
  ASSERT_EQ(answer.at("status"), "ok") << what << ": " << answer.dump();
  ASSERT_EQ(answer.at("count"), originals.size()) << what;
  const std::vector<EntityId> copies = answer_ids(answer);
  std::unordered_map<EntityId, EntityId> renamed;
  for (std::size_t i = 0; i < originals.size(); ++i) renamed.emplace(id_of(originals[i]), copies[i]);
  const Document& doc = engine.drawing().doc();
  // After clear() only the copies remain, so the document must hold exactly them, in export order.
  ASSERT_EQ(all_ids(engine), copies) << what << ": added in order";
  for (std::size_t i = 0; i < originals.size(); ++i) {
    const EntityRecord& copy = *doc.get_entity(copies[i]);
    EXPECT_NE(id_of(copy), id_of(originals[i]));
    // Texts read from 8-bit files hold bytes that are not UTF-8; JSON text
    // carries them as U+FFFD, so only those fields may differ.
    if (!has_replaced_text(copy))
      EXPECT_EQ(copy, expected_copy(originals[i], copy, renamed))
          << what << ", entity " << i << " (" << entity_kind_name(kind_of(copy)) << ")";
    EXPECT_EQ(layer_without_id(doc, copy), layers[i]) << what << ", entity " << i;
  }
  // The whole import, including any layers it made, must be a single undo step.
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u) << what << ": one undo removes them all";
}

std::string file_text(const fs::path& path) {
  // Read in binary so 8-bit texts in fixture files reach load_dxf byte for byte.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Adds straight to the document and returns the new entity's id.
EntityId add(Engine& engine, EntityRecord entity) { return engine.drawing().doc().add_entity(std::move(entity)); }

TEST(EngineInterchange, ExportsTheDocumentedLine) {
  Engine engine;
  Line line = make::line({0, 0, 0}, {10, 0, 0});
  // With an empty LayerId the expected text below does not depend on any generated layer id.
  line.props.layer = LayerId{};
  const EntityId id = add(engine, line);
  const std::string id_text = id.to_string();
  // The expected text fixes the key order and every default property the exchange form writes.
  EXPECT_EQ(engine.export_entities_json(R"([")" + id_text + R"("])"),
            R"([{"Line":{"props":{"id":")" + id_text +
                R"(","layer":"00000000-0000-0000-0000-000000000000","color":"ByLayer","linetype":"ByLayer",)"
                R"("lineweight":"ByLayer","visible":true,"locked":false,"xdata":{"apps":{}},"extension_dict":null,)"
                R"("linetype_scale":1.0,"material_name":null,"plot_style_name":"ByLayer","space":"Model"},)"
                R"("start":{"x":0.0,"y":0.0,"z":0.0},"end":{"x":10.0,"y":0.0,"z":0.0}}}])");
}

TEST(EngineInterchange, ExportFollowsTheIdsGiven) {
  Engine engine;
  const EntityId a = add(engine, make::point({1, 0, 0}));
  const EntityId b = add(engine, make::circle({0, 0, 0}, 2));
  // The order b, a, b shows that export follows the list given and repeats duplicates rather than
  // merging them.
  const Json twice = parse(engine.export_entities_json(ids_json({b, a, b})));
  ASSERT_EQ(twice.size(), 3u);
  EXPECT_TRUE(twice[0].contains("Circle"));
  EXPECT_TRUE(twice[1].contains("Point"));
  EXPECT_EQ(twice[2], twice[0]);
  // Any standard UUID form names the entity; texts that name nothing are left out.
  std::string upper = a.to_string();
  // The uppercase, braced spelling must still name entity a.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Of the three strings only the braced id names an existing entity, so exactly one record comes
  // out.
  EXPECT_EQ(parse(engine.export_entities_json(R"(["{)" + upper + R"(}","nope",")" + Uuid::random_v4().to_string() +
                                              R"("])"))
                .size(),
            1u);
  // Any input that is not an array of strings, including one bad element among good ids, yields
  // "[]" as a whole, never a partial export.
  for (const std::string& bad : std::vector<std::string>{"", "not json", "{}", R"("x")", "[1]", R"(["nope"])",
                                "[\"" + a.to_string() + "\",1]", "[null]"})
    EXPECT_EQ(engine.export_entities_json(bad), "[]") << bad;
}

TEST(EngineInterchange, ExportReadsTheIdsAsJsonWhateverTheirSpelling) {
  Engine engine;
  const EntityId a = add(engine, make::point({1, 0, 0}));
  const std::string id = a.to_string();
  // An id with its first digit escaped: the same JSON text.
  char code[3];
  std::snprintf(code, sizeof code, "%02x", static_cast<unsigned char>(id[0]));
  const std::string escaped = std::string("\\u00") + code + id.substr(1);
  struct Case {
    std::string ids;
    std::size_t exported;
  };
  // Whitespace, escapes and unknown strings are accepted; trailing text, a trailing comma, an
  // unclosed array, an invalid UTF-8 byte or a nested array reject the whole input.
  for (const Case& c : std::vector<Case>{
           {" [ \"" + id + "\" ,\n\t\"" + id + "\" ] \r\n", 2},
           {"[\"" + escaped + "\"]", 1},
           {"[\"" + id + "\",\"caf\xC3\xA9\"]", 1},
           {"[ ]", 0},
           {"[\"" + id + "\"] x", 0},
           {"[\"" + id + "\",]", 0},
           {"[\"" + id + "\"", 0},
           {"[\"" + id + "\xFF\"]", 0},
           {"[\"" + id + "\",[\"" + id + "\"]]", 0},
       })
    EXPECT_EQ(parse(engine.export_entities_json(c.ids)).size(), c.exported) << c.ids;
}

TEST(EngineInterchange, ImportIsOneUndoStepThenOneMoreVersion) {
  Engine engine;
  const EntityId a = add(engine, make::line({0, 0, 0}, {1, 1, 0}));
  const EntityId b = add(engine, make::circle({3, 3, 0}, 1));
  const std::string text = engine.export_entities_json(ids_json({a, b}));
  const std::uint64_t version = engine.data_version();
  const std::string answer = engine.import_entities_json(text, 0, 0);
  // The answer's keys are written in byte order, so "count" comes first.
  EXPECT_EQ(answer.find(R"({"count":2,"ids":[")"), 0u) << "keys in byte order: " << answer;
  const std::vector<EntityId> copies = answer_ids(parse(answer));
  // The test pins a rise of exactly two, and the empty import below shows the same rise.
  EXPECT_EQ(engine.data_version(), version + 2);
  EXPECT_EQ(all_ids(engine), (std::vector<EntityId>{a, b, copies[0], copies[1]}));
  const Document& doc = engine.drawing().doc();
  // Copies get handles after every existing entity, in the order they were pasted.
  EXPECT_GT(*doc.handle_of(copies[0]), *doc.handle_of(b));
  EXPECT_GT(*doc.handle_of(copies[1]), *doc.handle_of(copies[0]));
  // With a zero offset the copy keeps the line's end at (1, 1, 0).
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(copies[0])).end, (Point3D{1, 1, 0}));
  EXPECT_TRUE(engine.drawing().full_resync());

  engine.undo();
  EXPECT_EQ(all_ids(engine), (std::vector<EntityId>{a, b}));
  engine.redo();
  EXPECT_EQ(engine.entity_count(), 4u);

  Engine empty;
  const std::uint64_t before = empty.data_version();
  EXPECT_EQ(empty.import_entities_json("[]", 0, 0), R"({"count":0,"ids":[],"status":"ok"})");
  // Even an import of nothing leaves an undo step and raises the version by two.
  EXPECT_TRUE(empty.can_undo()) << "an empty step is still committed";
  EXPECT_EQ(empty.data_version(), before + 2);
}

TEST(EngineInterchange, EveryKindRoundTrips) {
  Engine engine;
  for (EntityRecord e : geom::samples::one_of_each_kind()) {
    // An empty layer id makes both the originals and the copies compare as "<no layer>".
    props(e).layer = LayerId{};
    add(engine, std::move(e));
  }
  expect_round_trip(engine, "one of each kind");
}

TEST(EngineInterchange, FixtureDrawingsRoundTrip) {
  const fs::path root = VANTREL_DXF_FIXTURES;
  // The test is skipped when the fixtures directory is absent.
  if (!fs::exists(root)) GTEST_SKIP() << "no fixtures beside the checkout";
  std::size_t drawings = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
    Engine engine;
    const Json loaded = parse(engine.load_dxf(file_text(entry.path())));
    // Files that fail to load or hold no entities are passed over without failing.
    if (loaded.value("status", "") != "ok" || engine.entity_count() == 0) continue;
    ++drawings;
    expect_round_trip(engine, entry.path().filename().string());
  }
  // More than twenty drawings must round-trip, so a fixture set that mostly fails to load cannot
  // pass quietly.
  EXPECT_GT(drawings, 20u);
}

TEST(EngineInterchange, OffsetMovesPositionsOnly) {
  Engine engine;
  std::vector<EntityId> ids;
  for (const EntityRecord& e : geom::samples::one_of_each_kind()) ids.push_back(add(engine, e));
  const Json answer = parse(engine.import_entities_json(engine.export_entities_json(ids_json(ids)), 5, -2));
  const std::vector<EntityId> copies = answer_ids(answer);
  ASSERT_EQ(copies.size(), ids.size());
  const Document& doc = engine.drawing().doc();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const EntityRecord& original = *doc.get_entity(ids[i]);
    const EntityRecord& copy = *doc.get_entity(copies[i]);
    const auto before = geom::samples::tracked_positions(original);
    const auto after = geom::samples::tracked_positions(copy);
    // Each tracked position moves by exactly (5, -2) and keeps its z.
    for (std::size_t p = 0; p < before.size(); ++p)
      EXPECT_EQ(after[p], (Point3D{before[p].x + 5, before[p].y - 2, before[p].z})) << i << " position " << p;
    // Radii, angles, heights and the rest are what a translation leaves.
    EntityRecord moved = original;
    // The original is moved with the geometry library's own translation; every other field must
    // then match, with no references renamed.
    ASSERT_TRUE(geom::translate_entity(moved, 5, -2));
    EXPECT_EQ(copy, expected_copy(moved, copy, {})) << i;
  }
}

TEST(EngineInterchange, RefusedImportsChangeNothing) {
  Engine engine;
  const EntityId a = add(engine, make::line({0, 0, 0}, {1, 1, 0}));
  // A line already near the largest double: moving it another 1.7e308 leaves the finite range,
  // which the last case relies on.
  const EntityId far = add(engine, make::line({1.7e308, 0, 0}, {0, 0, 0}));
  engine.create_layer("L");  // leaves an undo step to keep
  const std::string good = engine.export_entities_json(ids_json({a}));
  const std::string far_text = engine.export_entities_json(ids_json({far}));
  std::string no_end = good;
  // Cuts out the end field, so the line lacks a required member.
  no_end.replace(no_end.find(R"(,"end")"), std::string(R"(,"end":{"x":1.0,"y":1.0,"z":0.0})").size(), "");
  std::string twice = good;
  // Inserts a second "start" ahead of the first, so the record names it twice.
  twice.replace(twice.find(R"("start")"), 0, R"("start":{"x":0,"y":0,"z":0},)");
  std::string wrong_type = good;
  // The count 14 is the length of "visible":true, the span being replaced.
  wrong_type.replace(wrong_type.find(R"("visible":true)"), 14, R"("visible":"yes")");
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    double dx, dy;
    std::string message;
  } cases[] = {
      {"not json", 0, 0, "invalid JSON: "},
      {"{}", 0, 0, "invalid type: map, expected an array of entities"},
      {wrong_type, 0, 0, "invalid type: string \"yes\", expected a boolean"},
      {no_end, 0, 0, "missing field `end` at line 1 column "},
      {twice, 0, 0, "duplicate field `start` at line 1 column "},
      {"[" + good.substr(1, good.size() - 2) + R"(,{"MText":{}}])", 0, 0, "unknown variant `MText`"},
      {good, std::nan(""), 0, "The offset"},
      {good, 0, inf, "The offset"},
      {far_text, 1.7e308, 0, "Entity 1 cannot be moved"},
  };
  // Undo then redo leaves the layer step on the undo stack, so any change to can_undo or can_redo
  // by a refusal would show in the snapshot.
  engine.undo();
  engine.redo();
  const Snapshot before = snapshot(engine);
  for (const auto& c : cases) {
    const Json answer = parse(engine.import_entities_json(c.text, c.dx, c.dy));
    EXPECT_EQ(answer.at("status"), "error") << c.text;
    // rfind at position 0 tests for a prefix, so messages may go on with a line and column or
    // other detail.
    EXPECT_EQ(answer.at("message").get<std::string>().rfind(c.message, 0), 0u) << answer.at("message");
    EXPECT_EQ(snapshot(engine), before) << c.text;
  }
  // A non-finite number exports as null, which does not read back.
  engine.drawing().doc().add_entity(make::line({std::nan(""), 0, 0}, {1, 1, 0}));
  const std::string with_null = engine.export_entities_json(ids_json({all_ids(engine).back()}));
  EXPECT_NE(with_null.find(R"("x":null)"), std::string::npos);
  const Snapshot with_line = snapshot(engine);
  // The null coordinate fails to read back, and the drawing with the added line stays as it was.
  EXPECT_EQ(parse(engine.import_entities_json(with_null, 0, 0)).at("status"), "error");
  EXPECT_EQ(snapshot(engine), with_line);
}

TEST(EngineInterchange, PastedEntitiesFindTheirLayerAfterAReload) {
  Engine engine;
  engine.create_layer("Walls");
  engine.set_layer_property("Walls", "color", "FF0000");
  engine.set_layer_property("Walls", "frozen", "true");
  Line line = make::line({0, 0, 0}, {5, 0, 0});
  line.props.layer = engine.drawing().doc().layers().find("Walls")->id;
  const EntityId id = add(engine, line);
  const std::string clipboard = engine.export_entities_json(ids_json({id}));

  // The page switches documents by reloading them: every layer gets a new id.
  ASSERT_EQ(parse(engine.load_dxf(engine.save_dxf_to_string())).at("status"), "ok");
  const LayerId reloaded = engine.drawing().doc().layers().find("Walls")->id;
  ASSERT_NE(reloaded, line.props.layer);
  // The paste finds the layer by the name it carries and uses the reloaded id.
  const auto pasted = answer_ids(parse(engine.import_entities_json(clipboard, 10, 10)));
  EXPECT_EQ(props(*engine.drawing().doc().get_entity(pasted[0])).layer, reloaded);

  // Into a drawing without that layer: it is made with the properties it had.
  engine.clear();
  // Layer count after clear(), before the paste creates Walls again.
  const std::size_t layers = engine.layer_count();
  const auto into_new = answer_ids(parse(engine.import_entities_json(clipboard, 0, 0)));
  const Layer* walls = engine.drawing().doc().layers().find("Walls");
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(props(*engine.drawing().doc().get_entity(into_new[0])).layer, walls->id);
  EXPECT_EQ(walls->color, Color::rgb(255, 0, 0));
  EXPECT_TRUE(walls->frozen);
  // Exactly one layer is created, carrying the exported colour and frozen flag.
  EXPECT_EQ(engine.layer_count(), layers + 1);
  engine.undo();
  EXPECT_EQ(engine.layer_count(), layers) << "the layer belongs to the paste's undo step";
  EXPECT_EQ(engine.entity_count(), 0u);

  // Twice in one paste makes the layer once.
  std::string two = clipboard;
  // Adds a second copy of the entity just before the closing bracket, giving two entities that
  // name the same missing layer.
  two.insert(two.size() - 1, "," + clipboard.substr(1, clipboard.size() - 2));
  engine.import_entities_json(two, 0, 0);
  EXPECT_EQ(engine.layer_count(), layers + 1);

  // A layer id no export wrote stays as the text says.
  const LayerId unknown = Uuid::random_v4();
  std::string foreign = clipboard;
  const std::string from = line.props.layer.to_string();
  // Swaps the exported layer id for one no export wrote.
  foreign.replace(foreign.find(from), from.size(), unknown.to_string());
  const auto kept = answer_ids(parse(engine.import_entities_json(foreign, 0, 0)));
  // The copy keeps the unknown id as written, and no layer is made for it.
  EXPECT_EQ(props(*engine.drawing().doc().get_entity(kept[0])).layer, unknown);
}

TEST(EngineInterchange, ReferencesAmongPastedEntitiesFollowTheCopies) {
  Engine engine;
  const EntityId circle = add(engine, make::circle({0, 0, 0}, 2));
  const EntityId outside = add(engine, make::line({0, 0, 0}, {4, 0, 0}));
  Hatch hatch = make::hatch("SOLID", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}});
  // The hatch refers to the circle; the dimension below refers to the circle and to a line that is
  // not pasted.
  hatch.boundary_refs = {circle};
  const EntityId hatch_id = add(engine, hatch);
  DimensionEntity dim = make::dimension(dimension::Radial{{0, 0, 0}, 2});
  dim.association = DimensionAssociation{{circle, outside}, DimensionAssociation::Kind::Radius, {}};
  const EntityId dim_id = add(engine, dim);

  // Copies come back in export order: the hatch at 0, the circle at 1 and the dimension at 2.
  const auto copies = answer_ids(parse(
      engine.import_entities_json(engine.export_entities_json(ids_json({hatch_id, circle, dim_id})), 1, 1)));
  const Document& doc = engine.drawing().doc();
  EXPECT_EQ(entity_as<Hatch>(*doc.get_entity(copies[0])).boundary_refs, (std::vector<EntityId>{copies[1]}));
  EXPECT_EQ(entity_as<DimensionEntity>(*doc.get_entity(copies[2])).association->entity_refs,
            (std::vector<EntityId>{copies[1], outside}));

  // Pasted without the circle, the hatch still refers to the original circle.
  const auto alone = answer_ids(parse(engine.import_entities_json(engine.export_entities_json(ids_json({hatch_id})), 1, 1)));
  EXPECT_EQ(entity_as<Hatch>(*doc.get_entity(alone[0])).boundary_refs, (std::vector<EntityId>{circle}));
}

}  // namespace engine_interchange_test
