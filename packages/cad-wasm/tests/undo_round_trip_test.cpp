// Every operation that changes the drawing, run through the engine, then
// undone and redone: undo must give back the document as it was and redo the
// document as the operation left it, whichever way the change was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

// What undo must put back: the entities in draw order with their handles,
// the layers (by name: a layer brought back by undo may come last), the
// current layer and the block definitions with their members.
struct DocumentImage {
  // Each entity is paired with the handle the document gives its id, so an undo that restores an
  // entity under another handle makes the images differ.
  std::vector<std::pair<std::optional<Handle>, EntityRecord>> entities;
  std::vector<Layer> layers;
  std::optional<std::string> current_layer;
  std::vector<BlockDefinition> blocks;
  std::vector<EntityId> block_members;
  // The defaulted comparison checks every field, so before and after must match in entities,
  // handles, layers, current layer, blocks and members all at once.
  bool operator==(const DocumentImage&) const = default;
};

DocumentImage image_of(const Document& doc) {
  DocumentImage image;
  // ordered_entities gives draw order, so an undo that puts an entity back in another place also
  // counts as a difference.
  for (const EntityRecord* e : doc.ordered_entities()) image.entities.emplace_back(doc.handle_of(id_of(*e)), *e);
  image.layers = doc.layers().records();
  // Layers are sorted by name so that a layer brought back by undo at the end of the table still
  // compares equal.
  std::sort(image.layers.begin(), image.layers.end(), [](const Layer& a, const Layer& b) { return a.name < b.name; });
  // CLAYER is read as optional text, so an image with no current layer matches only another image
  // with none.
  image.current_layer = doc.sysvars().get_text("CLAYER");
  image.blocks = doc.blocks().definitions.records();
  image.block_members.assign(doc.block_members().begin(), doc.block_members().end());
  // Members are sorted by their id text, so the comparison does not depend on the order
  // block_members yields them in.
  std::sort(image.block_members.begin(), image.block_members.end(),
            [](const EntityId& a, const EntityId& b) { return a.to_string() < b.to_string(); });
  return image;
}

// A drawing with a line and a circle on layer "0", a line on "Walls", and
// an empty layer "Doors".
struct Drafted {
  // The wall is moved to Walls after both layers exist, leaving Walls holding one entity and Doors
  // empty; the delete and rename cases rely on exactly this.
  Drafted() {
    line = drawn(engine.execute_command("LINE", "[0,0,10,0]"));
    circle = drawn(engine.execute_command("CIRCLE", "[20,0,5]"));
    wall = drawn(engine.execute_command("LINE", "[0,10,10,10]"));
    engine.create_layer("Walls");
    engine.create_layer("Doors");
    engine.set_entity_property(wall.to_string(), "layer", "Walls");
  }
  // Reads the "entity_id" field of a command's JSON answer and parses it into an entity id.
  static EntityId drawn(const std::string& answer) {
    return *Uuid::parse(Json::parse(answer)["entity_id"].get<std::string>());
  }
  Engine engine;
  EntityId line, circle, wall;
};

using Step = std::function<void(Drafted&)>;

struct UndoCase {
  const char* name;
  Step prepare;                          // not part of what is undone
  Step operation;                        // one user action
  // With nullopt, only a rise of some size is checked, not its amount.
  std::optional<std::uint64_t> raises;  // data version rise, where fixed
  // False for an edit that leaves the document as it was; the images before and after must then be
  // equal.
  bool changes_document = true;
};

}  // namespace

