// The page's JSON arguments read into plain values, and the engine's answers
// to texts that do not read.
#include "cad/engine/argument_json.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

std::string id_array(const std::vector<std::string>& texts) {
  std::string out = "[";
  // The items are put in as raw JSON texts, so a test can mix strings, numbers and null; the size
  // check puts a comma before every item but the first.
  for (const std::string& t : texts) out += (out.size() > 1 ? "," : "") + t;
  return out + "]";
}

std::string quoted(const EntityId& id) { return "\"" + id.to_string() + "\""; }

}  // namespace

TEST(ArgumentJson, IdLists) {
  // Fresh random ids make each run read different texts.
  const EntityId a = Uuid::random_v4(), b = Uuid::random_v4();
  const std::string mixed = id_array({"\"junk\"", quoted(a), "3", quoted(b), quoted(a), "null"});
  // id_list_from_json keeps one slot per item, with nullopt where an item is not an id;
  // ids_from_json drops those slots and keeps duplicates, so a appears twice.
  EXPECT_EQ(id_list_from_json(mixed),
            (std::vector<std::optional<EntityId>>{std::nullopt, a, std::nullopt, b, a, std::nullopt}));
  EXPECT_EQ(ids_from_json(mixed), (std::vector<EntityId>{a, b, a}));
  // The same lists as the page writes them, blanks between the items, and
  // strings the page never sends (escaped, beyond ASCII) read alike.
  EXPECT_EQ(ids_from_json(" [ " + quoted(a) + " ,\n" + quoted(b) + " ] "), (std::vector<EntityId>{a, b}));
  EXPECT_EQ(ids_from_json(id_array({quoted(a), "\"\\u0041\"", "\"\xc3\xa9\"", quoted(b)})), (std::vector<EntityId>{a, b}));
  EXPECT_EQ(ids_from_json(id_array({quoted(a), "\"" + b.to_string().substr(0, 8) + "\\u002d" + b.to_string().substr(9) + "\""})),
            (std::vector<EntityId>{a, b}));
  EXPECT_TRUE(ids_from_json("[]").empty());
  EXPECT_TRUE(ids_from_json(" [ ] ").empty());
  // Unterminated lists, stray or trailing commas, a missing comma, text after the array, a
  // non-array, an invalid UTF-8 byte and a raw control byte all give an empty result from both
  // readers: one bad spot discards the whole list, not just the item it is in.
  for (const char* not_a_list : {"not json", "", "{}", R"("x")", "[1,", "[\"a\"", "[\"a\",]", "[\"a\"] x", "[,\"a\"]",
                                 "[\"a\" \"b\"]", "[\"\xff\"", "[\"a\x01\"]"}) {
    EXPECT_TRUE(id_list_from_json(not_a_list).empty()) << not_a_list;
    EXPECT_TRUE(ids_from_json(not_a_list).empty()) << not_a_list;
  }
  Document doc;
  const EntityId line = doc.add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  // Only ids found in the document are kept, a is dropped, and the line given twice comes back
  // once.
  EXPECT_EQ(existing_ids_from_json(doc, id_array({quoted(a), quoted(line), quoted(line)})),
            std::vector<EntityId>{line});
}

TEST(ArgumentJson, PurgeKinds) {
  using Kinds = std::vector<PurgeKind>;
  const Kinds all{PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition};
  // In these cases ALL, bare or as a JSON string, gives all three kinds. The shown names read
  // regardless of case, and BLOCK reads as BlockDefinition. Unknown names and non-strings are
  // skipped, and duplicates are kept. An array with no valid kind, an object, or unreadable text
  // is refused; unreadable text is refused with the parser's own message.
  const struct {
    const char* text;
    Kinds kinds;
    const char* refusal;
  } cases[] = {
      {"ALL", all, nullptr},
      {" \"ALL\" ", all, nullptr},
      {R"(["LAYER","Other",1])", {PurgeKind::Layer}, nullptr},
      {R"(["BLOCK","TextStyle","TEXTSTYLE"])",
       {PurgeKind::BlockDefinition, PurgeKind::TextStyle, PurgeKind::TextStyle},
       nullptr},
      {R"(["BlockDefinition","Layer"])", {PurgeKind::BlockDefinition, PurgeKind::Layer}, nullptr},
      {R"(["Other"])", {}, "No valid table kinds specified"},
      {"[]", {}, "No valid table kinds specified"},
      {R"({"kinds":["Layer"]})", {}, "expected a JSON array of table kinds"},
      {"layers",
       {},
       "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value "
       "- invalid literal; last read: 'l'"},
  };
  for (const auto& c : cases) {
    // The result is a variant holding either the kinds or the refusal text.
    const auto read = purge_kinds_from_text(c.text);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
      EXPECT_EQ(std::get<std::string>(read), c.refusal) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<Kinds>(read)) << c.text;
      EXPECT_EQ(std::get<Kinds>(read), c.kinds) << c.text;
    }
  }
}

