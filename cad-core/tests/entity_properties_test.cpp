// The parts of an entity kept compactly: the rare properties behind one
// pointer, the lineweight in one double, a text's seldom changed look behind
// another, the space sharing its padding. Each reads as its default until set,
// copies deeply and compares by value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "cad/core/entities.h"

using namespace cad;

// A default EntityProperties has empty xdata, no extension dictionary, no material name and the
// plot style "ByLayer".
TEST(EntityProperties, RarePropertiesReadAsTheirDefaultsUntilSet) {
  const EntityProperties p;
  EXPECT_TRUE(p.xdata().apps.empty());
  EXPECT_FALSE(p.extension_dict());
  EXPECT_FALSE(p.material_name());
  EXPECT_EQ(p.plot_style_name(), "ByLayer");
}

TEST(EntityProperties, RarePropertiesAreSetAndCopiedByValue) {
  EntityProperties original;
  original.set_plot_style_name("Thin");
  original.set_material_name("Steel");
  original.set_extension_dict(Handle{0x2A});
  // The "APP" entry starts with two values, a string and a double. The copy later pushes a third,
  // and the original still holding 2 shows the xdata was copied.
  original.edit_xdata().apps["APP"] = {std::string("s"), 1.5};

  EntityProperties copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.plot_style_name(), "Thin");
  EXPECT_EQ(copy.material_name(), "Steel");
  EXPECT_EQ(copy.extension_dict(), Handle{0x2A});
  ASSERT_EQ(copy.xdata().apps.count("APP"), 1u);

  copy.set_plot_style_name("Wide");
  copy.edit_xdata().apps["APP"].push_back(std::int32_t{7});
  // Passing std::nullopt clears the material name on the copy only.
  copy.set_material_name(std::nullopt);
  EXPECT_EQ(original.plot_style_name(), "Thin") << "the copy shares nothing";
  EXPECT_EQ(original.xdata().apps.at("APP").size(), 2u);
  EXPECT_EQ(original.material_name(), "Steel");
  EXPECT_NE(copy, original);

  copy = original;
  EXPECT_EQ(copy, original);
  // The moved-to record is compared with the original because copy is left moved-from.
  EntityProperties moved = std::move(copy);
  EXPECT_EQ(moved, original);
}

// Whether the rare part was ever made must not show: only the values count.
TEST(EntityProperties, EqualityComparesTheRareValuesNotWhetherTheyWereSet) {
  // Setting a rare property to its default value leaves the record equal to a fresh one, and an
  // empty xdata counts as no xdata.
  const EntityProperties fresh;
  EntityProperties set_to_defaults;
  set_to_defaults.set_plot_style_name("ByLayer");
  set_to_defaults.set_xdata({});
  EXPECT_EQ(set_to_defaults, fresh);

  EntityProperties changed_back;
  changed_back.set_material_name("Steel");
  EXPECT_NE(changed_back, fresh);
  changed_back.set_material_name(std::nullopt);
  EXPECT_EQ(changed_back, fresh);
  // Both orders are checked, so equality holds whichever side has its rare part made.
  EXPECT_EQ(fresh, changed_back);

  EntityProperties edited;
  (void)edited.edit_xdata();  // room made, nothing changed
  EXPECT_EQ(edited, fresh);
  // A set extension dictionary is a real difference, unlike the empty xdata edit above.
  edited.set_extension_dict(Handle{1});
  EXPECT_NE(edited, fresh);
}

namespace {
// Reinterprets a 64-bit pattern as a double through memcpy, so the loop below can try NaNs with
// chosen bits.
double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
}  // namespace

// Each width comes back unchanged and is never taken for by-layer: zero, negative zero, negatives,
// infinity and the smallest denormal. Since Lineweight is one double wide, by-layer must be told
// apart without using any of these values.
TEST(Lineweight, EveryWidthReadsBackAsGiven) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double mm : {0.0, -0.0, 0.35, 2.11, -1.0, std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::denorm_min()}) {
    const Lineweight w = Lineweight::value(mm);
    EXPECT_FALSE(w.is_by_layer()) << mm;
    ASSERT_TRUE(w.millimetres()) << mm;
    // The sign is checked on its own because −0.0 == 0.0 would let the equality below pass for the
    // wrong zero.
    EXPECT_EQ(std::signbit(*w.millimetres()), std::signbit(mm));
    EXPECT_EQ(*w.millimetres(), mm);
    EXPECT_EQ(w, Lineweight::value(mm));
    EXPECT_NE(w, Lineweight::by_layer());
  }
  // A NaN width stays a width (and, as a NaN, equal to nothing), whatever its bits.
  for (double width : {nan, from_bits(0x7ffc'b1a7'e500'0000), from_bits(0xfff8'0000'0000'0001)}) {
    const Lineweight w = Lineweight::value(width);
    EXPECT_FALSE(w.is_by_layer());
    ASSERT_TRUE(w.millimetres());
    EXPECT_TRUE(std::isnan(*w.millimetres()));
  }
  // A default Lineweight is by-layer and has no millimetres. from maps nullopt to by_layer and a
  // number to value.
  EXPECT_TRUE(Lineweight().is_by_layer());
  EXPECT_FALSE(Lineweight::by_layer().millimetres());
  EXPECT_EQ(Lineweight::from(std::nullopt), Lineweight::by_layer());
  EXPECT_EQ(Lineweight::from(0.5), Lineweight::value(0.5));
}

