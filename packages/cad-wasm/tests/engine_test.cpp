/*
 * These tests exercise the engine as the page calls it. Most calls answer a JSON string carrying
 * "status" "ok" or "error", and a "message" on refusal. Answers are compared as whole strings, so
 * their key order, which is alphabetical in every answer shown, and number forms like 2.0 versus 2
 * are part of what is checked. Several tests read the document and the undo history directly
 * through drawing() to check effects an answer does not show. Others check the data version: which
 * calls raise it, by how much, and which leave it alone.
 */
#include "cad/engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cad/core/current_properties.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace {
// The circle is added through the document, not a command, so it makes no undo step. Each call
// adds a new entity with the same geometry and returns its id.
EntityId add_circle(Engine& engine) {
  auto circle = make::circle({0, 0, 0}, 5);
  return engine.drawing().doc().add_entity(circle);
}
}  // namespace

TEST(Engine, NewEngineAnswers) {
  Engine engine;
  // A new engine starts at version 1, not 0. A delta asked for since 0 therefore includes
  // everything.
  EXPECT_EQ(engine.data_version(), 1u);
  EXPECT_EQ(engine.entity_count(), 0u);
  EXPECT_FALSE(engine.is_modified());
  EXPECT_FALSE(engine.filename());
  // With no entities there are no extents, and the answer is an empty object rather than zeros.
  EXPECT_EQ(engine.extents_json(), "{}");
  for (EntityKind kind : all_entity_kinds())
    EXPECT_EQ(engine.entities_by_type(std::string(entity_kind_name(kind))), "[]");
}

TEST(Engine, ClearRaisesTheVersionByOneAndForgetsTheFileName) {
  Engine engine;
  engine.set_filename("plan.dxf");
  const EntityId id = add_circle(engine);
  // The property edit is the step that puts something on the undo stack, so the assertion can show
  // that clear empties it.
  engine.set_entity_property(id.to_string(), "color", "FF0000");
  ASSERT_TRUE(engine.drawing().history().can_undo());
  const auto before = engine.data_version();
  engine.clear();
  EXPECT_EQ(engine.data_version(), before + 1);
  EXPECT_FALSE(engine.filename());
  EXPECT_EQ(engine.entity_count(), 0u);
  EXPECT_FALSE(engine.is_modified());
  EXPECT_FALSE(engine.drawing().history().can_undo());
}

TEST(Engine, EmptyFileNameIsKept) {
  Engine engine;
  // An empty name is still a set name. It is distinct from having no file name at all.
  engine.set_filename("");
  ASSERT_TRUE(engine.filename());
  EXPECT_EQ(*engine.filename(), "");
}

TEST(Engine, ExtentsAnswerInKeyOrder) {
  Engine engine;
  engine.drawing().doc().add_entity(make::line({-1.5, 2, 0}, {3, 4.25, 0}));
  // For the line from (-1.5,2) to (3,4.25), the minimum is (-1.5,2) and the maximum is (3,4.25).
  // Whole numbers are written as reals, so 3 becomes 3.0 and 2 becomes 2.0.
  EXPECT_EQ(engine.extents_json(), R"({"maxX":3.0,"maxY":4.25,"minX":-1.5,"minY":2.0})");
}

TEST(Engine, SetEntityPropertyIsOneUndoStepAndADeltaOfTheEntity) {
  Engine engine;
  const EntityId id = add_circle(engine);
  add_circle(engine);
  const auto before = engine.data_version();
  // Taking the delta before the edit mirrors the page. The delta read later, since the same
  // version, then lists only the edited circle and not the second one.
  engine.display_list_delta(before);
  // The key "r" sets the radius, from 5 to 7.
  EXPECT_EQ(engine.set_entity_property(id.to_string(), "r", "7"), R"({"status":"ok"})");
  EXPECT_EQ(engine.data_version(), before + 1);
  ASSERT_EQ(engine.drawing().history().undo_stack().size(), 1u);
  const auto& step = engine.drawing().history().undo_stack().back();
  ASSERT_EQ(step.ops.size(), 1u);
  // std::get throws if the recorded operation is any other kind, so this also checks the kind of
  // the step.
  const auto& modified = std::get<undo_op::EntityModified>(step.ops[0]);
  EXPECT_EQ(entity_as<Circle>(modified.entity.get()).radius, 5) << "the step keeps the before-image";
  const Json delta = Json::parse(engine.display_list_delta(before));
  EXPECT_FALSE(delta.at("fullResync").get<bool>()) << "one edited entity does not reload the picture";
  ASSERT_EQ(delta.at("upserted").size(), 1u);
  EXPECT_EQ(delta.at("upserted")[0].at("id"), id.to_string());
  // The upserted record already carries the new radius of 7, not the before-image kept in the undo
  // step.
  EXPECT_EQ(delta.at("upserted")[0].at("r"), 7);
  EXPECT_TRUE(delta.at("removed").empty());
  const auto radius = [&] { return entity_as<Circle>(*engine.drawing().doc().get_entity(id)).radius; };
  EXPECT_EQ(radius(), 7);
  engine.undo();
  EXPECT_EQ(radius(), 5);
  engine.redo();
  EXPECT_EQ(radius(), 7);
}