TEST(ArgumentJson, XrefParameters) {
  // Name and path are trimmed of spaces; a field that is missing or not a string becomes empty; an
  // array, unreadable text or an empty text gives both empty.
  const struct {
    const char* text;
    const char* name;
    const char* path;
  } cases[] = {
      {R"({"name":" A ","path":" a.dxf "})", "A", "a.dxf"},
      {R"({"path":"dir/site.plan.dxf"})", "", "dir/site.plan.dxf"},
      {R"({"name":5,"path":null})", "", ""},
      {R"(["name","path"])", "", ""},
      {"not json", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const XrefParams params = xref_params_from_json(c.text);
    EXPECT_EQ(params.name, c.name) << c.text;
    EXPECT_EQ(params.path, c.path) << c.text;
  }
}

TEST(ArgumentJson, MultilineStyleElements) {
  // A non-array or unreadable text gives no value at all, which is distinct from an empty list.
  for (const char* not_a_list : {"{}", "not json", "", "[1,"}) EXPECT_FALSE(mline_elements_from_json(not_a_list));
  const auto elements = mline_elements_from_json(
      R"([{"offset":1,"color":1},5,{"offset":-2.5,"color":1.5},{"offset":"2","linetype":"Dashed"},{"linetype":4}])");
  ASSERT_TRUE(elements);
  ASSERT_EQ(elements->size(), 4u) << "items that are not objects are passed over";
  const MlineElement defaults;
  EXPECT_EQ((*elements)[0].offset, 1);
  EXPECT_EQ((*elements)[0].color, 1);
  EXPECT_EQ((*elements)[1].offset, -2.5);
  EXPECT_EQ((*elements)[1].color, defaults.color) << "a colour must be a whole number";
  EXPECT_EQ((*elements)[2].offset, defaults.offset) << "an offset must be a number";
  EXPECT_EQ((*elements)[2].linetype, "Dashed");
  EXPECT_EQ((*elements)[3].linetype, defaults.linetype);
}

TEST(ArgumentJson, ClipOutlines) {
  using Points = std::vector<Point3D>;
  // In these cases a min/max object gives four corners, counter-clockwise from (minX,minY), at z
  // 0. A bare array or a vertices array gives its points, with z 0 when it is missing or not a
  // number. A vertex without x or y is refused with only the field name. An object whose vertices
  // is not an array is read as a box, and the refusal names the first missing number. Any other
  // value, and parse errors, are refused with the clip_boundary prefix.
  const struct {
    const char* text;
    Points points;
    const char* refusal;
  } cases[] = {
      {R"({"minX":0,"minY":1,"maxX":4,"maxY":5})", {{0, 1, 0}, {4, 1, 0}, {4, 5, 0}, {0, 5, 0}}, nullptr},
      {R"({"vertices":[{"x":1,"y":2,"z":3},{"x":4.5,"y":5}]})", {{1, 2, 3}, {4.5, 5, 0}}, nullptr},
      {R"([{"x":1,"y":2,"z":"high"}])", {{1, 2, 0}}, nullptr},
      {"[]", {}, nullptr},
      {R"([{"y":1}])", {}, "vertex.x"},
      {R"({"vertices":[{"x":1}]})", {}, "vertex.y"},
      {R"([1])", {}, "vertex.x"},
      {R"({"minX":0,"minY":0,"maxX":1})", {}, "invalid clip_boundary JSON: missing number maxY"},
      {R"({"vertices":3})", {}, "invalid clip_boundary JSON: missing number minX"},
      {"5", {}, "invalid clip_boundary JSON: expected an object or an array"},
      {"{oops",
       {},
       "invalid clip_boundary JSON: [json.exception.parse_error.101] parse error at line 1, column 2: "
       "syntax error while parsing object key - invalid literal; last read: '{o'; expected string literal"},
  };
  for (const auto& c : cases) {
    // The result is a variant holding either the points or a PropertyEditError.
    const ClipOutline outline = clip_outline_from_json(c.text);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<PropertyEditError>(outline)) << c.text;
      EXPECT_EQ(std::get<PropertyEditError>(outline).message, c.refusal) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<Points>(outline)) << c.text;
      EXPECT_EQ(std::get<Points>(outline), c.points) << c.text;
    }
  }
}

// The engine refuses an argument that does not read with the reader's words
// and changes nothing.
TEST(ArgumentJson, TheEngineAnswersTextsThatDoNotRead) {
  Engine engine;
  // The block reference can take a clip boundary and the line cannot.
  const EntityId block = engine.drawing().doc().add_entity(make::block_reference("B", {0, 0, 0}, {}));
  const EntityId line = engine.drawing().doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  // The version is kept so the test can check that none of the refusals below changed the data.
  const auto version = engine.data_version();
  EXPECT_EQ(engine.mlstyle_set("wall", "", "{}", 0), R"({"message":"elements must be a JSON array","status":"error"})");
  EXPECT_EQ(engine.mlstyle_set("wall", "", R"([{"offset":1}])", 0),
            R"({"message":"style needs at least 2 elements","status":"error"})");
  EXPECT_EQ(engine.purge(R"(["Other"])"), R"({"message":"No valid table kinds specified","status":"error"})");
  EXPECT_EQ(engine.set_entity_property(block.to_string(), "clip_boundary", R"([{"y":1}])"),
            R"({"message":"vertex.x","status":"error"})");
  // For a line, the type refusal comes before any parse error, so the bad text is never reported.
  EXPECT_EQ(engine.set_entity_property(line.to_string(), "clip_boundary", "{oops"),
            R"({"message":"clip_boundary not applicable to this entity type","status":"error"})");
  // Unreadable id text reads as no ids, so the answer is "no selection" and not a parse error.
  EXPECT_EQ(engine.register_block_definition("B2", "not json"), R"({"message":"no selection","status":"error"})");
  EXPECT_EQ(engine.wblock_to_dxf_string("not json"), R"({"message":"no selection","status":"error"})");
  // Unreadable xref parameters give an empty path, which is then refused as missing.
  EXPECT_EQ(engine.xref_command("attach", "not json"), R"({"message":"path required","status":"error"})");
  EXPECT_EQ(engine.data_version(), version);
  // A valid box on the block is accepted; it runs after the version check, so only the refusals
  // are measured there.
  EXPECT_EQ(engine.set_entity_property(block.to_string(), "clip_boundary", R"({"minX":0,"minY":0,"maxX":1,"maxY":1})"),
            R"({"status":"ok"})");
}
