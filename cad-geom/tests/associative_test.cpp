/*
 * Tests dimensions that carry a DimensionAssociation and are re-derived from the entities they
 * reference. Re-derivation happens either through update_associative_dimensions over the whole
 * document or as part of move_entities. Each test builds a document with
 * samples::add_on_layer_zero and attaches dimensions through add_dimension. It then edits the
 * referenced geometry by moving, transforming or replacing it, and reads the dimension back with
 * dimension_of. Together the tests cover every association kind, missing or mismatched references,
 * updates that change nothing, the followers index across replace and rollback, and which
 * dimensions a single edit re-derives.
 */
#include "cad/geom/associative.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/core/entity_factory.h"
#include "cad/geom/move.h"
#include "cad/geom/transform.h"
#include "sample_entities.h"
#include "cad/geom/angles.h"

using namespace cad;
using namespace cad::geom;

namespace {

using cad::geom::kPi;

// Makes a dimension of `type`, sets its text position and stored measurement, and attaches an
// association of `kind` to `refs`; the defaults put the text at the origin with measurement 0.
EntityId add_dimension(Document& doc, DimensionType type, DimensionAssociation::Kind kind, std::vector<EntityId> refs,
                       Point3D text = {}, double measurement = 0) {
  DimensionEntity dim = make::dimension(std::move(type));
  dim.text_position = text;
  dim.actual_measurement = measurement;
  DimensionAssociation association;
  association.kind = kind;
  association.entity_refs = std::move(refs);
  dim.association = association;
  return samples::add_on_layer_zero(doc, dim);
}

// Dereferences get_entity without a check and casts with entity_as, so it must only be given the
// id of an existing dimension.
const DimensionEntity& dimension_of(const Document& doc, const EntityId& id) {
  return entity_as<DimensionEntity>(*doc.get_entity(id));
}

}  // namespace

TEST(AssociativeDimensions, LinearFollowsAMovedLineAndKeepsItsMeasurement) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId dim = add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}}, DimensionAssociation::Kind::Linear,
                                     {line}, {5, 3, 0}, 10);
  // Moving the line by (10,0) also carries its dimension: the ends shift to (10,0) and (20,0), the
  // definition point becomes their midpoint (15,0), and the text shifts from (5,3) to (15,3). The
  // measurement stays 10 because the length is unchanged, and only the line counts as moved.
  ASSERT_EQ(move_entities(doc, {line}, {0, 0}, {10, 0}).moved.size(), 1u);

  const DimensionEntity& d = dimension_of(doc, dim);
  const auto& linear = std::get<dimension::Linear>(d.dimension_type);
  EXPECT_EQ(linear.start, (Point3D{10, 0, 0}));
  EXPECT_EQ(linear.end, (Point3D{20, 0, 0}));
  EXPECT_EQ(d.definition_point, (Point3D{15, 0, 0}));
  EXPECT_EQ(d.text_position, (Point3D{15, 3, 0}));
  EXPECT_EQ(d.actual_measurement, 10);
}

TEST(AssociativeDimensions, MovedTogetherWithItsLineStaysInStep) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId dim = add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}}, DimensionAssociation::Kind::Linear,
                                     {line}, {5, 3, 0}, 10);
  // Both are moved by (0,7), yet the dimension shifts only once: start (0,7) and text (5,10), not
  // a doubled offset.
  ASSERT_EQ(move_entities(doc, {dim, line}, {0, 0}, {0, 7}).moved.size(), 2u);
  const DimensionEntity& d = dimension_of(doc, dim);
  EXPECT_EQ(std::get<dimension::Linear>(d.dimension_type).start, (Point3D{0, 7, 0}));
  EXPECT_EQ(d.text_position, (Point3D{5, 10, 0}));
}

TEST(AssociativeDimensions, DiametricDoublesWithAScaledCircle) {
  Document doc;
  const EntityId circle = samples::add_on_layer_zero(doc, make::circle({1, 1, 0}, 3));
  const EntityId dim =
      add_dimension(doc, dimension::Diametric{{1, 1, 0}, 3}, DimensionAssociation::Kind::Diametric, {circle}, {}, 6);
  EntityRecord scaled = *doc.get_entity(circle);
  // Scaling about (1,1) by 2 keeps the centre and turns radius 3 into 6. One dimension is
  // re-derived, storing the diameter 12 as its measurement and 6 as its radius field.
  ASSERT_TRUE(transform_entity(scaled, scaling_matrix({1, 1}, 2)));
  doc.replace_entity(circle, scaled);
  EXPECT_EQ(update_associative_dimensions(doc), 1u);
  const DimensionEntity& d = dimension_of(doc, dim);
  EXPECT_EQ(d.actual_measurement, 12);
  EXPECT_EQ(std::get<dimension::Diametric>(d.dimension_type).radius, 6);
}

