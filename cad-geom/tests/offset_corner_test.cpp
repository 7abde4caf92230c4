// What the case files do not show of offset, fillet and chamfer: the ids and
// properties of what they make, locked layers, the chamfer's error texts,
// and the picks of FILLET and CHAMFER.
#include <gtest/gtest.h>

#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/geom/chamfer.h"
#include "cad/geom/fillet.h"
#include "cad/geom/offset.h"
#include "cad/geom/pick.h"
#include "sample_entities.h"

using namespace cad;
using namespace cad::geom;

namespace offset_corner_test {

// Copies every entity in draw order so that a later copy can be compared whole, showing an
// operation changed nothing.
std::vector<EntityRecord> everything(const Document& doc) {
  std::vector<EntityRecord> all;
  for (const EntityRecord* e : doc.ordered_entities()) all.push_back(*e);
  return all;
}

// Properties a test can tell apart from the defaults.
template <class E>
E styled(E entity, LayerId layer, std::uint8_t aci) {
  entity.props.layer = layer;
  entity.props.color = Color::aci(aci);
  entity.props.linetype = Linetype::Dashed;
  entity.props.lineweight = Lineweight::value(0.35);
  entity.props.linetype_scale = 2.5;
  return entity;
}

// The properties but the id.
EntityProperties without_id(EntityProperties p) {
  // With the id cleared, a copy made under a new id compares equal to its source.
  p.id = EntityId{};
  return p;
}

// Each test gets a fresh Document with two added layers, and entities on held are the ones the
// tests expect edits to leave alone.
class CornerEdits : public ::testing::Test {
 protected:
  Document doc;
  LayerId walls = samples::add_layer(doc, "Walls", true, false, false);
  LayerId held = samples::add_layer(doc, "Held", true, false, true);
};

// Offsetting by 1 toward (20,20) makes copies in input order, line then circle. The circle's
// radius goes from 5 to 6, and the count is the 3 originals plus the 2 copies.
TEST_F(CornerEdits, OffsetCopiesCarryTheSourcePropertiesUnderNewIdsInSourceOrder) {
  const EntityId circle = doc.add_entity(styled(make::circle({0, 0, 0}, 5), walls, 1));
  const EntityId line = doc.add_entity(styled(make::line({0, 0, 0}, {10, 0, 0}), walls, 3));
  const EntityId locked = doc.add_entity(styled(make::line({0, 5, 0}, {10, 5, 0}), held, 3));
  const std::vector<EntityId> made = offset_entities(doc, {line, Uuid::random_v4(), locked, circle, line}, 1, {20, 20});
  ASSERT_EQ(made.size(), 2u) << "the missing id, the locked line and the repeated line make nothing";
  EXPECT_EQ(without_id(props(*doc.get_entity(made[0]))), without_id(props(*doc.get_entity(line))));
  EXPECT_EQ(without_id(props(*doc.get_entity(made[1]))), without_id(props(*doc.get_entity(circle))));
  EXPECT_EQ(entity_as<Circle>(*doc.get_entity(made[1])).radius, 6);
  for (const EntityId& id : made) EXPECT_NE(id, line);
  EXPECT_EQ(doc.entity_count(), 5u);
}

// The fillet removes both source lines and adds three entities: a line with the first line's
// properties, the arc, and a line with the second line's properties.
TEST_F(CornerEdits, FilletPiecesTakeTheirLinesProperties) {
  const EntityId first = doc.add_entity(styled(make::line({0, 0, 0}, {10, 0, 0}), walls, 1));
  const EntityId second = doc.add_entity(styled(make::line({0, 0, 0}, {0, 10, 0}), LayerId{}, 5));
  const EntityProperties p1 = without_id(props(*doc.get_entity(first)));
  const EntityProperties p2 = without_id(props(*doc.get_entity(second)));
  const auto made = fillet_lines(doc, first, second, 2, {10, 0}, {0, 10});
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 3u);
  EXPECT_EQ(doc.get_entity(first), nullptr);
  EXPECT_EQ(doc.get_entity(second), nullptr);
  EXPECT_TRUE(entity_is<Line>(*doc.get_entity((*made)[0])));
  EXPECT_TRUE(entity_is<Arc>(*doc.get_entity((*made)[1])));
  EXPECT_EQ(without_id(props(*doc.get_entity((*made)[0]))), p1);
  EXPECT_EQ(without_id(props(*doc.get_entity((*made)[1]))), p1) << "the arc is the first line's";
  EXPECT_EQ(without_id(props(*doc.get_entity((*made)[2]))), p2);
}

