// The entity record as its readers see it: every kind in and out through the
// accessors, whether it is kept in place or on the heap, with value semantics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "cad/core/entities.h"

using namespace cad;

namespace {

// Checks one kind: a record made from a named value of it hands the same value
// back through every accessor and refuses every other kind.
template <class Kind>
void check_kind(EntityKind expected) {
  Kind value{};
  value.props.set_plot_style_name("Style of " + std::string(entity_kind_name(expected)));
  EntityRecord record = value;
  SCOPED_TRACE(std::string(entity_kind_name(expected)));
  EXPECT_EQ(kind_of(record), expected);
  EXPECT_TRUE(entity_is<Kind>(record));
  ASSERT_NE(entity_if<Kind>(record), nullptr);
  EXPECT_EQ(*entity_if<Kind>(record), value);
  EXPECT_EQ(entity_as<Kind>(record), value);
  EXPECT_EQ(props(record).plot_style_name(), value.props.plot_style_name());
  const bool handed_the_kind = visit_entity(
      [&](const auto& e) { return std::is_same_v<std::decay_t<decltype(e)>, Kind> && e.props == value.props; }, record);
  EXPECT_TRUE(handed_the_kind);
  const bool other = expected == EntityKind::Line ? entity_is<Circle>(record) : entity_is<Line>(record);
  EXPECT_FALSE(other);
  EXPECT_EQ(expected == EntityKind::Line ? nullptr : entity_if<Line>(record), nullptr);
}

}  // namespace

TEST(EntityRecord, EveryKindComesBackThroughTheAccessors) {
  check_kind<Line>(EntityKind::Line);
  check_kind<Circle>(EntityKind::Circle);
  check_kind<Arc>(EntityKind::Arc);
  check_kind<Polyline>(EntityKind::Polyline);
  check_kind<PointEntity>(EntityKind::Point);
  check_kind<TextEntity>(EntityKind::Text);
  check_kind<BlockEntity>(EntityKind::Block);
  check_kind<Ellipse>(EntityKind::Ellipse);
  check_kind<Spline>(EntityKind::Spline);
  check_kind<XLine>(EntityKind::XLine);
  check_kind<Hatch>(EntityKind::Hatch);
  check_kind<Ray>(EntityKind::Ray);
  check_kind<DimensionEntity>(EntityKind::Dimension);
  check_kind<MlineEntity>(EntityKind::Mline);
  check_kind<RegionEntity>(EntityKind::Region);
  check_kind<WipeoutEntity>(EntityKind::Wipeout);
  check_kind<ToleranceEntity>(EntityKind::Tolerance);
  check_kind<UnderlayEntity>(EntityKind::Underlay);
  check_kind<ViewportEntity>(EntityKind::Viewport);
  check_kind<AttDefEntity>(EntityKind::AttDef);
  check_kind<PolyFaceMesh>(EntityKind::PolyFace);
  check_kind<PolyMesh>(EntityKind::PolyMesh);
  check_kind<SolidEntity>(EntityKind::Solid);
  check_kind<MLeader>(EntityKind::MLeader);
  check_kind<TableEntity>(EntityKind::Table);
}

TEST(EntityRecord, AKindOnTheHeapIsCopiedAndComparedByValue) {
  DimensionEntity dim{};
  dim.text_override = "A";
  const EntityRecord original = dim;
  EntityRecord copy = original;
  EXPECT_EQ(copy, original);
  entity_as<DimensionEntity>(copy).text_override = "B";
  EXPECT_EQ(entity_as<DimensionEntity>(original).text_override, "A") << "the copy shares nothing";
  EXPECT_NE(copy, original);
  copy = original;
  EXPECT_EQ(copy, original);

  EntityRecord moved = std::move(copy);
  EXPECT_EQ(moved, original);
  copy = Line{};  // a record moved from takes a new value
  EXPECT_TRUE(entity_is<Line>(copy));
}

TEST(EntityRecord, ChangesThroughVisitReachTheStoredKind) {
  EntityRecord record = TableEntity{};
  visit_entity([](auto& e) { e.props.linetype_scale = 3.0; }, record);
  EXPECT_EQ(entity_as<TableEntity>(record).props.linetype_scale, 3.0);
  props(record).visible = false;
  EXPECT_FALSE(entity_as<TableEntity>(record).props.visible);
}

TEST(EntityRecord, ReadingAnotherKindThrows) {
  const EntityRecord record = Hatch{};
  EXPECT_THROW((void)entity_as<Line>(record), std::bad_variant_access);
  EXPECT_THROW((void)entity_as<DimensionEntity>(record), std::bad_variant_access);
}

// The large, rare kinds live on the heap so that a store of common kinds does
// not pay for them: the record holds no more than the largest common kind and
// its kind tag.
TEST(EntityRecord, IsNoLargerThanTheCommonKindsNeed) {
  const std::size_t largest_common = std::max({sizeof(Line), sizeof(Circle), sizeof(Arc), sizeof(PointEntity),
                                               sizeof(TextEntity), sizeof(Polyline)});
  EXPECT_LE(sizeof(EntityRecord), largest_common + alignof(EntityRecord));
  EXPECT_LT(sizeof(EntityRecord), sizeof(DimensionEntity));
  // A text keeps in place its properties, position, string, two alignments,
  // three doubles and one pointer for its seldom changed look.
  const std::size_t text_fields = sizeof(EntityProperties) + sizeof(Point3D) + sizeof(std::string) +
                                  2 * sizeof(std::int32_t) + sizeof(void*) + 3 * sizeof(double);
  EXPECT_LE(sizeof(TextEntity), (text_fields + alignof(TextEntity) - 1) / alignof(TextEntity) * alignof(TextEntity));
}

// Every entity carries its properties: the rarely set ones cost one pointer
// together, a lineweight one double, and the space shares its flag's padding
// with the colour, linetype and flags.
TEST(EntityRecord, CommonPartsStayCompact) {
  const std::size_t every_entity = sizeof(EntityId) + sizeof(LayerId) + sizeof(LayoutId) + sizeof(bool) +
                                   sizeof(Color) + sizeof(Linetype) + 2 * sizeof(bool) + sizeof(Lineweight) +
                                   sizeof(double);
  const std::size_t align = alignof(EntityProperties);
  EXPECT_LE(sizeof(EntityProperties), (every_entity + sizeof(void*) + align - 1) / align * align);
  EXPECT_EQ(sizeof(Lineweight), sizeof(double));
}
