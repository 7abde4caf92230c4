/*
 * Exercises the layer editing calls on a Drawing, checking the reply messages, the layer records
 * left behind, and the effect on data_version, the undo history and display resync. create_layer
 * is expected to leave an undo step. add_layer and set_layer_property are expected to leave none.
 */
#include "cad/core/layer_ops.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(LayerOps, CreateTrimsAndRefusesDuplicatesAndBlanks) {
  Drawing d;
  std::string created;
  // Surrounding blanks are trimmed, and the stored name is passed back through the out pointer.
  EXPECT_TRUE(create_layer(d, "  Walls  ", &created).ok);
  EXPECT_EQ(created, "Walls");
  // A duplicate name and a blank name are refused with separate messages, meaning "layer exists"
  // and "name is empty".
  EXPECT_EQ(create_layer(d, "Walls").message, "图层已存在");
  EXPECT_EQ(create_layer(d, "   ").message, "图层名不能为空");
  // This is version 2 after one successful create, against 1 after two add_layer calls in the next
  // test.
  EXPECT_EQ(d.data_version(), 2u);
  EXPECT_TRUE(d.history().can_undo());
}

TEST(LayerOps, AddLayerKeepsTheNameAndRecordsNothing) {
  Drawing d;
  // Unlike create_layer, the name is stored untrimmed and the new layer gets lineweight 25.
  add_layer(d, " Spaced ");
  ASSERT_TRUE(d.doc().layers().find(" Spaced "));
  EXPECT_EQ(d.doc().layers().find(" Spaced ")->lineweight, 25);
  add_layer(d, " Spaced ");
  // The two records are layer 0 and " Spaced ", so the repeated add leaves no second copy.
  EXPECT_EQ(d.doc().layers().size(), 2u);
  EXPECT_EQ(d.data_version(), 1u);
  EXPECT_FALSE(d.history().can_undo());
}

TEST(LayerOps, DeleteRefusals) {
  Drawing d;
  create_layer(d, "Walls");
  // The current-layer check runs before the layer-0 check, so deleting 0 while it is current
  // reports the current-layer message.
  EXPECT_EQ(delete_layer(d, "0").message, "不能删除当前图层");  // "0" is current
  set_current_layer(d, "Walls");
  EXPECT_EQ(delete_layer(d, "0").message, "不能删除图层 0");
  EXPECT_EQ(delete_layer(d, "WALLS").message, "不能删除当前图层");  // current, ignoring case
  // A missing layer falls through to an English lookup message that names the layer.
  EXPECT_EQ(delete_layer(d, "Nope").message, "record not found: Nope");
}

TEST(LayerOps, RenameRefusalsAndCurrentLayerFollows) {
  Drawing d;
  create_layer(d, "A");
  create_layer(d, "B");
  // Layer 0 cannot be renamed and is reported as if it did not exist.
  EXPECT_EQ(rename_layer(d, "0", "Zero").message, "原图层不存在");
  EXPECT_EQ(rename_layer(d, "Missing", "C").message, "原图层不存在");
  // A taken name and a blank name share one refusal message.
  EXPECT_EQ(rename_layer(d, "A", "B").message, "新名称无效或已存在");
  EXPECT_EQ(rename_layer(d, "A", "  ").message, "新名称无效或已存在");
  set_current_layer(d, "A");
  // The new name is trimmed, and because A was current, CLAYER now names C.
  EXPECT_TRUE(rename_layer(d, "A", " C ").ok);
  EXPECT_EQ(d.doc().sysvars().get_text("CLAYER"), "C");
}

TEST(LayerOps, SetCurrentRecordsAStepOnlyWhenItChanges) {
  Drawing d;
  EXPECT_EQ(set_current_layer(d, "Nope").message, "layer not found");
  const auto steps = d.history().undo_stack().size();
  // Selecting the layer that is already current succeeds but pushes no undo step.
  EXPECT_TRUE(set_current_layer(d, "0").ok);
  EXPECT_EQ(d.history().undo_stack().size(), steps);
}