TEST(TextLook, ReadsAsTheDefaultsUntilSet) {
  const TextEntity text;
  // The defaults are oblique 0, width factor 1 and style "Standard".
  EXPECT_EQ(text.oblique_angle(), 0.0);
  EXPECT_EQ(text.width_factor(), 1.0);
  EXPECT_EQ(text.style_name(), "Standard");
}

TEST(TextLook, IsSetAndCopiedByValue) {
  TextEntity text;
  text.set_style_name("Titles");
  // A negative width factor is stored as given and copied unchanged.
  text.set_width_factor(-0.8);
  text.set_oblique_angle(0.25);
  TextEntity copy = text;
  EXPECT_EQ(copy, text);
  EXPECT_EQ(copy.style_name(), "Titles");
  EXPECT_EQ(copy.width_factor(), -0.8);
  EXPECT_EQ(copy.oblique_angle(), 0.25);

  copy.set_style_name("Notes");
  copy.set_width_factor(1.0);
  EXPECT_EQ(text.style_name(), "Titles") << "the copy shares nothing";
  EXPECT_EQ(text.width_factor(), -0.8);
  EXPECT_NE(copy, text);
  // Style names compare case-sensitively, so "Notes" is not "notes".
  EXPECT_NE(copy.style_name(), "notes") << "names compare as written";

  copy = text;
  EXPECT_EQ(copy, text);
  TextEntity moved = std::move(copy);
  EXPECT_EQ(moved, text);
}

TEST(TextLook, EqualityComparesTheValuesNotWhetherTheyWereSet) {
  const TextEntity fresh;
  TextEntity set_to_defaults;
  set_to_defaults.set_style_name("Standard");
  set_to_defaults.set_width_factor(1.0);
  set_to_defaults.set_oblique_angle(0.0);
  // Setting all three to their default values leaves the text equal to a fresh one.
  EXPECT_EQ(set_to_defaults, fresh);

  TextEntity changed_back;
  changed_back.set_oblique_angle(0.5);
  EXPECT_NE(changed_back, fresh);
  changed_back.set_oblique_angle(0.0);
  EXPECT_EQ(changed_back, fresh);
  EXPECT_EQ(fresh, changed_back);
  // An empty style name is a value of its own, read back as "" and unequal to the default
  // "Standard".
  changed_back.set_style_name("");
  EXPECT_EQ(changed_back.style_name(), "");
  EXPECT_NE(changed_back, fresh);
}

TEST(Space, ModelOrThePaperOfOneLayout) {
  EXPECT_TRUE(Space().is_model());
  EXPECT_EQ(Space(), Space::model());
  EXPECT_FALSE(Space::model().paper_layout());
  // Layouts 0, 7 and the all-ones id each give a paper space that keeps its layout and differs
  // from model space, so no layout id, not even 0, reads as model. from(layout) gives the same
  // space as paper(layout).
  for (LayoutId layout : {LayoutId{0}, LayoutId{7}, ~LayoutId{0}}) {
    const Space paper = Space::paper(layout);
    EXPECT_FALSE(paper.is_model()) << layout;
    EXPECT_EQ(paper.paper_layout(), layout);
    EXPECT_NE(paper, Space::model()) << "the paper of layout " << layout << " is not model space";
    EXPECT_EQ(Space::from(layout), paper);
  }
  EXPECT_NE(Space::paper(1), Space::paper(2));
  EXPECT_EQ(Space::from(std::nullopt), Space::model());
}

// The small fields share the space's padding: setting one never disturbs another.
TEST(Space, SharesItsPaddingWithoutDisturbingTheFieldsAfterIt) {
  // Sets every small field around the space, writes the largest layout id and then model space
  // into both the copy and the original, then checks that the colour, linetype and both flags are
  // untouched.
  EntityProperties p;
  p.color = Color::rgb(1, 2, 3);
  p.linetype = Linetype::Dashed;
  p.visible = false;
  p.locked = true;
  p.space = Space::paper(~LayoutId{0});
  EntityProperties q = p;
  q.space = Space::model();
  p.space = q.space;
  for (const EntityProperties* e : {&p, &q}) {
    EXPECT_TRUE(e->space.is_model());
    EXPECT_EQ(e->color, Color::rgb(1, 2, 3));
    EXPECT_EQ(e->linetype, Linetype::Dashed);
    EXPECT_FALSE(e->visible);
    EXPECT_TRUE(e->locked);
  }
}