TEST(Engine, SetEntityPropertyRefusalsChangeNothing) {
  Engine engine;
  const EntityId id = add_circle(engine);
  const auto before = engine.data_version();
  // "xyz" does not parse as an id. A well-formed random v4 id parses but names nothing. Keys are
  // matched exactly, so "Color" is refused where "color" is accepted.
  EXPECT_EQ(engine.set_entity_property("xyz", "r", "7"), R"({"message":"bad id","status":"error"})");
  EXPECT_EQ(engine.set_entity_property(Uuid::random_v4().to_string(), "r", "7"),
            R"({"message":"not found","status":"error"})");
  EXPECT_EQ(engine.set_entity_property(id.to_string(), "Color", "FF8000"),
            R"({"message":"unknown key","status":"error"})");
  EXPECT_EQ(engine.data_version(), before);
  EXPECT_FALSE(engine.drawing().history().can_undo());
  // Any standard text form of the id is accepted.
  std::string braced = "{" + id.to_string() + "}";
  EXPECT_EQ(engine.set_entity_property(braced, "color", "#FF8000"), R"({"status":"ok"})");
  // "#FF8000" gives 255, 128, 0 from the hex pairs FF, 80 and 00.
  EXPECT_EQ(props(*engine.drawing().doc().get_entity(id)).color, Color::rgb(255, 128, 0));
}

TEST(Engine, EntityJsonOfAnUnknownIdIsEmpty) {
  Engine engine;
  // An unparseable id and an unknown but well-formed one both answer an empty object rather than
  // an error.
  EXPECT_EQ(engine.entity_json("nonsense"), "{}");
  EXPECT_EQ(engine.entity_json(Uuid::random_v4().to_string()), "{}");
}

// The entity JSON of many ids in one answer: each id naming an entity, in
// the order given, exactly as entity_json answers it.
TEST(Engine, EntitiesJsonOfManyIds) {
  Engine engine;
  const std::string a = add_circle(engine).to_string();
  const std::string b = add_circle(engine).to_string();
  // The answer follows the order asked for, b before a, and silently drops the entry that names
  // nothing.
  EXPECT_EQ(engine.entities_json("[\"" + b + "\",\"nonsense\",\"" + a + "\"]"),
            "[" + engine.entity_json(b) + "," + engine.entity_json(a) + "]");
  EXPECT_EQ(engine.entities_json("[]"), "[]");
  EXPECT_EQ(engine.entities_json("not json"), "[]");
}

