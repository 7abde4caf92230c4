/*
 * Tests block definitions, purging, xrefs and attribute definitions against a Drawing or its
 * Document. Registering a selection as a block takes those entities out of the visible drawing
 * while they stay stored. Redefining a block erases the members it drops, and definitions that
 * would contain themselves are refused. The purge and xref tests check which table entries are
 * removed or kept and how names are derived; register and bind are each seen to add one to
 * data_version, while refusals leave it unchanged. The later tests run commands inside a
 * RecordedStep to show that xref, dynamic-block and clip records are undone and redone like
 * entities.
 */
#include "cad/core/block_ops.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "cad/core/recorded_step.h"

using namespace cad;

namespace {
// Every purge kind the tests use, so one call covers layers, text styles and block definitions
// together.
const std::vector<PurgeKind> kEveryPurgeKind{PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition};
}  // namespace

TEST(Blocks, RegisterMakesMembersThatLeaveTheDrawingButStayInTheStore) {
  Drawing d;
  const EntityId a = d.doc().add_entity(make::line({0, 0, 0}, {10, 10, 0}));
  const EntityId b = d.doc().add_entity(make::circle({50, 50, 0}, 1));
  std::size_t count = 0;
  const auto version = d.data_version();
  // The name is given with spaces and stored trimmed as "Door". The random id names no entity, so
  // count reports only the one member actually moved, a.
  EXPECT_TRUE(register_block_definition(d, " Door ", {a, Uuid::random_v4()}, &count).ok);
  EXPECT_EQ(count, 1u);
  // One successful register adds exactly one to the data version.
  EXPECT_EQ(d.data_version(), version + 1);
  EXPECT_TRUE(d.full_resync());
  EXPECT_TRUE(d.doc().is_block_member(a));
  EXPECT_TRUE(d.doc().blocks().definitions.find("Door"));
  // Block members are left out of type queries, so the line no longer shows up as a LINE.
  EXPECT_TRUE(entities_of_type(d.doc(), "LINE").empty());
  // Extents now come only from the circle at (50,50) with radius 1, so min x is 50 - 1 = 49. The
  // member line from 0 to 10 no longer counts.
  EXPECT_EQ(drawing_extents(d.doc())->min.x, 49);
  // Members stay in the store, so the entity count is still two.
  EXPECT_EQ(d.doc().entity_count(), 2u);
  (void)b;
}

TEST(Blocks, RegisterRefusals) {
  Drawing d;
  const EntityId p = d.doc().add_entity(make::point({0, 0, 0}));
  const auto version = d.data_version();
  // A name made only of spaces counts as empty once trimmed.
  EXPECT_EQ(register_block_definition(d, "  ", {p}).message, "name required");
  EXPECT_EQ(register_block_definition(d, "B", {}).message, "no selection");
  // An id that names no entity leaves the selection empty, which gets the same refusal as an empty
  // list.
  EXPECT_EQ(register_block_definition(d, "B", {Uuid::random_v4()}).message, "no selection");
  // None of the refusals changed the data version.
  EXPECT_EQ(d.data_version(), version);
}

TEST(Blocks, ReplacingADefinitionErasesMembersItNoLongerHolds) {
  Drawing d;
  const EntityId a = d.doc().add_entity(make::point({0, 0, 0}));
  const EntityId b = d.doc().add_entity(make::point({1, 0, 0}));
  register_block_definition(d, "B", {a});
  // Redefining B with only b replaces its member list and erases a, which the new definition
  // dropped.
  register_block_definition(d, "B", {b});
  EXPECT_FALSE(d.doc().get_entity(a));
  EXPECT_EQ(d.doc().blocks().definitions.find("B")->members, std::vector<EntityId>{b});
}

