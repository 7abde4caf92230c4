// Steps that change settings rather than entities: system variables, layer
// properties, the coordinate systems and text styles are journaled once per
// step, undone and redone, and leave what changed outside the step alone.
// Also the document-level purge and the XP scale applied to a viewport.
#include <gtest/gtest.h>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "cad/core/layouts.h"
#include "cad/core/recorded_step.h"

using namespace cad;

namespace {

TEST(SettingsJournal, VariableChangeIsOneStepAndUndoKeepsOtherChanges) {
  Drawing d;
  {
    // Two writes to LTSCALE and one to a new name give two ops, since each variable is journaled
    // once per step, so undo goes straight back to LTSCALE 1.0 and removes NEWVAR.
    RecordedStep step(d);
    d.doc().change_sysvars().set_real("LTSCALE", 2.0);
    d.doc().change_sysvars().set_real("LTSCALE", 3.0);
    d.doc().change_sysvars().set_int("NEWVAR", 5);
    EXPECT_TRUE(step.commit());
  }
  ASSERT_EQ(d.history().undo_stack().size(), 1u);
  EXPECT_EQ(d.history().undo_stack().back().ops.size(), 2u) << "one operation per variable";
  // A change made outside any step (the page's own setting) survives the undo.
  d.doc().change_sysvars().set_int("OSMODE", 0);
  d.undo();
  EXPECT_EQ(d.doc().sysvars().get_real("LTSCALE"), 1.0);
  EXPECT_FALSE(d.doc().sysvars().get("NEWVAR"));
  EXPECT_EQ(d.doc().sysvars().get_int("OSMODE"), 0);
  d.redo();
  EXPECT_EQ(d.doc().sysvars().get_real("LTSCALE"), 3.0);
  EXPECT_EQ(d.doc().sysvars().get_int("NEWVAR"), 5);
}

TEST(SettingsJournal, UnchangedVariableRecordsNothing) {
  Drawing d;
  RecordedStep step(d);
  // Writing LTSCALE's current value 1.0 is not a change, so commit returns false and there is
  // nothing to undo.
  d.doc().change_sysvars().set_real("LTSCALE", 1.0);
  EXPECT_FALSE(step.commit());
  EXPECT_FALSE(d.history().can_undo());
}

TEST(SettingsJournal, LayerPropertiesUndoByLayerAndKeepRenames) {
  Drawing d;
  {
    RecordedStep step(d);
    ASSERT_TRUE(create_layer(d.doc(), "A").ok);
    step.commit();
  }
  {
    RecordedStep step(d);
    // Colour and lock change in one step on the layer found as A.
    Layer& a = *d.doc().change_layers().find("A");
    a.color = Color::aci(1);
    a.locked = true;
    step.commit();
  }
  // Renamed by the panel afterwards: undoing the colour finds the layer by id.
  ASSERT_TRUE(rename_layer(d, "A", "B").ok);
  d.undo();  // the rename
  d.undo();  // the colour
  const Layer* a = d.doc().layers().find("A");
  ASSERT_NE(a, nullptr);
  // Undo restores the colour and lock the layer had before the step, aci(7) and unlocked.
  EXPECT_EQ(a->color, Color::aci(7));
  EXPECT_FALSE(a->locked);
  d.redo();
  EXPECT_EQ(d.doc().layers().find("A")->color, Color::aci(1));
}

TEST(SettingsJournal, RollbackRestoresTheNewTables) {
  Document doc;
  // Rollback must restore every table touched after begin_transaction: LTSCALE back to 1.0, the
  // current UCS back to World, and no Notes style or G1 group.
  doc.begin_transaction();
  doc.change_sysvars().set_real("LTSCALE", 9.0);
  doc.change_ucs().current = "Elsewhere";
  doc.change_text_styles().put(TextStyle{.name = "Notes"});
  doc.change_groups().add(EntityGroup{"G1", {}, {}, true});
  doc.rollback_transaction();
  EXPECT_EQ(doc.groups().find("G1"), nullptr);
  EXPECT_EQ(doc.sysvars().get_real("LTSCALE"), 1.0);
  EXPECT_EQ(doc.tables().ucs.current, "World");
  EXPECT_EQ(doc.tables().text_styles.find("Notes"), nullptr);
}

TEST(SettingsJournal, UcsTableIsUndoneWhole) {
  Drawing d;
  {
    RecordedStep step(d);
    // Adding a system and switching to it are undone together, leaving a table equal to a
    // default-constructed one.
    UcsTable& ucs = d.doc().change_ucs();
    Ucs moved;
    moved.name = "Origin";
    moved.origin = {1, 2, 0};
    ucs.systems.add(moved);
    ucs.current = "Origin";
    step.commit();
  }
  EXPECT_EQ(d.doc().tables().ucs.current_system().origin.x, 1);
  d.undo();
  EXPECT_EQ(d.doc().tables().ucs, UcsTable{});
  d.redo();
  EXPECT_EQ(d.doc().tables().ucs.current, "Origin");
}

TEST(SettingsJournal, StepWithEntitiesAndSettingsRedrawsEverything) {
  Drawing d;
  d.take_display_changes();
  // Entity changes and a variable change in one step make the display reload everything rather
  // than take a list of ids.
  RecordedStep step(d);
  d.doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  d.doc().change_sysvars().set_real("LTSCALE", 2.0);
  step.commit();
  EXPECT_TRUE(d.full_resync());
}

TEST(UcsTable, AlwaysHoldsWorld) {
  UcsTable table;
  EXPECT_EQ(table.current, "World");
  EXPECT_TRUE(table.systems.remove("World").has_value()) << "World is reserved";
  // current_system falls back to World when current names a system that does not exist.
  table.current = "Gone";
  EXPECT_EQ(table.current_system().name, "World");
}

// --- purge on the document ------------------------------------------------------------

TEST(DocumentPurge, BlocksPurgedFirstFreeTheirMembersLayers) {
  Document doc;
  doc.change_layers().add(new_layer("INNER"));
  Line member = make::line({0, 0, 0}, {1, 0, 0});
  member.props.layer = doc.layers().find("INNER")->id;
  const EntityId id = doc.add_entity(member);
  BlockDefinition block = BlockDefinition::named("B");
  block.members = {id};
  doc.change_block_definitions().put(block);
  doc.set_block_member(id, true);

  // With blocks listed first, purging B also removes its member line; INNER is then unused and is
  // purged second.
  const PurgeOutcome out = purge(doc, {PurgeKind::BlockDefinition, PurgeKind::Layer});
  ASSERT_EQ(out.purged.size(), 2u);
  EXPECT_EQ(out.purged[0].name, "B");
  EXPECT_EQ(out.purged[1].name, "INNER") << "the member that held the layer is gone";
}

TEST(DocumentPurge, ReferencedLayerStays) {
  Document doc;
  doc.change_layers().add(new_layer("USED"));
  Line line = make::line({0, 0, 0}, {1, 0, 0});
  line.props.layer = doc.layers().find("USED")->id;
  doc.add_entity(line);
  // The top-level line keeps USED in use, so nothing is purged.
  const PurgeOutcome out = purge(doc, {PurgeKind::Layer, PurgeKind::BlockDefinition});
  EXPECT_TRUE(out.purged.empty());
  EXPECT_NE(doc.layers().find("USED"), nullptr);
}

TEST(DrawingPurge, StillRecordsNoUndo) {
  Drawing d;
  d.doc().change_layers().add(new_layer("EMPTY"));
  const auto version = d.data_version();
  // On a Drawing, purge removes the empty layer without an undo step but raises the version by
  // one.
  const PurgeOutcome out = purge(d, {PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition});
  EXPECT_TRUE(out.result.ok);
  EXPECT_EQ(out.purged.size(), 1u);
  EXPECT_FALSE(d.history().can_undo());
  EXPECT_EQ(d.data_version(), version + 1);
}

// --- XP scale on a viewport ---------------------------------------------------------------

TEST(ApplyXpScale, Cases) {
  struct Case {
    bool viewport;
    bool locked;
    const char* text;
    const char* refusal;  // null: applied
  };
  // Applied, 1=100XP gives a scale factor of 1/100 = 0.01; the refusals are a non-viewport entity,
  // a locked viewport, a zero drawing-units side and an empty string, each with its exact message.
  const Case cases[] = {
      {true, false, "1=100XP", nullptr},
      {false, false, "1=100XP", "Invalid viewport"},
      {true, true, "1=100XP", "Viewport is locked. Unlock first with VPORT → Lock → Off"},
      {true, false, "1=0XP", "drawing_units must be positive"},
      {true, false, "", "empty XP scale string"},
  };
  for (const Case& c : cases) {
    ViewportEntity vp;
    vp.locked = c.locked;
    EntityRecord entity = c.viewport ? EntityRecord(vp) : EntityRecord(make::line({0, 0, 0}, {1, 0, 0}));
    // The copy lets each refusal be checked to leave the entity exactly as it was.
    const EntityRecord before = entity;
    const OpResult result = apply_xp_scale(entity, c.text);
    if (!c.refusal) {
      ASSERT_TRUE(result.ok) << c.text;
      EXPECT_DOUBLE_EQ(entity_as<ViewportEntity>(entity).scale_factor, 0.01);
      EXPECT_EQ(entity_as<ViewportEntity>(entity).standard_scale, "1=100XP");
    } else {
      EXPECT_EQ(result.message, c.refusal) << c.text;
      EXPECT_EQ(entity, before) << "a refusal changes nothing";
    }
  }
}

}  // namespace