// The fillet is refused for a missing id, a line with itself, a locked line and a NaN radius, and
// the copy taken beforehand must still match.
TEST_F(CornerEdits, FilletRefusesWhatItCannotJoinAndChangesNothing) {
  const EntityId a = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = doc.add_entity(make::line({0, 0, 0}, {0, 10, 0}));
  const EntityId c = doc.add_entity(styled(make::line({5, -5, 0}, {5, 5, 0}), held, 1));
  const auto before = everything(doc);
  EXPECT_FALSE(fillet_lines(doc, a, Uuid::random_v4(), 1, {10, 0}, {0, 10}));
  EXPECT_FALSE(fillet_lines(doc, a, a, 1, {10, 0}, {0, 10})) << "a line with itself";
  EXPECT_FALSE(fillet_lines(doc, a, c, 1, {10, 0}, {5, 5})) << "a line on a locked layer";
  EXPECT_FALSE(fillet_lines(doc, a, b, std::numeric_limits<double>::quiet_NaN(), {10, 0}, {0, 10}));
  EXPECT_EQ(everything(doc), before);
}

// With false as the last argument the answer is the new chamfer line, then the two trimmed lines
// under their old ids, and the new line carries the first line's properties.
TEST_F(CornerEdits, ChamferAnswersTheChamferLineThenTheTrimmedLines) {
  const EntityId first = doc.add_entity(styled(make::line({-10, 0, 0}, {10, 0, 0}), walls, 1));
  const EntityId second = doc.add_entity(styled(make::line({0, -10, 0}, {0, 10, 0}), LayerId{}, 5));
  const EntityProperties p1 = props(*doc.get_entity(first)), p2 = props(*doc.get_entity(second));
  const ChamferOutcome outcome = chamfer_lines(doc, first, second, 1, 1, false);
  ASSERT_FALSE(outcome.error);
  ASSERT_EQ(outcome.ids.size(), 3u);
  EXPECT_EQ(outcome.ids[1], first);
  EXPECT_EQ(outcome.ids[2], second);
  EXPECT_EQ(without_id(props(*doc.get_entity(outcome.ids[0]))), without_id(p1));
  EXPECT_EQ(props(*doc.get_entity(first)), p1) << "a trimmed line keeps its id and properties";
  EXPECT_EQ(props(*doc.get_entity(second)), p2);

  // The same call with true answers only one id.
  const ChamferOutcome untrimmed = chamfer_lines(doc, first, second, 0.5, 0.5, true);
  ASSERT_FALSE(untrimmed.error);
  EXPECT_EQ(untrimmed.ids.size(), 1u);
}