TEST(Blocks, ABlockCannotContainItself) {
  Drawing d;
  const EntityId p = d.doc().add_entity(make::point({0, 0, 0}));
  register_block_definition(d, "A", {p});
  const EntityId ref_a = d.doc().add_entity(make::block_reference("A", {0, 0, 0}, {}));
  register_block_definition(d, "B", {ref_a});
  const EntityId ref_b = d.doc().add_entity(make::block_reference("B", {0, 0, 0}, {}));
  // A would hold B, which holds A.
  EXPECT_EQ(register_block_definition(d, "A", {ref_b}).message, "block cannot contain itself: A");
  // A reference to C, a block that does not exist yet, used as C's own member: a direct
  // self-reference is refused too.
  const EntityId self = d.doc().add_entity(make::block_reference("C", {0, 0, 0}, {}));
  EXPECT_FALSE(register_block_definition(d, "C", {self}).ok);
  // The refused redefinition of A left its old member list intact.
  EXPECT_EQ(d.doc().blocks().definitions.find("A")->members, std::vector<EntityId>{p});
}

TEST(Purge, AllOnANewDrawingPurgesNothing) {
  Drawing d;
  const auto out = purge(d, kEveryPurgeKind);
  EXPECT_TRUE(out.result.ok);
  EXPECT_TRUE(out.purged.empty());
  // Purging every kind on a fresh drawing keeps one referenced entry named Standard and lists it
  // as skipped.
  ASSERT_EQ(out.skipped_referenced.size(), 1u);
  EXPECT_EQ(out.skipped_referenced[0].name, "Standard");
  EXPECT_EQ(d.data_version(), 2u);
}

TEST(Purge, UnusedLayersGoUsedOnesStay) {
  Drawing d;
  create_layer(d, "Empty");
  create_layer(d, "Used");
  auto line = make::line({0, 0, 0}, {1, 1, 0});
  // Putting an entity on Used is what marks that layer as referenced; Empty holds nothing and is
  // purged.
  line.props.layer = d.doc().layers().find("Used")->id;
  d.doc().add_entity(line);
  const auto out = purge(d, {PurgeKind::Layer});
  ASSERT_EQ(out.purged.size(), 1u);
  EXPECT_EQ(out.purged[0].name, "Empty");
  // Used is kept, yet skipped_referenced stays empty for this layer purge.
  EXPECT_TRUE(out.skipped_referenced.empty());
  EXPECT_TRUE(d.doc().layers().find("Used"));
}

TEST(Purge, TextStylesStillInUseAreKept) {
  Drawing d;
  for (const char* name : {"Notes", "Titles", "DimText"}) {
    TextStyle style;
    style.name = name;
    d.doc().change_text_styles().add(style);
  }
  auto text = make::text({0, 0, 0}, "x", 2.5);
  text.set_style_name("Titles");
  d.doc().add_entity(text);
  // A dimension style that names DimText also counts as a use of that text style.
  d.doc().change_dim_styles().find("ISO-25")->text_style = "DimText";
  const auto out = purge(d, {PurgeKind::TextStyle});
  ASSERT_EQ(out.purged.size(), 1u);
  EXPECT_EQ(out.purged[0].name, "Notes");
  // Three styles are reported as skipped: Titles, DimText and one style that a new drawing already
  // holds.
  EXPECT_EQ(out.skipped_referenced.size(), 3u);
  EXPECT_TRUE(d.doc().tables().text_styles.find("Titles"));
}

TEST(Purge, UnreferencedBlocksGoWithTheirMembers) {
  Drawing d;
  const EntityId a = d.doc().add_entity(make::point({0, 0, 0}));
  const EntityId b = d.doc().add_entity(make::point({1, 0, 0}));
  register_block_definition(d, "Unused", {a});
  register_block_definition(d, "Used", {b});
  d.doc().add_entity(make::block_reference("Used", {0, 0, 0}, {}));
  const EntityId c = d.doc().add_entity(make::point({2, 0, 0}));
  // This block has no reference at all, yet its name starting with * keeps it through the purge.
  register_block_definition(d, "*U1", {c});
  const auto out = purge(d, {PurgeKind::BlockDefinition});
  ASSERT_EQ(out.purged.size(), 1u);
  EXPECT_EQ(out.purged[0].name, "Unused");
  // Purging a block also erases its member entity a.
  EXPECT_FALSE(d.doc().get_entity(a));
  // Used is the only skipped entry; the reference added above keeps it.
  ASSERT_EQ(out.skipped_referenced.size(), 1u);
  EXPECT_TRUE(d.doc().blocks().definitions.find("*U1"));  // anonymous: kept, not listed
}