// The merged answer against the same merge worked out from entities_json:
// the first record, a key varying where another record lacks it or writes
// it differently, the kinds counted in the order they first appear.
TEST(Engine, MergedEntitiesJsonAgreesWithTheRecordsItFolds) {
  Engine engine;
  Document& doc = engine.drawing().doc();
  // c2 matches c1 except for its red colour, and c3 matches c1 except for its centre x. Together
  // with a line and two texts, this gives merges with one, several and no differing keys.
  const std::string c1 = add_circle(engine).to_string();
  const std::string c2 = add_circle(engine).to_string();
  engine.set_entity_property(c2, "color", "FF0000");
  const std::string c3 = doc.add_entity(make::circle({1, 0, 0}, 5)).to_string();
  const std::string l = doc.add_entity(make::line({0, 0, 0}, {3, 4, 0})).to_string();
  // Quotes, commas, brackets and a backslash inside a value must not end it early.
  const std::string t1 = doc.add_entity(make::text({0, 0, 0}, R"(say "a,b" {[x]}\)", 2)).to_string();
  const std::string t2 = doc.add_entity(make::text({0, 5, 0}, R"(say "a,b" {[x]}\)", 2)).to_string();
  const auto reference = [&](const std::vector<std::string>& ids) {
    std::string list = "[";
    // The list is built by hand: the first id gets only an opening quote and later ones a leading
    // comma. For example, {c1,c2} gives ["c1","c2"].
    for (const std::string& id : ids) list += (list.size() > 1 ? ",\"" : "\"") + id + "\"";
    list += "]";
    const Json records = Json::parse(engine.entities_json(list));
    Json types = Json::array(), varies = Json::array();
    for (const Json& r : records) {
      auto seen = std::find_if(types.begin(), types.end(), [&](const Json& t) { return t["type"] == r["type"]; });
      if (seen == types.end()) types.push_back({{"count", 1}, {"type", r["type"]}});
      else (*seen)["count"] = (*seen)["count"].get<int>() + 1;
    }
    // Only the first record's keys are tested. A key is marked as varying once any record lacks it
    // or writes it differently, and the break keeps each key listed once. Values are compared by
    // their dumped text, so 5 and 5.0 count as different.
    if (!records.empty())
      for (const auto& [key, value] : records[0].items())
        for (const Json& r : records)
          if (!r.contains(key) || r[key].dump() != value.dump()) {
            varies.push_back(key);
            break;
          }
    // The count is of records found, not of ids asked for, so "nonsense" never adds to it.
    const Json expected = {{"count", records.size()},
                           {"record", records.empty() ? Json::object() : records[0]},
                           {"types", types},
                           {"varies", varies}};
    return std::pair{Json::parse(engine.merged_entities_json(list)), expected};
  };
  const std::vector<std::vector<std::string>> cases = {
      {c1, c2}, {c1, c3}, {c1, c2, c3}, {c1, l}, {l, c1, c2, t1}, {t1, t2}, {c1, "nonsense", c2}, {c1}, {}, {"nonsense"}};
  for (const auto& ids : cases) {
    const auto [got, expected] = reference(ids);
    EXPECT_EQ(got, expected) << got.dump();
  }
  // A sanity check of the reference itself: the two texts differ in their height above the first only.
  const Json texts = reference({t1, t2}).first;
  // Pinning the reference's own answer for a known pair shows the comparison above is not between
  // two equally empty "varies" lists.
  EXPECT_EQ(texts["varies"], Json::parse(R"(["geometry","handle","id","y"])")) << texts.dump();
  // Input that is not JSON answers the same shape as an empty request, with zero counts.
  EXPECT_EQ(engine.merged_entities_json("not json"), R"({"count":0,"record":{},"types":[],"varies":[]})");
}

TEST(Engine, SysvarAnswers) {
  Engine engine;
  // Names are matched regardless of case. Integer variables print bare (39), real ones with a
  // decimal point (90.0), and text ones quoted.
  EXPECT_EQ(engine.get_sysvar("osmode"), R"({"status":"ok","value":39})");
  EXPECT_EQ(engine.get_sysvar("POLARANG"), R"({"status":"ok","value":90.0})");
  EXPECT_EQ(engine.get_sysvar("ctab"), R"({"status":"ok","value":"Model"})");
  EXPECT_EQ(engine.get_sysvar("NOSUCHVAR"), R"({"message":"unknown sysvar","status":"error"})");

  EXPECT_EQ(engine.set_sysvar("ltscale", "2"), R"({"status":"ok"})");
  // A number variable keeps its type whatever the text: 2 is the real 2.
  EXPECT_EQ(engine.get_sysvar("LTSCALE"), R"({"status":"ok","value":2.0})");
  // ltscale() reads the same stored value that get_sysvar reports.
  EXPECT_EQ(engine.ltscale(), 2.0);
  engine.set_sysvar("LTSCALE", "2.0");
  EXPECT_EQ(engine.ltscale(), 2.0);

  engine.set_sysvar("PICKADD", "0");
  EXPECT_EQ(engine.pickadd(), 0);
  engine.set_sysvar("PICKFIRST", "yes");
  // "yes" is accepted for PICKFIRST and stored as 1.
  EXPECT_EQ(engine.pickfirst(), 1);
  // set_osmode writes the same variable that get_sysvar("OSMODE") reads back.
  engine.set_osmode(512);
  EXPECT_EQ(engine.get_sysvar("OSMODE"), R"({"status":"ok","value":512})");
}

TEST(Engine, OnlyDisplayVariablesRaiseTheDataVersion) {
  Engine engine;
  for (const char* name : {"OSMODE", "ltscale", "PSLTSCALE", "LWDISPLAY", "FILLMODE", "dragmode"}) {
    const auto before = engine.data_version();
    engine.set_sysvar(name, "1");
    // Each display variable raises the version by exactly one, whatever its old value was.
    EXPECT_EQ(engine.data_version(), before + 1) << name;
  }
  const auto before = engine.data_version();
  engine.set_sysvar("ORTHOMODE", "1");
  engine.set_sysvar("SNAPBASEX", "5");
  // ORTHOMODE and SNAPBASEX change input only, so the display list stays valid and the version
  // stays put.
  EXPECT_EQ(engine.data_version(), before);
  // Setting SNAPBASEX must not create a variable named SNAPBASE_X in the document's table.
  EXPECT_EQ(engine.drawing().doc().sysvars().get("SNAPBASE_X"), std::nullopt);
}