TEST(AssociativeDimensions, EachKindTakesItsGeometry) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {3, 4, 12}));
  const EntityId circle = samples::add_on_layer_zero(doc, make::circle({2, 2, 0}, 5));
  const EntityId arc = samples::add_on_layer_zero(doc, make::arc({1, 1, 0}, 4, 0.5, kPi));
  using Kind = DimensionAssociation::Kind;
  // Given a Linear type with an Aligned kind, the update replaces the type with Aligned built from
  // the line's ends.
  const EntityId aligned = add_dimension(doc, dimension::Linear{}, Kind::Aligned, {line});
  const EntityId radius = add_dimension(doc, dimension::Radial{}, Kind::Radius, {circle});
  const EntityId angular = add_dimension(doc, dimension::Radial{}, Kind::Angular, {arc});
  // A stored measurement of 7 is passed in here to show that the arc-length update does not
  // overwrite it.
  const EntityId arc_length = add_dimension(doc, dimension::Radial{}, Kind::ArcLength, {arc}, {}, 7);
  EXPECT_EQ(update_associative_dimensions(doc), 4u);

  const auto& a = dimension_of(doc, aligned);
  EXPECT_EQ(std::get<dimension::Aligned>(a.dimension_type).end, (Point3D{3, 4, 12}));
  // The line runs from the origin to (3,4,12), so its length is √(9+16+144) = 13; z is counted.
  EXPECT_EQ(a.actual_measurement, 13) << "measured in three dimensions";
  const auto& r = dimension_of(doc, radius);
  // Re-derivation swaps the Radial placeholder for the circle's own centre and radius.
  EXPECT_EQ(r.dimension_type, DimensionType(dimension::Radial{{2, 2, 0}, 5}));
  EXPECT_EQ(r.actual_measurement, 5);
  EXPECT_EQ(dimension_of(doc, angular).dimension_type, DimensionType(dimension::Angular{{1, 1, 0}, 0.5, kPi}));
  const auto& l = dimension_of(doc, arc_length);
  EXPECT_EQ(l.dimension_type, DimensionType(dimension::ArcLength{{1, 1, 0}, 0.5, kPi, 4}));
  EXPECT_EQ(l.actual_measurement, 7) << "an arc-length measurement is left to the display";
}

TEST(AssociativeDimensions, TextKeepsItsPlaceWhenThePreviousTypeHadNoEnds) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  // The dimension starts as a Radial with no ends and is re-derived as Linear. Its text stays at
  // (4,4) instead of being shifted, and its definition point becomes the line's midpoint (5,0).
  const EntityId dim =
      add_dimension(doc, dimension::Radial{{9, 9, 0}, 1}, DimensionAssociation::Kind::Linear, {line}, {4, 4, 0});
  EXPECT_EQ(update_associative_dimensions(doc), 1u);
  EXPECT_EQ(dimension_of(doc, dim).text_position, (Point3D{4, 4, 0}));
  EXPECT_EQ(dimension_of(doc, dim).definition_point, (Point3D{5, 0, 0}));
}

TEST(AssociativeDimensions, MissingOrWrongReferenceLeavesTheDimension) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId circle = samples::add_on_layer_zero(doc, make::circle({0, 0, 0}, 1));
  const DimensionType measured = dimension::Linear{{0, 0, 0}, {10, 0, 0}};
  const EntityId on_erased = add_dimension(doc, measured, DimensionAssociation::Kind::Linear, {line}, {5, 3, 0}, 10);
  const EntityId on_circle = add_dimension(doc, measured, DimensionAssociation::Kind::Linear, {circle}, {5, 3, 0}, 10);
  const EntityId no_refs = add_dimension(doc, measured, DimensionAssociation::Kind::Linear, {}, {5, 3, 0}, 10);
  // Copied by value so it can be compared after the erase.
  const DimensionEntity before = dimension_of(doc, on_erased);

  doc.erase_entities({line});
  // No dimension is re-derived: an erased reference, a circle under a Linear kind and an empty
  // reference list all leave their dimensions as they were.
  EXPECT_EQ(update_associative_dimensions(doc), 0u);
  EXPECT_EQ(dimension_of(doc, on_erased), before) << "keeps its last geometry";
  EXPECT_EQ(dimension_of(doc, on_circle).dimension_type, measured);
  EXPECT_EQ(dimension_of(doc, no_refs).dimension_type, measured);
}

TEST(AssociativeDimensions, UnchangedDimensionsAreNotWrittenBack) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}}, DimensionAssociation::Kind::Linear, {line}, {5, 3, 0},
                10);
  // The second update still counts the dimension but writes nothing back. Clearing the stale flag
  // in between shows this, since a replace would set the flag again.
  EXPECT_EQ(update_associative_dimensions(doc), 1u);
  doc.clear_extents_stale();
  EXPECT_EQ(update_associative_dimensions(doc), 1u) << "still counted as re-derived";
  EXPECT_FALSE(doc.extents_stale()) << "but nothing was replaced";
}

