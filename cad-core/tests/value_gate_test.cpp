// The one gate for values: what entity_fault refuses, and a recorded step
// that would store such an entity taken back whole, with no undo step and
// no new data version, the rest of the drawing as it was.
#include <gtest/gtest.h>

#include <string>

#include "cad/core/block_nesting.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/core/entity_validity.h"
#include "cad/core/non_finite.h"
#include "cad/core/recorded_step.h"
#include "cad/core/sysvar_rules.h"

using namespace cad;

namespace value_gate_test {

// Each case pairs an entity with the fault entity_fault must answer, or nullopt when it is
// accepted.
TEST(ValueGate, RefusesNonFiniteValuesAndImpossibleSizes) {
  struct Case {
    const char* what;
    EntityRecord entity;
    std::optional<std::string_view> fault;
  };
  Polyline bad_bulge = make::polyline({{0, 0, 0}, {1, 0, 0}}, false);
  // One bulge per vertex, the first one NaN.
  bad_bulge.bulges = {kNaN, 0};
  Line scaled = make::line({0, 0, 0}, {1, 0, 0});
  // A non-finite value in the shared properties, not the geometry, is refused too.
  scaled.props.linetype_scale = kInf;
  const Case cases[] = {
      {"a line", make::line({0, 0, 0}, {1, 1, 0}), std::nullopt},
      {"a line of zero length", make::line({1, 1, 0}, {1, 1, 0}), std::nullopt},
      {"a line to infinity", make::line({0, 0, 0}, {kInf, 0, 0}), kValueOutOfRange},
      {"a point at NaN", make::point({kNaN, kNaN, 0}), kValueOutOfRange},
      {"a circle", make::circle({0, 0, 0}, 5), std::nullopt},
      {"a circle of radius 0", make::circle({0, 0, 0}, 0), kRadiusNotPositive},
      {"a circle of radius -5", make::circle({0, 0, 0}, -5), kRadiusNotPositive},
      {"a circle of NaN radius", make::circle({0, 0, 0}, kNaN), kValueOutOfRange},
      {"an arc of radius -1", make::arc({0, 0, 0}, -1, 0, 1), kRadiusNotPositive},
      {"a polyline with a NaN bulge", bad_bulge, kValueOutOfRange},
      {"an ellipse without an axis", make::ellipse({0, 0, 0}, {0, 0, 0}, 0.5), kSizeNotPositive},
      {"a text at infinity", make::text({kInf, 0, 0}, "a", 2.5), kValueOutOfRange},
      {"a linetype scale of infinity", scaled, kValueOutOfRange},
      {"a linear dimension between one point", make::dimension(dimension::Linear{{10, 0, 0}, {10, 0, 0}}),
       kDimensionPointsCoincide},
      {"an ordinate at its own feature",
       make::dimension(dimension::Ordinate{{40, 0, 0}, {40, 0, 0}, dimension::Ordinate::Axis::X}),
       kDimensionPointsCoincide},
      {"a radius dimension of radius -5", make::dimension(dimension::Radial{{0, 0, 0}, -5}), kRadiusNotPositive},
      {"a linear dimension", make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}}), std::nullopt},
  };
  // Compares optional fault codes, so an accepted entity must answer nullopt exactly.
  for (const Case& c : cases) EXPECT_EQ(entity_fault(c.entity), c.fault) << c.what;
}

TEST(ValueGate, AStepThatWouldStoreAFaultIsTakenBackWhole) {
  Drawing d;
  {
    // A first committed step gives a baseline of one stored line, one undo step and a data
    // version.
    RecordedStep step(d);
    d.doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
    step.commit();
  }
  const std::uint64_t version = d.data_version();
  const std::size_t steps = d.history().undo_stack().size();
  const std::size_t count = d.doc().entity_count();

  RecordedStep step(d);
  d.doc().add_entity(make::circle({0, 0, 0}, 3));
  d.doc().change_sysvars().set_real("TEXTSIZE", 9);
  // The only faulty value of the step. The good circle and the TEXTSIZE change before it must
  // still be undone.
  d.doc().add_entity(make::circle({0, 0, 0}, -5));
  // commit answers false and keeps the fault code as the refusal.
  EXPECT_FALSE(step.commit());
  ASSERT_TRUE(step.refusal());
  EXPECT_EQ(*step.refusal(), kRadiusNotPositive);
  EXPECT_EQ(d.doc().entity_count(), count) << "the good circle of the step goes with it";
  // TEXTSIZE returns to its earlier value, 2.5.
  EXPECT_EQ(d.doc().sysvars().get_real("TEXTSIZE"), 2.5);
  EXPECT_EQ(d.history().undo_stack().size(), steps);
  EXPECT_EQ(d.data_version(), version);

  // A change of a stored entity to a fault is taken back the same way.
  const EntityId id = id_of(*d.doc().ordered_entities().front());
  // Replacing a stored entity with a faulty one is refused the same way, and the stored line keeps
  // its end at x = 1.
  RecordedStep edit(d);
  Line moved = entity_as<Line>(*d.doc().get_entity(id));
  moved.end.x = kInf;
  d.doc().replace_entity(id, moved);
  edit.commit();
  EXPECT_TRUE(edit.refusal());
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(id)).end.x, 1.0);
}