TEST(Engine, SysvarNamesListTheDefaultTableSorted) {
  Engine engine;
  const std::string names = engine.sysvar_names();
  // Only the two ends are checked, which pins the sort and the first and last names of the default
  // table.
  EXPECT_TRUE(names.starts_with(R"(["ANNOALLVISIBLE",)"));
  EXPECT_TRUE(names.ends_with(R"(,"UNDOCTL"])"));
}

TEST(Engine, CurrentPropertiesFollowTheVariablesTheEngineWrites) {
  Engine engine;
  // The colour is given in the "RGB:r,g,b" text form.
  engine.set_sysvar("CECOLOR", "RGB:255,0,0");
  engine.set_sysvar("CELWEIGHT", "35");
  const auto current = apply_current_properties(engine.drawing().doc());
  EXPECT_EQ(current.color, Color::rgb(255, 0, 0));
  // A lineweight of 35 is read as 0.35.
  EXPECT_EQ(current.lineweight, Lineweight::value(0.35));
  engine.set_sysvar("CELWEIGHT", "-1");
  // -1 turns the current lineweight back to ByLayer.
  EXPECT_TRUE(apply_current_properties(engine.drawing().doc()).lineweight.is_by_layer());
}

// Layers named "1", "2", "10" are common; the colour dialog and the command
// line pass colour indices as text. Such values stay text and take effect.
TEST(Engine, NumberLikeTextVariablesTakeEffectOnTheNextLine) {
  struct Case {
    const char* name;
    const char* value;
    const char* answer;
  };
  const Case cases[] = {
      {"CLAYER", "2", R"({"status":"ok","value":"2"})"},
      {"CECOLOR", "1", R"({"status":"ok","value":"1"})"},
      {"CECOLOR", "5", R"({"status":"ok","value":"5"})"},
      {"CELTYPE", "10", R"({"status":"ok","value":"10"})"},
      {"TEXTSTYLE", "3", R"({"status":"ok","value":"3"})"},
      {"DIMSTYLE", "25", R"({"status":"ok","value":"25"})"},
  };
  for (const Case& c : cases) {
    Engine engine;
    // Layer "2" must exist before CLAYER can name it. It is created in every case so the cases
    // differ only in the variable set.
    engine.create_layer("2");
    EXPECT_EQ(engine.set_sysvar(c.name, c.value), R"({"status":"ok"})");
    EXPECT_EQ(engine.get_sysvar(c.name), c.answer) << c.name;

    // One line drawn with the current properties shows whether the variable took effect.
    engine.begin_command("LINE");
    engine.click(0, 0, false);
    engine.click(10, 0, false);
    engine.cancel_command();
    const auto ids = Json::parse(engine.entities_by_type("LINE"));
    ASSERT_EQ(ids.size(), 1u) << c.name;
    const auto line = Json::parse(engine.entity_json(ids[0].get<std::string>()));
    const std::string name = c.name;
    // Only the CLAYER case moves the line off the default layer "0".
    EXPECT_EQ(line["layer"], name == "CLAYER" ? "2" : "0") << c.name;
    // With CECOLOR, index 1 gives "#ff0000" and index 5 gives "#0000ff"; otherwise the line is
    // white. Entity records write hex in lower case, while layers_json writes upper case.
    const std::string color = name != "CECOLOR" ? "#ffffff" : c.value == std::string("1") ? "#ff0000" : "#0000ff";
    EXPECT_EQ(line["color"], color) << c.name << " = " << c.value;
    const auto* stored = engine.drawing().doc().get_entity(*Uuid::parse(ids[0].get<std::string>()));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(props(*stored).linetype, Linetype::ByLayer) << c.name;  // "10" names no linetype
  }
}

TEST(Engine, UndoAnswersCarryBothStackStates) {
  Engine engine;
  // Undo on an empty stack still answers "ok" and leaves the version at 1.
  EXPECT_EQ(engine.undo(), R"({"canRedo":false,"canUndo":false,"status":"ok"})");
  EXPECT_EQ(engine.data_version(), 1u);
  engine.create_layer("A");
  // Creating a layer is an undoable step, so undoing it moves that step to the redo side.
  EXPECT_EQ(engine.undo(), R"({"canRedo":true,"canUndo":false,"status":"ok"})");
  EXPECT_EQ(engine.redo(), R"({"canRedo":false,"canUndo":true,"status":"ok"})");
}