TEST(AssociativeDimensions, AnEditFindsTheDimensionsOfWhatItMovedThroughReplaceAndRollback) {
  Document doc;
  const EntityId a = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = samples::add_on_layer_zero(doc, make::line({0, 5, 0}, {10, 5, 0}));
  const EntityId dim = add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}}, DimensionAssociation::Kind::Linear,
                                     {a}, {5, 3, 0}, 10);
  // Re-pointed at b: a no longer leads to it.
  DimensionEntity repointed = dimension_of(doc, dim);
  // Re-pointing through replace_entity moves the dimension's entry in the followers index from a
  // to b.
  repointed.association->entity_refs = {b};
  doc.replace_entity(dim, repointed);
  // Moving a by 100 leaves the dimension alone, while moving b by (0,1) takes its start to (0,
  // 5+1).
  move_entities(doc, {a}, {0, 0}, {100, 0});
  EXPECT_EQ(std::get<dimension::Linear>(dimension_of(doc, dim).dimension_type).start, (Point3D{0, 0, 0}));
  move_entities(doc, {b}, {0, 0}, {0, 1});
  EXPECT_EQ(std::get<dimension::Linear>(dimension_of(doc, dim).dimension_type).start, (Point3D{0, 6, 0}));

  // Erased and put back by a rollback, it is found again.
  doc.begin_transaction();
  // Removing the dimension inside a transaction drops it from b's followers. The rollback restores
  // both the dimension and the index entry, so the next move of b carries its start to (0,7).
  doc.remove_entity(dim);
  EXPECT_TRUE(doc.store().followers_of(b).empty());
  doc.rollback_transaction();
  move_entities(doc, {b}, {0, 0}, {0, 1});
  EXPECT_EQ(std::get<dimension::Linear>(dimension_of(doc, dim).dimension_type).start, (Point3D{0, 7, 0}));
  EXPECT_EQ(doc.store().followers_of(b), std::vector<EntityId>{dim});
}

TEST(AssociativeDimensions, LinearTurnsWithItsRotatedLineAlignedKeepsItsRotation) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId linear = add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}},
                                        DimensionAssociation::Kind::Linear, {line}, {5, 3, 0}, 10);
  const EntityId aligned = add_dimension(doc, dimension::Aligned{{0, 0, 0}, {10, 0, 0}},
                                         DimensionAssociation::Kind::Aligned, {line}, {5, 3, 0}, 10);
  // The replacement line points toward (−3,−4) and has length 5. The Linear dimension turns to
  // atan2(−4,−3) ≈ −2.214, which lifts to ≈ 4.069 in [0, 2π), while the Aligned dimension keeps
  // rotation 0.
  doc.replace_entity(line, make::line({0, 0, 0}, {-3, -4, 0}));
  EXPECT_EQ(update_associative_dimensions(doc), 2u);
  EXPECT_NEAR(dimension_of(doc, linear).rotation, std::atan2(-4.0, -3.0) + 2 * kPi, 1e-12)
      << "drawn along the line it measures";
  EXPECT_EQ(dimension_of(doc, linear).actual_measurement, 5.0);
  EXPECT_EQ(dimension_of(doc, aligned).rotation, 0.0);
}

TEST(AssociativeDimensions, AnEditReDerivesOnlyWhatFollowsWhatItChanged) {
  Document doc;
  const EntityId moved = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId still = samples::add_on_layer_zero(doc, make::line({0, 5, 0}, {10, 5, 0}));
  const EntityId follows_moved = add_dimension(doc, dimension::Linear{{0, 0, 0}, {10, 0, 0}},
                                               DimensionAssociation::Kind::Linear, {moved}, {5, 3, 0}, 10);
  // Out of step with its line, but nothing it follows is edited.
  const EntityId stale = add_dimension(doc, dimension::Linear{{0, 9, 0}, {1, 9, 0}},
                                       DimensionAssociation::Kind::Linear, {still}, {5, 9, 0}, 1);
  const DimensionEntity stale_before = dimension_of(doc, stale);

  // Only follows_moved is re-derived (its start goes to (0,2)). stale is untouched because nothing
  // it follows was edited.
  ASSERT_EQ(move_entities(doc, {moved}, {0, 0}, {0, 2}).moved.size(), 1u);
  EXPECT_EQ(std::get<dimension::Linear>(dimension_of(doc, follows_moved).dimension_type).start, (Point3D{0, 2, 0}));
  EXPECT_EQ(dimension_of(doc, stale), stale_before);

  // A dimension moved by itself is put back on what it follows.
  ASSERT_EQ(move_entities(doc, {stale}, {0, 0}, {3, 3}).moved.size(), 1u);
  EXPECT_EQ(std::get<dimension::Linear>(dimension_of(doc, stale).dimension_type).end, (Point3D{10, 5, 0}));
  // A full update re-derives every associated dimension, so both are counted.
  EXPECT_EQ(update_associative_dimensions(doc), 2u) << "the whole walk still finds both";
}