// Each case must fail with exactly this message text, answer no ids, and leave the document as it
// was copied beforehand.
TEST_F(CornerEdits, ChamferErrorsNameTheirCauseAndChangeNothing) {
  const EntityId line = doc.add_entity(make::line({-10, 0, 0}, {10, 0, 0}));
  const EntityId upright = doc.add_entity(make::line({0, -10, 0}, {0, 10, 0}));
  const EntityId parallel = doc.add_entity(make::line({-10, 1, 0}, {10, 1, 0}));
  const EntityId circle = doc.add_entity(make::circle({0, 0, 0}, 5));
  const EntityId table = doc.add_entity(TableEntity{});
  // Long enough to meet the other line at an angle, too short to chamfer.
  const EntityId stub = doc.add_entity(make::line({0, 0, 0}, {0, 5e-7, 0}));
  // A line on the held layer that crosses the line; the chamfer on it must fail as "Transaction
  // failed".
  const EntityId locked = doc.add_entity(styled(make::line({3, -10, 0}, {3, 10, 0}), held, 1));
  const auto before = everything(doc);
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    EntityId first, second;
    double d1, d2;
    std::string message;
  } cases[] = {
      {line, Uuid::random_v4(), 1, 1, "Entity not found"},
      {line, circle, 1, 1, "Unsupported: Circle"},
      {table, line, 1, 1, "Unsupported: TABLE"},
      {line, upright, -1, 1, "Invalid distance"},
      {line, upright, 1, inf, "Invalid distance"},
      {line, parallel, 1, 1, "Lines are parallel"},
      {line, line, 1, 1, "Lines are parallel"},
      {line, stub, 1, 1, "Invalid distance"},
      {line, locked, 1, 1, "Transaction failed"},
  };
  for (const Case& c : cases) {
    const ChamferOutcome outcome = chamfer_lines(doc, c.first, c.second, c.d1, c.d2, false);
    ASSERT_TRUE(outcome.error) << c.message;
    EXPECT_EQ(outcome.error->message(), c.message);
    EXPECT_TRUE(outcome.ids.empty());
  }
  EXPECT_EQ(everything(doc), before);
}

// Both corner edits on a polyline on the held layer are refused, and it keeps its 4 vertices.
TEST_F(CornerEdits, PolylineCornersOnALockedLayerStay) {
  auto square = styled(make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true), held, 1);
  const EntityId id = doc.add_entity(square);
  EXPECT_FALSE(fillet_polyline(doc, id, 1));
  EXPECT_FALSE(chamfer_polyline(doc, id, 1, 1));
  EXPECT_EQ(entity_as<Polyline>(*doc.get_entity(id)).vertices.size(), 4u);
}

// Both pickers take the nearest line within 5, inclusive. The circle is not taken even though the
// pick point is its centre, 0.5 from it. At (5,9) the far line is exactly 5 away, and at (5,9.1)
// it is 5.1 away, so nothing is picked.
TEST(CornerPicks, TheNearestLineWithinFive) {
  Document doc;
  const EntityId far_line = samples::add_on_layer_zero(doc, make::line({0, 4, 0}, {10, 4, 0}));
  const EntityId near_line = samples::add_on_layer_zero(doc, make::line({0, 1, 0}, {10, 1, 0}));
  samples::add_on_layer_zero(doc, make::circle({5, 0, 0}, 0.5));
  EXPECT_EQ(pick_fillet_entity(doc, {5, 0}), near_line) << "the nearest, not the first in draw order";
  EXPECT_EQ(pick_chamfer_entity(doc, {5, 0}), near_line) << "the nearest";
  EXPECT_EQ(pick_fillet_entity(doc, {5, 9}), far_line) << "exactly 5 units is within 5";
  EXPECT_EQ(pick_chamfer_entity(doc, {5, 9}), far_line) << "exactly 5 units is within 5";
  EXPECT_EQ(pick_chamfer_entity(doc, {5, 9.1}), std::nullopt);
}

// The polyline is picked at (10,3), 3 from its first segment. The circle is not taken at its
// centre, 1 from its outline, and a NaN coordinate picks nothing.
TEST(CornerPicks, PolylinesByTheirSegmentsAndOnlyLinesAndPolylines) {
  Document doc;
  samples::add_on_layer_zero(doc, make::circle({50, 50, 0}, 1));
  const EntityId polyline = samples::add_on_layer_zero(
      doc, make::polyline({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, false));
  EXPECT_EQ(pick_fillet_entity(doc, {10, 3}), polyline) << "along a segment, far from any vertex";
  EXPECT_EQ(pick_chamfer_entity(doc, {10, 3}), polyline);
  EXPECT_EQ(pick_fillet_entity(doc, {50, 50}), std::nullopt) << "a circle is no candidate";
  EXPECT_EQ(pick_chamfer_entity(doc, {50, 50}), std::nullopt);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(pick_fillet_entity(doc, {nan, 3}), std::nullopt);
}

}  // namespace offset_corner_test