TEST(Engine, LayersJsonOfANewDrawing) {
  Engine engine;
  // The default layer "0" is white, current and Continuous. Its lineweight is null rather than a
  // number.
  EXPECT_EQ(engine.layers_json(),
            R"([{"color":"#FFFFFF","current":true,"frozen":false,"linetype":"Continuous","lineweight":null,)"
            R"("locked":false,"name":"0","visible":true}])");
  EXPECT_EQ(engine.layer_count(), 1u);
}

TEST(Engine, LayerAnswers) {
  Engine engine;
  // Surrounding spaces are trimmed, so "  Walls " becomes "Walls". The duplicate is refused with
  // the engine's own message.
  EXPECT_EQ(engine.create_layer("  Walls "), R"({"name":"Walls","status":"ok"})");
  EXPECT_EQ(engine.create_layer("Walls"), R"({"message":"图层已存在","status":"error"})");
  engine.add_layer("Thin");
  engine.set_layer_property("Walls", "color", "FF8000");
  const auto layers = Json::parse(engine.layers_json());
  // Layers are listed in creation order: "0", then "Walls", then "Thin".
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[1]["color"], "#FF8000");
  // A layer added with add_layer lists a lineweight of 0.25.
  EXPECT_EQ(layers[2]["lineweight"], 0.25);
  // set_current_layer matches names exactly, so "walls" is not found.
  EXPECT_EQ(engine.set_current_layer("walls"), R"({"message":"layer not found","status":"error"})");
  EXPECT_EQ(engine.set_current_layer("Walls"), R"({"status":"ok"})");
  EXPECT_EQ(Json::parse(engine.layers_json())[1]["current"], true);
  // Deleting "WALLS" is refused, with a message different from the "layer not found" answer above.
  EXPECT_EQ(engine.delete_layer("WALLS"), R"({"message":"不能删除当前图层","status":"error"})");
}

TEST(Engine, LayerLinetypeLineweightAndPlotAreSetListedAndSaved) {
  Engine engine;
  engine.create_layer("Walls");
  EXPECT_EQ(engine.set_layer_property("Walls", "linetype", "Dashed"), R"({"status":"ok"})");
  EXPECT_EQ(engine.set_layer_property("Walls", "lineweight", "0.35"), R"({"status":"ok"})");
  EXPECT_EQ(engine.set_layer_property("Walls", "plot", "false"), R"({"status":"ok"})");
  // For a layer, -1 is refused, unlike CELWEIGHT where it means ByLayer.
  EXPECT_EQ(Json::parse(engine.set_layer_property("Walls", "lineweight", "-1"))["status"], "error");
  const auto listed = Json::parse(engine.layers_json())[1];
  EXPECT_EQ(listed["linetype"], "Dashed");
  EXPECT_EQ(listed["lineweight"], 0.35);

  Engine other;
  // The save/load round trip through a second engine checks that all three settings reach the DXF
  // text.
  ASSERT_EQ(Json::parse(other.load_dxf(engine.save_dxf_to_string()))["status"], "ok");
  const Layer* walls = other.drawing().doc().layers().find("Walls");
  ASSERT_TRUE(walls);
  EXPECT_EQ(walls->linetype, "Dashed");
  // 0.35 is stored as the integer 35.
  EXPECT_EQ(walls->lineweight, 35);
  EXPECT_FALSE(walls->plot);
}

TEST(Engine, LayerColourIndicesShowThroughThePalette) {
  Engine engine;
  engine.create_layer("Red");
  // The colours are set through change_layers directly, bypassing the engine's property setter, to
  // reach ACI values.
  engine.drawing().doc().change_layers().find("Red")->color = Color::aci(1);
  engine.create_layer("Zero");
  engine.drawing().doc().change_layers().find("Zero")->color = Color::aci(0);
  const auto layers = Json::parse(engine.layers_json());
  EXPECT_EQ(layers[1]["color"], "#FF0000");
  // ACI 1 shows as red, and ACI 0 shows as white.
  EXPECT_EQ(layers[2]["color"], "#FFFFFF");
}

TEST(Engine, MultilineStyleAnswers) {
  Engine engine;
  EXPECT_EQ(engine.mlstyle_list(),
            R"({"current":"Standard","status":"ok","styles":[{"description":"Standard multiline style",)"
            R"("elements":[{"color":256,"linetype":"ByLayer","offset":0.5},{"color":256,"linetype":"ByLayer",)"
            R"("offset":-0.5}],"fillColor":0,"name":"Standard"}]})");
  // The name is trimmed and upper-cased, so " wall " becomes "WALL".
  EXPECT_EQ(engine.mlstyle_set(" wall ", "d", R"([{"offset":1},{"offset":-1}])", 0),
            R"({"name":"WALL","status":"ok"})");
  // The lookup finds "wall" as "WALL".
  EXPECT_EQ(engine.mlstyle_set_current("wall"), R"({"current":"WALL","status":"ok"})");
  // The Standard style is refused for removal even though another style exists.
  EXPECT_EQ(engine.mlstyle_remove("Standard"), R"({"message":"cannot remove Standard","status":"error"})");
}