TEST(Xref, AttachNamesAfterTheFileStem) {
  Drawing d;
  // With no name given, the xref is named after the file stem: the directory and the last
  // extension are dropped, so "dir/site.plan.dxf" gives "site.plan".
  auto out = xref_command(d, "attach", XrefParams{{}, "dir/site.plan.dxf"});
  EXPECT_TRUE(out.result.ok);
  EXPECT_EQ(out.name, "site.plan");
  // The action is matched after trimming and ignoring case. A second xref with the same stem is
  // refused with the load-failure message.
  EXPECT_EQ(xref_command(d, "ATTACH ", XrefParams{{}, "other/site.plan.dxf"}).result.message,
            "XREF load failed: XREF 'site.plan' is already attached");
  EXPECT_EQ(xref_command(d, "attach", XrefParams{{}, "  "}).result.message, "path required");
  // A file name that starts with a dot keeps the whole name as its stem.
  EXPECT_EQ(xref_command(d, "overlay", XrefParams{{}, "a/.hidden"}).name, ".hidden");
  // A path that ends in a slash has no file name, so the default name XREF is used.
  EXPECT_EQ(xref_command(d, "attach", XrefParams{{}, "a/"}).name, "XREF");
  // An unknown action is echoed back in lower case in the refusal.
  EXPECT_EQ(xref_command(d, "Merge", XrefParams{}).result.message, "unknown xref action: merge");
  // The data version still reads 1 after these attaches, whereas bind below adds one.
  EXPECT_EQ(d.data_version(), 1u);
}

TEST(Xref, ListUnloadReloadDetach) {
  Drawing d;
  xref_command(d, "attach", XrefParams{"B", "b.dxf"});
  xref_command(d, "overlay", XrefParams{"A", "a.dxf"});
  auto list = xref_command(d, "list", XrefParams{});
  ASSERT_EQ(list.list.size(), 2u);
  // A comes first in the list even though B was attached first.
  EXPECT_EQ(list.list[0].name, "A");
  EXPECT_TRUE(list.list[0].is_overlay);
  EXPECT_TRUE(xref_command(d, "unload", XrefParams{"A", {}}).result.ok);
  EXPECT_EQ(xref_command(d, "list", XrefParams{}).list[0].state, "unloaded");
  EXPECT_EQ(xref_command(d, "reload", XrefParams{"Z", {}}).result.message, "XREF not found: Z");
  // Reload with no name reloads every attached xref, here both of them.
  auto reload = xref_command(d, "reload", XrefParams{});
  EXPECT_EQ(reload.reloaded.size(), 2u);
  EXPECT_EQ(xref_command(d, "detach", XrefParams{"Q", {}}).result.message, "XREF 'Q' not found");
  xref_command(d, "detach", XrefParams{"A", {}});
  xref_command(d, "detach", XrefParams{"B", {}});
  // With no xrefs left, reload reports no_xrefs instead of a list.
  EXPECT_TRUE(xref_command(d, "reload", XrefParams{}).no_xrefs);
}

TEST(Xref, BindPicksAFreeBlockNameAndRenamesLayersWithoutClashes) {
  Drawing d;
  const EntityId p = d.doc().add_entity(make::point({0, 0, 0}));
  // A$0 is already a block, so binding A must go on to A$1.
  register_block_definition(d, "A$0", {p});
  create_layer(d, "A|X");
  create_layer(d, "B|A|X");
  create_layer(d, "A|Y");
  create_layer(d, "A$0|Y");  // already taken: the bound layer must not clash with it
  xref_command(d, "attach", XrefParams{"A", "a.dxf"});
  const auto version = d.data_version();
  // Bind turns the xref into a block with the first free A$n name and renames the layers prefixed
  // A|.
  auto out = xref_command(d, "bind", XrefParams{"A", {}});
  ASSERT_TRUE(out.result.ok);
  EXPECT_EQ(out.block_name, "A$1");
  // Layers get their own free suffix: A|X becomes A$0|X because that name is free, while A|Y
  // becomes A$1|Y because A$0|Y is taken.
  EXPECT_TRUE(d.doc().layers().find("A$0|X"));
  // Only names starting with A| are renamed, so B|A|X is left alone.
  EXPECT_TRUE(d.doc().layers().find("B|A|X"));
  EXPECT_TRUE(d.doc().layers().find("A$1|Y"));
  EXPECT_EQ(d.data_version(), version + 1);
  // Bind removes the xref record itself.
  EXPECT_TRUE(d.doc().blocks().xrefs.empty());
  EXPECT_EQ(xref_command(d, "insert", XrefParams{}).result.message, "name required");
}