TEST(LayerOps, SetPropertyChangesFlagsAndColour) {
  Drawing d;
  // The visible property sets the layer's on flag.
  EXPECT_TRUE(set_layer_property(d, "0", "visible", "TRUE").ok);  // only "true" and "1" mean true
  EXPECT_FALSE(d.doc().layers().find("0")->on);
  set_layer_property(d, "0", "frozen", "1");
  EXPECT_TRUE(d.doc().layers().find("0")->frozen);
  const auto version = d.data_version();
  // An unreadable colour still succeeds, sets ACI 7 and counts as one data change.
  EXPECT_TRUE(set_layer_property(d, "0", "color", "zz").ok);
  EXPECT_EQ(d.doc().layers().find("0")->color, Color::aci(7));
  EXPECT_EQ(d.data_version(), version + 1);
  set_layer_property(d, "0", "color", "#00FF00");
  EXPECT_EQ(d.doc().layers().find("0")->color, Color::rgb(0, 255, 0));
  EXPECT_EQ(set_layer_property(d, "0", "material", "Global").message, "unknown property");
  EXPECT_EQ(set_layer_property(d, "Nope", "visible", "1").message, "layer not found");
  // No property change in this test is expected to leave an undo step.
  EXPECT_FALSE(d.history().can_undo());
}

TEST(LayerOps, SetPropertyChangesLinetypeLineweightAndPlot) {
  Drawing d;
  create_layer(d, "Walls");
  const auto steps = d.history().undo_stack().size();
  auto version = d.data_version();
  // Pending display changes are cleared first, so the linetype change is seen to ask for a full
  // resync.
  d.take_display_changes();
  EXPECT_TRUE(set_layer_property(d, "Walls", "linetype", "Dashed ").ok);
  EXPECT_TRUE(d.full_resync());
  EXPECT_EQ(d.doc().layers().find("Walls")->linetype, "Dashed ");  // kept as given
  EXPECT_EQ(d.data_version(), ++version);
  EXPECT_TRUE(set_layer_property(d, "Walls", "lineweight", "0.35").ok);
  // Lineweights are read as millimetres and stored in hundredths: 0.35 gives 35 and 2.11 gives
  // 211.
  EXPECT_EQ(d.doc().layers().find("Walls")->lineweight, 35);
  EXPECT_TRUE(set_layer_property(d, "Walls", "lineweight", "2.11").ok);
  EXPECT_EQ(d.doc().layers().find("Walls")->lineweight, 211);
  EXPECT_TRUE(set_layer_property(d, "Walls", "lineweight", "0").ok);
  EXPECT_EQ(d.doc().layers().find("Walls")->lineweight, 0);
  EXPECT_TRUE(set_layer_property(d, "Walls", "plot", "false").ok);
  EXPECT_FALSE(d.doc().layers().find("Walls")->plot);
  EXPECT_TRUE(set_layer_property(d, "Walls", "plot", "1").ok);
  EXPECT_TRUE(d.doc().layers().find("Walls")->plot);
  // Five more successful sets each add one to the version: three lineweights and two plot flags.
  EXPECT_EQ(d.data_version(), version + 5);
  EXPECT_EQ(d.history().undo_stack().size(), steps);
}

TEST(LayerOps, SetPropertyRefusesBadLinetypesAndLineweightsAndChangesNothing) {
  Drawing d;
  create_layer(d, "Walls");
  set_layer_property(d, "Walls", "lineweight", "0.5");
  const Layer before = *d.doc().layers().find("Walls");
  const auto version = d.data_version();
  // The refused inputs are a negative value, text, empty input, a leading blank, infinity, NaN and
  // a huge exponent.
  for (const char* bad : {"-0.01", "abc", "", " 0.5", "inf", "nan", "1e300"})
    EXPECT_FALSE(set_layer_property(d, "Walls", "lineweight", bad).ok) << bad;
  // An empty or all-blank linetype is refused, although a trailing blank after text is kept.
  EXPECT_EQ(set_layer_property(d, "Walls", "linetype", "").message, "invalid linetype");
  EXPECT_EQ(set_layer_property(d, "Walls", "linetype", "   ").message, "invalid linetype");
  // Every refusal leaves the record and data_version exactly as they were.
  EXPECT_EQ(*d.doc().layers().find("Walls"), before);
  EXPECT_EQ(d.data_version(), version);
}