TEST(Engine, LayoutAnswers) {
  Engine engine;
  EXPECT_EQ(engine.layout_list(),
            R"({"current_id":0,"layouts":[{"id":0,"is_model":true,"name":"Model","tab_order":0}],"status":"ok"})");
  // The name is trimmed, so " A " becomes "A", and it gets the next id, 1.
  EXPECT_EQ(engine.layout_create(" A "), R"({"id":1,"status":"ok"})");
  EXPECT_EQ(engine.layout_create("A"), R"({"message":"duplicate layout name: A","status":"error"})");
  // The Model layout cannot be removed.
  EXPECT_EQ(engine.layout_remove(0), R"({"message":"cannot remove Model layout","status":"error"})");
  EXPECT_EQ(engine.layout_set_current(1), R"({"id":1,"status":"ok"})");
  // The paper size "a3" and orientation "landscape" come back normalised as "A3" and "Landscape",
  // and a plot scale of 1 comes back as 1.0.
  EXPECT_EQ(engine.set_layout_page_setup(1, "a3", "landscape", 1, 6.35, 6.35, 6.35, 6.35),
            R"({"layout_id":1,"status":"ok"})");
  EXPECT_EQ(engine.get_current_layout(),
            R"({"id":1,"is_model":false,"name":"A","page_setup":{"margins":{"bottom":6.35,"left":6.35,"right":6.35,)"
            R"("top":6.35},"orientation":"Landscape","paper_size":"A3","plot_scale":1.0},"status":"ok","tab_order":1})");
  // The current layout's sheet is shown in place of the model: one new version.
  EXPECT_EQ(engine.data_version(), 2u);
  // Switching layouts changes what is shown but not the drawing's saved content.
  EXPECT_FALSE(engine.is_modified());
}

TEST(Engine, SpaceAnswers) {
  Engine engine;
  EXPECT_EQ(engine.get_space_mode(), R"({"mode":"Model","status":"ok"})");
  // Layout 4 does not exist; only Model (0) exists before layout_create.
  EXPECT_EQ(engine.enter_paper_space(4), R"({"message":"layout not found: 4","status":"error"})");
  engine.layout_create("A");
  EXPECT_EQ(engine.enter_paper_space(1), R"({"layout_id":1,"mode":"Paper","status":"ok"})");
  // TILEMODE follows the space: 0 in paper space and 1 back in model space.
  EXPECT_EQ(engine.get_sysvar("TILEMODE"), R"({"status":"ok","value":0})");
  // A viewport must be registered before it can be entered. The failed attempt leaves the engine
  // in paper space.
  EXPECT_EQ(engine.enter_viewport(1, 9), R"({"message":"ViewportNotFound","status":"error"})");
  EXPECT_EQ(engine.get_space_mode(), R"({"layout_id":1,"mode":"Paper","status":"ok"})");
  engine.register_viewport(1, 9);
  EXPECT_EQ(engine.enter_viewport(1, 9), R"({"layout_id":1,"mode":"Viewport","status":"ok","viewport_id":9})");
  EXPECT_EQ(engine.enter_model_space(), R"({"mode":"Model","status":"ok"})");
  EXPECT_EQ(engine.get_sysvar("TILEMODE"), R"({"status":"ok","value":1})");
  // Entering the layout's paper showed its sheet; model space through a
  // viewport keeps the sheet shown.
  EXPECT_EQ(engine.data_version(), 2u);
}

// What a command draws lands in the space the user works in: a layout's paper
// while it is current, model space through a paper-space viewport.
TEST(Engine, CommandsDrawOnTheSpaceTheUserWorksIn) {
  struct Case {
    const char* where;
    void (*enter)(Engine&);
    // Only the paper case expects the line tied to a layout. Through a viewport, drawing goes to
    // model space, shown as nullopt.
    std::optional<LayoutId> paper;
  };
  const Case cases[] = {
      {"model", [](Engine& e) { e.enter_model_space(); }, std::nullopt},
      {"paper", [](Engine& e) { e.enter_paper_space(1); }, LayoutId{1}},
      {"viewport", [](Engine& e) { e.enter_viewport(1, 9); }, std::nullopt},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.layout_create("A");
    // The first created layout gets id 1, so the viewport 9 registered here sits on layout "A".
    engine.register_viewport(1, 9);
    c.enter(engine);
    engine.begin_command("LINE");
    engine.click(0, 0, false);
    engine.click(5, 0, false);
    engine.cancel_command();
    std::vector<std::optional<LayoutId>> spaces;
    engine.drawing().doc().store().for_each_ordered(
        [&](const EntityRecord& e) { spaces.push_back(props(e).space.paper_layout()); });
    // Exactly one entity is expected, and its space must match the case.
    EXPECT_EQ(spaces, std::vector<std::optional<LayoutId>>{c.paper}) << c.where;
  }
}