TEST(Blocks, SetMembersKeepsTheDefinitionAndErasesWhatLeaves) {
  Drawing d;
  const EntityId a = d.doc().add_entity(make::point({0, 0, 0}));
  const EntityId b = d.doc().add_entity(make::point({1, 0, 0}));
  ASSERT_TRUE(define_block(d.doc(), "B", {a}).ok);
  d.doc().change_block_definitions().find("B")->base_point = {5, 5, 0};
  // set_block_members changes only the member list: the base point set above survives, and a, no
  // longer a member, is erased.
  ASSERT_TRUE(set_block_members(d.doc(), "B", {b}).ok);
  EXPECT_EQ(d.doc().blocks().definitions.find("B")->base_point, (Point3D{5, 5, 0}));
  EXPECT_FALSE(d.doc().get_entity(a));
  EXPECT_TRUE(d.doc().is_block_member(b));
  // Unlike register, set_block_members refuses a block name that does not exist.
  EXPECT_EQ(set_block_members(d.doc(), "C", {}).message, "block not found: C");
  const EntityId inner = d.doc().add_entity(make::block_reference("B", {0, 0, 0}, {}));
  // A reference to B among B's own members is refused.
  EXPECT_EQ(set_block_members(d.doc(), "B", {b, inner}).message, "block cannot contain itself: B");
}

TEST(Blocks, FreeNamesCountFromOne) {
  Drawing d;
  // The base name is returned as it is while free. Otherwise the base gets the lowest unused
  // number from 1: with U2 taken it is U1, and with U1 also taken it is U3.
  EXPECT_EQ(free_block_name(d.doc(), "U"), "U");
  define_block(d.doc(), "U", {});
  define_block(d.doc(), "U2", {});
  EXPECT_EQ(free_block_name(d.doc(), "U"), "U1");
  define_block(d.doc(), "U1", {});
  EXPECT_EQ(free_block_name(d.doc(), "U"), "U3");
}

TEST(Xref, TheRuleInARecordedStepIsUndone) {
  Drawing d;
  // Takes the pending display changes first, so the full_resync check below reflects only the
  // recorded attach.
  d.take_display_changes();
  {
    RecordedStep step(d);
    // Name and path are both trimmed, so the record is keyed "site" with path "site.dxf".
    ASSERT_TRUE(xref_command(d.doc(), "attach", XrefParams{" site ", " site.dxf "}).result.ok);
    step.commit();
  }
  EXPECT_EQ(d.doc().blocks().xrefs.at("site").path, "site.dxf");
  EXPECT_TRUE(d.full_resync());
  {
    RecordedStep step(d);
    xref_command(d.doc(), "unload", XrefParams{"site", {}});
    step.commit();
  }
  // The first undo reverts the unload and the second the attach; redo then brings the attach back.
  d.undo();
  EXPECT_TRUE(d.doc().blocks().xrefs.at("site").loaded);
  d.undo();
  EXPECT_TRUE(d.doc().blocks().xrefs.empty());
  d.redo();
  EXPECT_EQ(d.doc().blocks().xrefs.count("site"), 1u);
}

