/*
 * Checks how the DXF reader turns the group-code pairs of one ENTITIES section into entity
 * records, including defaults for missing groups, unreadable or out-of-range values, repeated
 * groups, and kinds chosen by flag bits. Each case writes its pairs with pairs_text, wraps them
 * with section_text and reads them with read_ok. The pairs then either go through only<T>, which
 * demands a single entity of one kind, or through entities_of when the count itself is under test.
 * A few tests look instead at the document's style and layer tables or at the read's extras, where
 * entity types with no model are kept.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using testing::pairs_text;
using testing::read_ok;
using testing::section_text;
using PairList = std::initializer_list<std::pair<int, std::string>>;

// Radians per degree: the reader turns the degree angles of groups 50, 51 and 52 into radians, so
// expected angles are scaled by it.
constexpr double kDeg = 0.017453292519943295;

// The entities are copied out because the read outcome, and the document holding them, is local
// and goes away on return.
std::vector<EntityRecord> entities_of(PairList pairs) {
  const auto out = read_ok(section_text("ENTITIES", pairs_text(pairs)));
  std::vector<EntityRecord> list;
  for (const EntityRecord* e : out.document.ordered_entities()) list.push_back(*e);
  return list;
}

// On any count but one, or a kind other than T, the test is failed and a default T is returned, so
// the caller's own checks still run against default values instead of reading past an empty list.
template <class T>
T only(PairList pairs) {
  const auto list = entities_of(pairs);
  EXPECT_EQ(list.size(), 1u);
  if (list.size() != 1 || !entity_is<T>(list[0])) {
    ADD_FAILURE() << "not the expected kind";
    return T{};
  }
  return entity_as<T>(list[0]);
}

// Color 62 and lineweight 370 as read. A missing group, 256, a negative color or an unreadable
// weight falls back to by-layer, and 0 means by-block. A weight of 25 is in hundredths of a
// millimetre, so it reads as 0.25. A 420 true color of 65793, which is 0x010101, gives rgb(1, 1,
// 1) over the 62 of 5.
TEST(DxfEntityRecords, CommonProperties) {
  struct Case {
    PairList pairs;
    Color color;
    Lineweight weight;
  };
  const Case cases[] = {
      {{{0, "LINE"}}, Color::by_layer(), Lineweight::by_layer()},
      {{{0, "LINE"}, {62, "0"}, {370, "25"}}, Color::by_block(), Lineweight::value(0.25)},
      {{{0, "LINE"}, {62, "256"}, {370, "-3"}}, Color::by_layer(), Lineweight::by_layer()},
      {{{0, "LINE"}, {62, "12"}, {370, "x"}}, Color::aci(12), Lineweight::by_layer()},
      {{{0, "LINE"}, {62, "-3"}}, Color::by_layer(), Lineweight::by_layer()},
      {{{0, "LINE"}, {62, "5"}, {420, "65793"}}, Color::rgb(1, 1, 1), Lineweight::by_layer()},
  };
  // None of these pairs has an 8 group, so each line lands on the default layer id with a by-layer
  // linetype.
  for (const Case& c : cases) {
    const Line line = only<Line>(c.pairs);
    EXPECT_EQ(line.props.color, c.color);
    EXPECT_EQ(line.props.lineweight, c.weight);
    EXPECT_EQ(line.props.layer, LayerId{});
    EXPECT_EQ(line.props.linetype, Linetype::ByLayer);
  }
}

TEST(DxfEntityRecords, SimpleGeometry) {
  // The unreadable 21 leaves the end's y at 0. A 10 that comes after the end point does not move
  // the start, which keeps x = 1.
  const Line line = only<Line>({{0, "LINE"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "bad"}, {10, "9"}});
  EXPECT_EQ(line.start, (Point3D{1, 2, 3}));
  EXPECT_EQ(line.end, (Point3D{4, 0, 0}));
  // A circle with no 40 gets radius 1.
  EXPECT_EQ(only<Circle>({{0, "CIRCLE"}}).radius, 1.0);
  // Group 50 of 90 degrees becomes π/2, and an arc with no 51 ends at 2π.
  const Arc arc = only<Arc>({{0, "ARC"}, {40, "2"}, {50, "90"}});
  EXPECT_DOUBLE_EQ(arc.start_angle, 90 * kDeg);
  EXPECT_EQ(arc.end_angle, 6.283185307179586);
  EXPECT_EQ(only<PointEntity>({{0, "POINT"}, {10, "5"}}).location, (Point3D{5, 0, 0}));
  EXPECT_EQ(only<XLine>({{0, "XLINE"}}).direction, (Point3D{1, 0, 0}));
  EXPECT_EQ(only<Ray>({{0, "RAY"}, {11, "0"}, {21, "2"}}).direction, (Point3D{0, 2, 0}));
  // The 41 sets the start parameter, and with no 42 the end parameter defaults to 2π.
  const Ellipse e = only<Ellipse>({{0, "ELLIPSE"}, {11, "3"}, {40, "0.5"}, {41, "1"}});
  EXPECT_EQ(e.major_axis, (Point3D{3, 0, 0}));
  EXPECT_EQ(e.start_param, 1.0);
  EXPECT_EQ(e.end_param, 6.283185307179586);
}

TEST(DxfEntityRecords, Polylines) {
  // A 70 of 1 closes the outline. The 42 after the first vertex belongs to it, and the 41 after
  // the second vertex is its end width. The trailing 10 with no 20 adds no vertex, leaving two.
  const Polyline lw = only<Polyline>({{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "1"},
                                      {20, "0"}, {41, "2"}, {10, "5"}});
  EXPECT_EQ(lw.vertices, (std::vector<Point3D>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(lw.closed);
  EXPECT_EQ(lw.bulges, (std::vector<double>{1, 0}));
  ASSERT_EQ(lw.vertex_widths.size(), 2u);
  EXPECT_EQ(lw.vertex_widths[0].bulge, 1.0);
  EXPECT_EQ(lw.vertex_widths[0].end_width, 0.0);
  EXPECT_EQ(lw.vertex_widths[1].end_width, 2.0);
  EXPECT_EQ(lw.vertex_widths[1].bulge, 0.0);

  // Writers give a 42 only to vertices that bulge: each belongs to the vertex
  // before it, not to the first vertices in turn.
  const Polyline arc_in_middle = only<Polyline>({{0, "LWPOLYLINE"}, {90, "3"}, {10, "0"}, {20, "0"}, {10, "1"},
                                                 {20, "0"}, {42, "0.5"}, {10, "2"}, {20, "1"}, {40, "0.25"}});
  EXPECT_EQ(arc_in_middle.bulges, (std::vector<double>{0, 0.5, 0}));
  ASSERT_EQ(arc_in_middle.vertex_widths.size(), 3u);
  EXPECT_EQ(arc_in_middle.vertex_widths[2].start_width, 0.25);
  EXPECT_EQ(arc_in_middle.vertex_widths[1].start_width, 0.0);

  // A 70 of 9 is closed (1) plus 3D (8). The second VERTEX has no coordinates and reads as the
  // origin, carrying the 0.5 bulge.
  const Polyline heavy = only<Polyline>({{0, "POLYLINE"}, {70, "9"}, {0, "VERTEX"}, {10, "1"}, {30, "2"},
                                         {0, "VERTEX"}, {42, "0.5"}, {0, "SEQEND"}});
  EXPECT_EQ(heavy.vertices, (std::vector<Point3D>{{1, 0, 2}, {0, 0, 0}}));
  EXPECT_EQ(heavy.bulges, (std::vector<double>{0, 0.5}));
  EXPECT_TRUE(heavy.closed && heavy.is_3d);

  // A 70 of 16 makes the POLYLINE a PolyMesh, not a Polyline, with m_count from 71. The 10 inside
  // the second VERTEX is that vertex's x.
  const PolyMesh mesh = only<PolyMesh>({{0, "POLYLINE"}, {70, "16"}, {71, "2"}, {72, "1"}, {73, "1"},
                                        {0, "VERTEX"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}});
  EXPECT_EQ(mesh.vertices.size(), 2u);
  EXPECT_EQ(mesh.m_count, 2u);
  EXPECT_TRUE(mesh.m_closed);
  EXPECT_FALSE(mesh.n_closed);
}

// There are no 30 groups, yet each 10/20 pair still makes a control point. The 11/21/31 triple is
// the only fit point.
TEST(DxfEntityRecords, SplineUsesEveryPoint) {
  const Spline s = only<Spline>({{0, "SPLINE"}, {71, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"},
                                 {20, "0"}, {40, "0"}, {40, "1"}, {11, "5"}, {21, "5"}, {31, "1"}});
  EXPECT_EQ(s.degree, 2u);
  EXPECT_EQ(s.control_points.size(), 3u);  // no z values: every (x, y) counts
  EXPECT_EQ(s.fit_points, (std::vector<Point3D>{{5, 5, 1}}));
  EXPECT_EQ(s.knots, (std::vector<double>{0, 1}));
}

TEST(DxfEntityRecords, TextAndMtext) {
  // The \U+4E2D escape becomes its three UTF-8 bytes. The -3 width factor comes back as 1e-6.
  // Because a 72 of 1 is present, the position takes its x from the 11 and keeps the y of the 20.
  // The missing 40 gives height 1.
  const TextEntity t = only<TextEntity>({{0, "TEXT"}, {10, "1"}, {20, "2"}, {1, "\\U+4E2D"}, {41, "-3"},
                                         {72, "1"}, {11, "7"}, {7, "ROMANS"}});
  EXPECT_EQ(t.text, "\xE4\xB8\xAD");
  EXPECT_EQ(t.width_factor(), 1e-6);
  EXPECT_EQ(t.position, (Point3D{7, 2, 0}));  // the alignment point
  EXPECT_EQ(t.height, 1.0);

  struct Case {
    std::string attachment;
    int h, v;
  };
  // Attachment 1 to 9 runs across and then down, so 5 gives h 1, v 2. An unreadable value acts as
  // 1. A negative 41 becomes a reference width of 0, and \P stays in the text unchanged.
  for (const Case& c : {Case{"1", 0, 3}, Case{"5", 1, 2}, Case{"9", 2, 0}, Case{"bad", 0, 3}}) {
    const TextEntity m = only<TextEntity>({{0, "MTEXT"}, {71, c.attachment}, {41, "-2"}, {1, "a\\Pb"}});
    EXPECT_EQ(m.alignment_h, c.h) << c.attachment;
    EXPECT_EQ(m.alignment_v, c.v) << c.attachment;
    EXPECT_EQ(m.reference_width, 0.0);
    EXPECT_EQ(m.text, "a\\Pb");
  }
}

// A style that a TEXT names but no table defines is added, with font txt and width factor 1.
TEST(DxfEntityRecords, TextStylesAreCompleted) {
  const auto out = read_ok(section_text("ENTITIES", pairs_text({{0, "TEXT"}, {7, "MINE"}})));
  const TextStyle* mine = out.document.tables().text_styles.find("MINE");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->font, "txt");
  EXPECT_EQ(mine->width_factor, 1.0);
}

TEST(DxfEntityRecords, Dimensions) {
  using D = DimensionEntity;
  // With no 70 the dimension is linear. Its 50 rotation is converted to radians, and the 3 style
  // and 1 override are kept as written.
  const D linear = only<D>({{0, "DIMENSION"}, {10, "0"}, {11, "5"}, {13, "1"}, {14, "2"}, {50, "90"}, {3, "ISO"}, {1, "<>"}});
  ASSERT_TRUE(std::holds_alternative<dimension::Linear>(linear.dimension_type));
  EXPECT_DOUBLE_EQ(linear.rotation, 90 * kDeg);
  EXPECT_EQ(linear.style_name, "ISO");
  EXPECT_EQ(linear.text_override, "<>");

  struct Case {
    std::string type;
    std::size_t kind;
  };
  // The low bits of 70 choose the variant, so 33 (32 + 1) matches 1 and 134 (128 + 6) matches 6.
  // Type 7 falls to index 0.
  for (const Case& c : {Case{"1", 1}, Case{"33", 1}, Case{"2", 2}, Case{"3", 3}, Case{"4", 4}, Case{"6", 5},
                        Case{"134", 5}, Case{"7", 0}, Case{"8", 6}, Case{"5", 7}}) {
    const D d = only<D>({{0, "DIMENSION"}, {70, c.type}, {11, "5"}, {15, "1"}, {40, "2"}});
    EXPECT_EQ(d.dimension_type.index(), c.kind) << c.type;
  }
  // Type 8 measures arc length: radius 2 times the π/2 sweep from 0 to 90 degrees.
  const D arc = only<D>({{0, "DIMENSION"}, {70, "8"}, {40, "2"}, {50, "0"}, {51, "90"}});
  EXPECT_DOUBLE_EQ(arc.actual_measurement, 2 * 90 * kDeg);
  // Coinciding points make no dimension, except the jogged and arc-length kinds.
  EXPECT_TRUE(entities_of({{0, "DIMENSION"}, {70, "1"}}).empty());
  // Type 5 has the same coinciding points, yet still yields one entity.
  EXPECT_EQ(entities_of({{0, "DIMENSION"}, {70, "5"}}).size(), 1u);
}

// With its geometry block named (2), a dimension carries the DXF type
// numbers and each type's points in its standard groups.
TEST(DxfEntityRecords, DimensionsWithTheirGeometryBlock) {
  using D = DimensionEntity;
  // The 2 group names a geometry block and 11 puts the text at (7, 8). On anything but one
  // dimension the lambda throws, since callers use std::get on the result.
  const auto read = [](std::string type, PairList points) {
    const std::string text = pairs_text({{0, "DIMENSION"}, {2, "*D1"}, {70, std::move(type)}, {11, "7"}, {21, "8"}}) +
                             pairs_text(points);
    const auto out = read_ok(section_text("ENTITIES", text));
    const auto entities = out.document.ordered_entities();
    if (entities.size() != 1 || !entity_is<D>(*entities[0])) throw std::runtime_error("not one dimension read");
    return entity_as<D>(*entities[0]);
  };
  // The measured points come from 13 and 14. The 10 at (0, 5) stays the definition point.
  const D linear = read("32", {{10, "0"}, {20, "5"}, {13, "1"}, {23, "0"}, {14, "9"}, {24, "0"}, {50, "90"}});
  EXPECT_EQ(std::get<dimension::Linear>(linear.dimension_type), (dimension::Linear{{1, 0, 0}, {9, 0, 0}}));
  EXPECT_DOUBLE_EQ(linear.definition_point.y, 5);
  EXPECT_DOUBLE_EQ(linear.rotation, 90 * kDeg);
  EXPECT_TRUE(std::holds_alternative<dimension::Aligned>(
      read("33", {{13, "1"}, {23, "0"}, {14, "9"}, {24, "0"}}).dimension_type));

  // The vertex 15 is at (1, 1). The leg to 13 at (2, 1) points along +x (0 degrees) and the leg to
  // 14 at (1, 4) along +y (90 degrees). The 10 remains the point on the arc.
  const D three_point = read("37", {{10, "3"}, {20, "3"}, {13, "2"}, {23, "1"}, {14, "1"}, {24, "4"}, {15, "1"}, {25, "1"}});
  const auto& angle = std::get<dimension::Angular>(three_point.dimension_type);
  EXPECT_EQ(angle.center, (Point3D{1, 1, 0}));
  EXPECT_NEAR(angle.start_angle, 0, 1e-12);
  EXPECT_NEAR(angle.end_angle, 90 * kDeg, 1e-12);
  EXPECT_EQ(three_point.definition_point, (Point3D{3, 3, 0})) << "the point on the dimension arc";

  // One leg runs from 13 to 14 along the x axis, and the other from 10 to 15 along the y axis.
  // They meet at the origin at 90 degrees.
  const D two_line = read("34", {{13, "1"}, {23, "0"}, {14, "5"}, {24, "0"}, {10, "0"}, {20, "5"}, {15, "0"}, {25, "1"}, {16, "2"}, {26, "2"}});
  const auto& legs = std::get<dimension::Angular>(two_line.dimension_type);
  EXPECT_NEAR(legs.center.x, 0, 1e-12);
  EXPECT_NEAR(legs.center.y, 0, 1e-12);
  EXPECT_NEAR(legs.start_angle, 0, 1e-12);
  EXPECT_NEAR(legs.end_angle, 90 * kDeg, 1e-12);

  // The chord ends (-5, 0) and (5, 0) give the centre at the origin and 5, half their distance.
  // The definition point becomes the text point.
  const D diameter = read("35", {{10, "-5"}, {20, "0"}, {15, "5"}, {25, "0"}});
  EXPECT_EQ(std::get<dimension::Diametric>(diameter.dimension_type), (dimension::Diametric{{0, 0, 0}, 5}));
  EXPECT_EQ(diameter.definition_point, (Point3D{7, 8, 0})) << "the text stands for it";
  // The centre 10 at (1, 1) and the point 15 at (4, 5) are 5 apart.
  const D radius = read("36", {{10, "1"}, {20, "1"}, {15, "4"}, {25, "5"}});
  EXPECT_EQ(std::get<dimension::Radial>(radius.dimension_type), (dimension::Radial{{1, 1, 0}, 5}));
  // The AcDbRadialDimensionLarge marker selects the jogged kind. The 52 jog angle is kept as 30
  // and not converted, with 41 as the second value.
  const D jogged = read("36", {{10, "1"}, {20, "1"}, {100, "AcDbRadialDimensionLarge"}, {15, "4"}, {25, "5"}, {52, "30"}, {41, "2"}});
  EXPECT_EQ(std::get<dimension::Jogged>(jogged.dimension_type), (dimension::Jogged{{1, 1, 0}, 5, 30, 2}));

  // 102 carries the 64 bit, which chooses the X axis. 38 lacks it, so it chooses Y.
  const D along_x = read("102", {{10, "0"}, {20, "0"}, {13, "4"}, {23, "2"}, {14, "9"}, {24, "2"}});
  EXPECT_EQ(std::get<dimension::Ordinate>(along_x.dimension_type).axis, dimension::Ordinate::Axis::X);
  EXPECT_EQ(along_x.definition_point, (Point3D{7, 8, 0})) << "10 is the origin measured from";
  const D along_y = read("38", {{13, "4"}, {23, "2"}, {14, "4"}, {24, "9"}});
  EXPECT_EQ(std::get<dimension::Ordinate>(along_y.dimension_type).axis, dimension::Ordinate::Axis::Y);

  // Type 40 is arc length as well, with radius 2 from the 40 group.
  const D arc = read("40", {{15, "0"}, {25, "0"}, {40, "2"}, {50, "0"}, {51, "90"}});
  EXPECT_DOUBLE_EQ(std::get<dimension::ArcLength>(arc.dimension_type).radius, 2);
  EXPECT_DOUBLE_EQ(arc.actual_measurement, 2 * 90 * kDeg);
}

TEST(DxfEntityRecords, MlineRegionPfaceWipeoutTolerance) {
  // The 11 is not taken as a vertex, and the trailing 10 without a 20 adds nothing, leaving (1,
  // 2). The style defaults to STANDARD.
  const MlineEntity m = only<MlineEntity>({{0, "MLINE"}, {70, "7"}, {10, "1"}, {11, "9"}, {20, "2"}, {10, "3"}});
  EXPECT_EQ(m.justification, 2);
  EXPECT_EQ(m.style_name, "STANDARD");
  EXPECT_EQ(m.vertices, (std::vector<Point3D>{{1, 2, 0}}));

  // The 92 ends the outer loop and starts an inner one.
  const RegionEntity r = only<RegionEntity>({{0, "REGION"}, {10, "0"}, {20, "0"}, {92, "1"}, {10, "1"}, {20, "1"}});
  EXPECT_EQ(r.outer_loop.size(), 1u);
  ASSERT_EQ(r.inner_loops.size(), 1u);

  // A 30 or 20 after a finished point starts a new vertex, giving three vertices. Each 71 starts a
  // face, negative indices are kept, and a 74 adds a fourth corner. The 8 layer group in between
  // does not break the sequence.
  const PolyFaceMesh p = only<PolyFaceMesh>({{0, "PFACE"}, {71, "3"}, {72, "2"}, {8, "X"}, {10, "1"}, {20, "1"}, {30, "0"},
                                             {20, "2"}, {30, "0"}, {30, "5"}, {71, "1"}, {72, "2"}, {73, "3"},
                                             {71, "1"}, {72, "3"}, {73, "-2"}, {74, "9"}});
  EXPECT_EQ(p.vertices, (std::vector<Point3D>{{1, 1, 0}, {0, 2, 0}, {0, 0, 5}}));
  EXPECT_EQ(p.faces, (std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {1, 3, -2, 9}}));

  // The lone 10 adds no point, and a 290 of 1 turns the frame on.
  const WipeoutEntity w = only<WipeoutEntity>({{0, "WIPEOUT"}, {10, "0"}, {20, "0"}, {10, "1"}, {290, "1"}});
  EXPECT_EQ(w.boundary.size(), 1u);
  EXPECT_TRUE(w.draw_frame);

  // The empty 2 is skipped, and the 1 symbol string is not counted among the values.
  const ToleranceEntity t = only<ToleranceEntity>({{0, "TOLERANCE"}, {1, "{\\Fgdt;j}"}, {2, ""}, {2, "0.1"}, {3, "0.2"}, {5, "A"}});
  EXPECT_EQ(t.tolerance_values, (std::vector<std::string>{"0.1", "0.2"}));
  EXPECT_EQ(t.datum_refs, (std::vector<std::string>{"A"}));
}

TEST(DxfEntityRecords, TablesAreBoundedAndCellsPlaced) {
  // The table is 2 by 2, so four cells are made, each begun by a 176. The 281 marks the third cell
  // merged, and cells past the fourth are dropped with their text.
  const TableEntity t = only<TableEntity>({{0, "TABLE"}, {91, "2"}, {92, "2"}, {1, "STYLE"}, {142, "10"}, {142, "20"},
                                           {176, "1"}, {1, "a"}, {176, "1"}, {176, "1"}, {1, "c"}, {281, "1"},
                                           {176, "1"}, {176, "1"}, {1, "dropped"}});
  EXPECT_EQ(t.style.name, "STYLE");
  EXPECT_EQ(t.style.column_widths, (std::vector<double>{10, 20}));
  ASSERT_EQ(t.cells.size(), 4u);
  EXPECT_EQ(t.cells[0].text, "a");
  EXPECT_EQ(t.cells[2].text, "c");
  EXPECT_TRUE(t.cells[2].merged);
  // Row and column counts this large yield no table at all.
  EXPECT_TRUE(entities_of({{0, "TABLE"}, {91, "2000000000"}, {92, "2000000000"}}).empty());
}

TEST(DxfEntityRecords, ViewportUnderlayMultileaderSolid) {
  // The 90 of 0 turns the viewport off. Only the well-formed 341 handle is kept as a frozen layer,
  // and "nope" is dropped.
  const ViewportEntity v = only<ViewportEntity>({{0, "VIEWPORT"}, {41, "4"}, {70, "1"}, {90, "0"},
                                                 {341, "00000000-0000-0000-0000-000000000001"}, {341, "nope"}});
  EXPECT_EQ(v.view_height, 4.0);
  EXPECT_EQ(v.id, 1);
  EXPECT_FALSE(v.viewport_on);
  EXPECT_EQ(v.frozen_layers.size(), 1u);

  const UnderlayEntity u = only<UnderlayEntity>({{0, "DGNUNDERLAY"}, {1, "a.dgn"}, {11, "1"}, {21, "2"}});
  EXPECT_EQ(u.underlay_type, UnderlayType::Dgn);
  EXPECT_EQ(u.clip_boundary, (std::vector<Point3D>{{1, 2, 0}}));

  // Each 10/20/30 triple begins a new leader, so there are two, the first ending at (1, 1). The 12
  // places the note, and the text height defaults to 2.5.
  const MLeader m = only<MLeader>({{0, "MULTILEADER"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"},
                                   {31, "0"}, {10, "5"}, {20, "5"}, {30, "0"}, {12, "9"}, {22, "9"}, {1, "note"}});
  ASSERT_EQ(m.leaders.size(), 2u);
  EXPECT_EQ(m.leaders[0].vertices.size(), 2u);
  EXPECT_EQ(m.style.text_height, 2.5);
  const auto* content = std::get_if<MLeaderMText>(&m.content);
  ASSERT_TRUE(content && content->text);
  EXPECT_EQ(content->text->text, "note");
  EXPECT_EQ(content->text->position, (Point3D{9, 9, 0}));

  // A 3DFACE reads as a SolidEntity flagged is_3dface. A repeated 10 overwrites the first.
  const SolidEntity s = only<SolidEntity>({{0, "3DFACE"}, {10, "1"}, {10, "2"}, {13, "4"}, {39, "9"}});
  EXPECT_TRUE(s.is_3dface);
  EXPECT_EQ(s.pt1.x, 2.0);  // the last occurrence counts
  EXPECT_EQ(s.pt4, (Point3D{4, 0, 0}));
}

TEST(DxfEntityRecords, HatchBoundaries) {
  // The loop is a closed polyline (72 = 0, 73 = 1) with four points. The 98 seed point is not part
  // of any boundary, and 71 = 0 makes the hatch non-associative.
  const Hatch square = only<Hatch>({{0, "HATCH"}, {2, "ANSI31"}, {71, "0"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"},
                                    {93, "4"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"},
                                    {10, "0"}, {20, "1"}, {97, "0"}, {75, "0"}, {52, "45"}, {41, "2"}, {98, "1"},
                                    {10, "9"}, {20, "9"}});
  EXPECT_EQ(square.pattern_name, "ANSI31");
  EXPECT_FALSE(square.associative);
  EXPECT_DOUBLE_EQ(square.pattern_angle, 45 * kDeg);
  EXPECT_EQ(square.pattern_scale, 2.0);
  ASSERT_EQ(square.boundaries.size(), 1u);
  EXPECT_EQ(square.boundaries[0].size(), 4u);  // closed: the first point is not repeated, seed points left out

  // A bulge of 1 from (0, 0) to (2, 0) is a half circle of radius 1. It is sampled as 17 points,
  // so point 8 lies at x = 1, one unit off the chord.
  const Hatch bulged = only<Hatch>({{0, "HATCH"}, {92, "2"}, {72, "1"}, {73, "0"}, {10, "0"}, {20, "0"}, {42, "1"},
                                    {10, "2"}, {20, "0"}, {42, "0"}});
  ASSERT_EQ(bulged.boundaries.size(), 1u);
  const auto& pts = bulged.boundaries[0];
  ASSERT_EQ(pts.size(), 17u);  // start, 15 arc points, end
  EXPECT_NEAR(pts[8].x, 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(pts[8].y), 1.0, 1e-12);

  // The line edge is followed by an arc edge about the origin from 0 to 90 degrees with 73 = 0
  // (clockwise). The second loop declares no edges.
  const Hatch edges = only<Hatch>({{0, "HATCH"}, {92, "1"}, {93, "2"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                                   {72, "2"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {73, "0"},
                                   {92, "1"}, {93, "0"}});
  ASSERT_EQ(edges.boundaries.size(), 1u);  // the empty loop is dropped
  const auto& e = edges.boundaries[0];
  ASSERT_EQ(e.size(), 27u);
  // Clockwise from -90 degrees to 0.
  EXPECT_NEAR(e[2].x, 0.0, 1e-12);
  EXPECT_NEAR(e[2].y, -1.0, 1e-12);
  EXPECT_NEAR(e[26].x, 1.0, 1e-12);
}

TEST(DxfEntityRecords, UnknownTypesAreKeptAsReadNotModelled) {
  // Both HELIX records are kept in the extras unmodelled. The EOF ends the read, so only the first
  // LINE becomes an entity.
  const auto out = read_ok(section_text("ENTITIES", pairs_text({{0, "HELIX"}, {0, "HELIX"}, {0, "LINE"}, {0, "EOF"}, {0, "LINE"}})));
  EXPECT_EQ(out.document.entity_count(), 1u);
  ASSERT_EQ(out.extras.kept_entities.size(), 2u);
  for (const auto& kept : out.extras.kept_entities) EXPECT_EQ(kept.type, "HELIX");
}

TEST(DxfEntityRecords, AttdefAndPfaceKeepTheirLayer) {
  // The table defines layer X, and both ATTDEF and PFACE must resolve their 8 group to its id, not
  // to the default layer.
  const std::string tables = "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nX\n0\nENDTAB\n";
  const auto out = read_ok(section_text("TABLES", tables) +
                           section_text("ENTITIES", pairs_text({{0, "ATTDEF"}, {8, "X"}, {2, "T"}, {0, "PFACE"}, {8, "X"}})));
  const LayerId x = out.document.layers().find("X")->id;
  for (const EntityRecord* e : out.document.ordered_entities()) EXPECT_EQ(props(*e).layer, x);
}

}  // namespace
}  // namespace cad::dxf