TEST(Engine, BlockXrefAndPurgeAnswers) {
  Engine engine;
  const EntityId id = engine.drawing().doc().add_entity(make::point({0, 0, 0}));
  // The block name is trimmed, and the count is the one point passed in.
  EXPECT_EQ(engine.register_block_definition(" Door ", "[\"" + id.to_string() + "\"]"),
            R"({"count":1,"name":"Door","status":"ok"})");
  // The xref name is the file name minus its last extension: "dir/site.plan.dxf" gives
  // "site.plan".
  EXPECT_EQ(engine.xref_command("attach", R"({"path":"dir/site.plan.dxf"})"),
            R"({"action":"attach","isOverlay":false,"name":"site.plan","resolvedPath":"dir/site.plan.dxf","status":"ok"})");
  EXPECT_EQ(engine.xref_command("list", ""),
            R"({"action":"list","status":"ok","xrefs":[{"entityCount":0,"isOverlay":false,"name":"site.plan",)"
            R"("path":"dir/site.plan.dxf","state":"loaded"}]})");
  EXPECT_EQ(engine.xref_command("reload", R"({"name":"site.plan"})"),
            R"({"action":"reload","missing":[],"note":"WASM: state→Loaded; host DXF re-parse not available in browser",)"
            R"("reloaded":["site.plan"],"status":"ok"})");
  // Binding turns the xref into a block named "site.plan$0". The next reload then finds no xrefs.
  EXPECT_EQ(engine.xref_command("bind", R"({"name":"site.plan"})"),
            R"({"action":"bind","blockName":"site.plan$0","name":"site.plan","status":"ok"})");
  EXPECT_EQ(engine.xref_command("reload", "{}"), R"({"action":"reload","note":"no xrefs","reloaded":[],"status":"ok"})");
  // The purge argument is a JSON string. Both block definitions are purged, and the referenced
  // text style Standard is skipped.
  EXPECT_EQ(engine.purge("\"ALL\""),
            R"({"purged":[{"kind":"BlockDefinition","name":"Door"},{"kind":"BlockDefinition","name":"site.plan$0"}],)"
            R"("purged_count":2,"skipped_referenced":[{"kind":"TextStyle","name":"Standard"}],"status":"ok"})");
}

TEST(Engine, ALineWithTwoClicksIsAddedAndShown) {
  Engine engine;
  // The command name is accepted in lower case.
  engine.begin_command("line");
  engine.click(0, 0, false);
  const auto before = engine.data_version();
  // The second click adds the segment at once, and LINE goes on waiting for a further point.
  const auto answer = Json::parse(engine.click(10, 0, false));
  EXPECT_EQ(answer["continued"], true);
  EXPECT_GT(engine.data_version(), before);
  const auto lines = Json::parse(engine.entities_by_type("LINE"));
  ASSERT_EQ(lines.size(), 1u);
  const auto record = Json::parse(engine.entity_json(lines[0].get<std::string>()));
  EXPECT_EQ(record["type"], "Line");
  EXPECT_FALSE(engine.display_list_binary().empty());
  engine.cancel_command();
  EXPECT_EQ(Json::parse(engine.command_state())["status"], "idle");
}

TEST(Engine, ClicksWithoutACommandPickAndWindowsSelect) {
  Engine engine;
  engine.drawing().doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  // With no command active, the click at (5,1) lies 1 off the line and picks it.
  EXPECT_EQ(Json::parse(engine.click(5, 1, false))["selection"].size(), 1u);
  EXPECT_EQ(engine.clear_selection(), "[]");
  // The window from (-1,-1) to (11,1) encloses the whole line.
  EXPECT_EQ(Json::parse(engine.select_window(-1, -1, 11, 1, false)).size(), 1u);
}

TEST(Engine, ScriptErrorsAreRaised) {
  Engine engine;
  EXPECT_THROW(engine.execute_command_string(""), EngineError);
  // Scripts report failure by throwing, unlike begin_command, which the step delta tests call with
  // an unknown name without expecting an exception.
  EXPECT_THROW(engine.execute_command_string("NOSUCHCOMMAND 1 2"), EngineError);
}