TEST(Blocks, DynamicBlockAndClipRecordsAreJournaled) {
  Drawing d;
  // Set up outside any step, so this record is the starting state that undo returns to.
  d.doc().change_dynamic_blocks()["door"] = {{"Open", "Closed"}, "Open"};
  const EntityId ref = d.doc().add_entity(make::block_reference("door", {0, 0, 0}, {}));
  {
    RecordedStep step(d);
    // A dynamic-block state change and a clip record created through operator[] are recorded in
    // the same step.
    d.doc().change_dynamic_blocks().at("door").current_state = "Closed";
    d.doc().change_reference_clips()[ref].inverted = true;
    step.commit();
  }
  // The two record edits make up a single undo entry.
  EXPECT_EQ(d.history().undo_stack().size(), 1u);
  d.doc().begin_transaction();
  d.doc().change_reference_clips().clear();
  // Rolling back a transaction restores the clip records that it cleared.
  d.doc().rollback_transaction();
  EXPECT_TRUE(d.doc().blocks().clips.at(ref).inverted);
  // Undo returns the dynamic block to Open and removes the clip record that the step created.
  d.undo();
  EXPECT_EQ(d.doc().blocks().dynamic_blocks.at("door").current_state, "Open");
  EXPECT_TRUE(d.doc().blocks().clips.empty());
}

TEST(Blocks, AttributeDefinitionsGoToModelSpaceOrIntoTheirBlockAsOneUndoStep) {
  Drawing d;
  d.doc().change_sysvars().set_real("TEXTSIZE", 4.0);
  std::vector<EntityId> made;
  {
    // OneStep makes both attribute definitions a single undo entry, as the undo below confirms.
    RecordedStep step(d, StepRecord::OneStep);
    // *Model_Space puts the definitions in model space rather than in a block. Tags are trimmed
    // and uppercased, and an empty prompt and default are accepted.
    ASSERT_TRUE(define_attributes(d.doc(), "*Model_Space", {{" title ", "Title?", "Plan"}, {"no", "", ""}}, &made).ok);
    step.commit();
  }
  ASSERT_EQ(made.size(), 2u);
  const auto& first = entity_as<AttDefEntity>(*d.doc().get_entity(made[0]));
  const auto& second = entity_as<AttDefEntity>(*d.doc().get_entity(made[1]));
  EXPECT_EQ(first.tag, "TITLE");
  EXPECT_EQ(first.prompt, "Title?");
  EXPECT_EQ(first.default_value, "Plan");
  // The height comes from the TEXTSIZE system variable set above.
  EXPECT_EQ(first.height, 4.0);
  // The first definition sits at the origin.
  EXPECT_EQ(first.position, (Point3D{0, 0, 0}));
  EXPECT_EQ(second.position, (Point3D{0, -6, 0})) << "each further definition a line below";
  EXPECT_FALSE(d.doc().is_block_member(made[0]));
  d.undo();
  EXPECT_EQ(d.doc().entity_count(), 0u) << "both went in one step";

  const EntityId line = d.doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(define_block(d.doc(), "Tag", {line}).ok);
  // Naming a block makes each new definition a member of that block.
  ASSERT_TRUE(define_attributes(d.doc(), "Tag", {{"a", "A?", "1"}}, &made).ok);
  EXPECT_TRUE(d.doc().is_block_member(made[0]));
  const auto defs = attribute_definitions(d.doc(), "Tag");
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0]->tag, "A");
  // A reference built from the block gets one attribute per definition, each starting from the
  // definition's default value.
  const BlockEntity reference = reference_to_block(d.doc(), "Tag", {10, 20, 0});
  ASSERT_EQ(reference.attributes.size(), 1u);
  EXPECT_EQ(reference.attributes[0].value, "1");
}

TEST(Blocks, AttributeDefinitionRefusals) {
  Document doc;
  EXPECT_EQ(define_attributes(doc, "", {}).message, "no attribute definitions");
  // A blank tag in the second entry makes the whole list fail; none of the refusals in this test
  // adds an entity.
  EXPECT_EQ(define_attributes(doc, "", {{"ok", "", ""}, {"  ", "p", "d"}}).message, "标签不能为空");
  EXPECT_EQ(define_attributes(doc, "Nowhere", {{"a", "", ""}}).message, "block not found: Nowhere");
  EXPECT_EQ(doc.entity_count(), 0u);
}