TEST(UndoRoundTrip, EveryChangeIsUndoneAndRedoneWhole) {
  const Step nothing = [](Drafted&) {};
  const UndoCase cases[] = {
      {"LINE by two clicks", nothing,
       [](Drafted& d) {
         d.engine.begin_command("LINE");
         d.engine.click(0, 5, false);
         d.engine.click(10, 5, false);
         // Cancelling after the second click ends LINE with one segment drawn, so the whole action
         // raises the version by exactly 1.
         d.engine.cancel_command();
       },
       1},
      {"CIRCLE by a click and a typed radius", nothing,
       [](Drafted& d) {
         d.engine.begin_command("CIRCLE");
         d.engine.click(50, 50, false);
         d.engine.enter_text("4");
       },
       std::nullopt},
      {"scripted LINE", nothing, [](Drafted& d) { d.engine.execute_command_string("LINE 1 1 2 2"); }, 1},
      {"grip drag of a line end", nothing,
       [](Drafted& d) {
         // Grips are listed for the entity first; the drag that follows names one of them by its
         // index.
         d.engine.grips_for(d.line.to_string());
         d.engine.grip_drag(1, 20, 20);
       },
       1},
      {"grip edit in Move mode", nothing,
       [](Drafted& d) {
         d.engine.grips_for(d.circle.to_string());
         d.engine.grip_select(0);
         d.engine.grip_set_mode(1);
         d.engine.grip_edit_drag(30, 30);
       },
       1},
      {"property edit", nothing, [](Drafted& d) { d.engine.set_entity_property(d.circle.to_string(), "r", "9"); }, 1},
      {"property edit to the value it has", nothing,
       [](Drafted& d) { d.engine.set_entity_property(d.line.to_string(), "layer", "0"); }, 1, false},
      {"layer created", nothing, [](Drafted& d) { d.engine.create_layer("Roof"); }, 1},
      {"layer holding entities deleted", nothing, [](Drafted& d) { d.engine.delete_layer("Walls"); }, 1},
      {"current layer renamed", [](Drafted& d) { d.engine.set_current_layer("Doors"); },
       [](Drafted& d) { d.engine.rename_layer("Doors", "Gates"); }, 1},
      {"current layer changed", nothing, [](Drafted& d) { d.engine.set_current_layer("Walls"); }, 1},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    Drafted d;
    // Prepare runs before the snapshot, so its changes (such as making Doors current before it is
    // renamed) are not part of what undo must restore.
    c.prepare(d);
    Drawing& drawing = d.engine.drawing();
    const DocumentImage before = image_of(drawing.doc());
    const std::uint64_t v0 = d.engine.data_version();

    c.operation(d);
    const DocumentImage after = image_of(drawing.doc());
    const std::uint64_t v1 = d.engine.data_version();
    // A changing case needs after != before; the no-op case (changes_document false) needs after
    // == before, so the comparison must equal true.
    ASSERT_NE(after == before, c.changes_document);
    if (c.raises) EXPECT_EQ(v1, v0 + *c.raises);
    else EXPECT_GT(v1, v0);

    d.engine.undo();
    EXPECT_TRUE(image_of(drawing.doc()) == before) << "undo gives back the document as it was";
    // Undo raises the data version by one more: from v1 to v1 + 1, and redo then to v1 + 2.
    EXPECT_EQ(d.engine.data_version(), v1 + 1);
    EXPECT_TRUE(d.engine.can_redo());

    d.engine.redo();
    EXPECT_TRUE(image_of(drawing.doc()) == after) << "redo gives back the document as the operation left it";
    EXPECT_EQ(d.engine.data_version(), v1 + 2);
    // The single step has been reapplied, so nothing is left to redo.
    EXPECT_FALSE(d.engine.can_redo());
  }
}

// Each case must change the document and raise the version by its fixed amount, yet leave the undo
// stack as long as it was and ask for a full resync.
TEST(UndoRoundTrip, WholesaleChangesRecordNoUndoStepAndRedrawEverything) {
  const UndoCase cases[] = {
      {"layer switched off", [](Drafted&) {},
       [](Drafted& d) { d.engine.set_layer_property("Walls", "visible", "false"); }, 1},
      {"purge", [](Drafted&) {}, [](Drafted& d) { d.engine.purge("ALL"); }, 1},
      {"block registered", [](Drafted&) {},
       [](Drafted& d) { d.engine.register_block_definition("B", "[\"" + d.line.to_string() + "\"]"); }, 1},
      {"external reference inserted",
       [](Drafted& d) { d.engine.xref_command("attach", R"({"path":"site.dxf"})"); },
       [](Drafted& d) { d.engine.xref_command("insert", R"({"name":"site"})"); }, 1},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    Drafted d;
    c.prepare(d);
    Drawing& drawing = d.engine.drawing();
    // Display changes queued by the setup are taken first, so the full resync seen afterwards
    // comes from the operation.
    drawing.take_display_changes();
    const DocumentImage before = image_of(drawing.doc());
    const std::uint64_t v0 = d.engine.data_version();
    const std::size_t steps = drawing.history().undo_stack().size();
    c.operation(d);
    EXPECT_FALSE(image_of(drawing.doc()) == before);
    // Every case here sets raises to 1, so the dereference always has a value.
    EXPECT_EQ(d.engine.data_version(), v0 + *c.raises);
    // Comparing stack sizes shows that the operation pushed no undo step.
    EXPECT_EQ(drawing.history().undo_stack().size(), steps);
    EXPECT_TRUE(drawing.full_resync());
  }
}