TEST(Engine, SaveAndLoadRoundTrip) {
  Engine engine;
  engine.drawing().doc().add_entity(make::circle({1, 2, 0}, 3));
  engine.set_filename("a.dxf");
  const std::string text = engine.save_dxf_to_string();
  Engine other;
  const auto version = other.data_version();
  EXPECT_EQ(Json::parse(other.load_dxf(text))["status"], "ok");
  EXPECT_GT(other.data_version(), version);
  EXPECT_EQ(Json::parse(other.entities_by_type("circle")).size(), 1u);
  // A freshly loaded drawing counts as modified.
  EXPECT_TRUE(other.is_modified());
  // A failed load changes nothing.
  const auto kept = other.data_version();
  // The malformed text is rejected whole: the version and the loaded circle stay as they were.
  EXPECT_EQ(Json::parse(other.load_dxf("  0\nSECTION\n1.0\nX\n  0\nEOF\n"))["status"], "error");
  EXPECT_EQ(other.data_version(), kept);
  EXPECT_EQ(other.entity_count(), 1u);
}

TEST(Engine, AGroupIsSavedLoadedAndUndone) {
  Engine engine;
  engine.drawing().doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  engine.drawing().doc().add_entity(make::circle({50, 50, 0}, 5));
  engine.begin_command("GROUP");
  // N starts a named group, and G1 is its name.
  for (const char* text : {"N", "G1"}) engine.enter_text(text);
  engine.click(5, 0, false);
  engine.click(55, 50, false);
  // This last text entry ends the picking and creates the group.
  engine.enter_text("完成");
  // A fresh engine per load keeps the two loads apart. A missing group yields an empty list, so
  // the comparison fails on content.
  const auto members_after_load = [](const std::string& text) {
    Engine other;
    EXPECT_EQ(Json::parse(other.load_dxf(text))["status"], "ok");
    std::vector<std::string> kinds;
    const EntityGroup* group = other.drawing().doc().groups().find("G1");
    if (!group) return kinds;
    for (const EntityId& id : group->members)
      kinds.push_back(std::string(entity_kind_name(kind_of(*other.drawing().doc().get_entity(id)))));
    return kinds;
  };
  // Members keep their pick order, line then circle, through save and load.
  EXPECT_EQ(members_after_load(engine.save_dxf_to_string()), (std::vector<std::string>{"Line", "Circle"}));
  engine.undo();
  EXPECT_EQ(engine.drawing().doc().groups().find("G1"), nullptr);
  Engine other;
  // A save made after the undo must carry no group at all.
  other.load_dxf(engine.save_dxf_to_string());
  EXPECT_EQ(other.drawing().doc().groups().size(), 0u);
}

TEST(Engine, AWriteErrorIsRaised) {
  Engine engine;
  // A NaN coordinate makes the save throw rather than return text.
  engine.drawing().doc().add_entity(make::point({NAN, 0, 0}));
  EXPECT_THROW(engine.save_dxf_to_string(), EngineError);
}

TEST(Engine, ClearDropsAnActiveCommandAndRaisesTheVersionByOne) {
  Engine engine;
  engine.begin_command("LINE");
  engine.click(0, 0, false);
  const auto before = engine.data_version();
  // Clearing in the middle of LINE, after one point, drops the command as well as the drawing.
  engine.clear();
  EXPECT_EQ(engine.data_version(), before + 1);
  EXPECT_EQ(Json::parse(engine.command_state())["status"], "idle");
  EXPECT_FALSE(engine.drawing().history().can_undo());
}

TEST(Engine, ASettingCommandAnswersAnIdThatNamesNoEntityAndUndoes) {
  Engine engine;
  // "LTS" starts the LTSCALE setting command.
  engine.begin_command("LTS");
  const auto answer = Json::parse(engine.enter_text("2.5"));
  ASSERT_TRUE(answer.contains("entityId"));
  // The answer's entityId names no entity, so entity_json answers an empty object for it.
  EXPECT_EQ(engine.entity_json(answer["entityId"].get<std::string>()), "{}");
  EXPECT_EQ(engine.get_sysvar("LTSCALE"), R"({"status":"ok","value":2.5})");
  engine.undo();
  // Undo restores the default of 1.0, so the setting was recorded as an undo step.
  EXPECT_EQ(engine.get_sysvar("LTSCALE"), R"({"status":"ok","value":1.0})");
  engine.begin_command("PURGE");
  // Enter accepts PURGE's default. The message reports nothing purged and one referenced item
  // skipped.
  const auto purged = Json::parse(engine.enter_text(""));
  EXPECT_EQ(purged["message"], "Purged 0 items:\nSkipped 1 referenced items.\n");
}