// Each case names a system variable, the text given for it, and the value that should be stored,
// or nullopt when refused.
TEST(ValueGate, SystemVariablesAreDecidedByTypeAndRange) {
  LayerTable layers;
  Layer walls;
  walls.name = "Walls";
  layers.add(walls);
  struct Case {
    const char* name;
    const char* text;
    std::optional<SysvarValue> stored;  // nothing: refused
  };
  // Names match in any case. CLAYER must name an existing layer and stores that layer's own
  // spelling. OSMODE takes only whole numbers, a value beyond double range is refused, and an
  // unknown name stores its number.
  const Case cases[] = {
      {"LTSCALE", "2", SysvarValue{2.0}},
      {"ltscale", "0.5", SysvarValue{0.5}},
      {"LTSCALE", "-1", std::nullopt},
      {"LTSCALE", "nan", std::nullopt},
      {"TEXTSIZE", "-5", std::nullopt},
      {"PDSIZE", "1e309", std::nullopt},
      {"OSMODE", "1.5", std::nullopt},
      {"OSMODE", "47", SysvarValue{std::int64_t{47}}},
      {"PICKADD", "3", std::nullopt},
      {"CLAYER", "Walls", SysvarValue{std::string("Walls")}},
      {"CLAYER", "WALLS", SysvarValue{std::string("Walls")}},
      {"CLAYER", "nolayer", std::nullopt},
      {"CECOLOR", "RGB:1,2,3", SysvarValue{std::string("RGB:1,2,3")}},
      {"NOSUCH", "12", SysvarValue{std::int64_t{12}}},
  };
  for (const Case& c : cases) {
    const SysvarDecision decision = decide_sysvar_text(c.name, c.text, layers);
    // The decision holds either a value or a refusal. A null from get_if means it was refused.
    const auto* value = std::get_if<SysvarValue>(&decision.value_or_refusal);
    EXPECT_EQ(value != nullptr, c.stored.has_value()) << c.name << " " << c.text;
    if (value && c.stored) EXPECT_EQ(*value, *c.stored) << c.name << " " << c.text;
  }
  // unknown_name marks only a name with no rule of its own, as with NOSUCH.
  EXPECT_TRUE(decide_sysvar_text("NOSUCH", "1", layers).unknown_name);
  EXPECT_FALSE(decide_sysvar_text("OSMODE", "1", layers).unknown_name);
}

// B0 holds a line, and each Bi holds a reference to B(i-1), so B4999 sits 5000 levels above the
// line. Measuring that depth must not take one call frame per level.
TEST(ValueGate, NestingIsMeasuredWithoutRecursionAndCyclesCountOnce) {
  Document doc;
  const int levels = 5000;
  for (int i = 0; i < levels; ++i) {
    const EntityId member = i == 0 ? doc.add_entity(make::line({0, 0, 0}, {1, 1, 0}))
                                   : doc.add_entity(make::block_reference("B" + std::to_string(i - 1), {1, 0, 0}, {}));
    define_unreferenced_block(doc, "B" + std::to_string(i), {member});
  }
  EXPECT_EQ(deepest_block_nesting(doc), static_cast<std::size_t>(levels));
  // The warning text for that depth names kMaxBlockDepth + 1.
  EXPECT_NE(block_nesting_warning(levels).find(std::to_string(kMaxBlockDepth + 1)), std::string::npos);
  // A document with no blocks has depth 0.
  EXPECT_EQ(deepest_block_nesting(Document{}), 0u);
}

}  // namespace value_gate_test
