/*
 * Checks translate_entity and transform_entity over the sample records: tracked positions must
 * land where a closed-form map of each matrix sends them. Kind-specific fields must follow the
 * matrix too, such as bulges, widths, rotations, scales, hatch pattern lines and dimension angles.
 * Degenerate matrices, non-finite shifts and overflowing results must be refused with a message,
 * leaving the record equal to what it was. Zero-sized geometry must come through transforms
 * unchanged.
 */
#include "cad/geom/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cad/core/entity_factory.h"
#include "sample_entities.h"
#include "cad/core/non_finite.h"
#include "cad/geom/angles.h"

using namespace cad;
using namespace cad::geom;
using cad::geom::samples::one_of_each_kind;
using cad::geom::samples::tracked_positions;

namespace {

using cad::geom::kPi;
using cad::kNaN;

// Labels each failure with the kind under test, since the loops run many kinds through one
// assertion.
std::string kind_name(const EntityRecord& e) { return std::string(entity_kind_name(kind_of(e))); }

// Wraps a typed entity in a record, transforms it and reads it back as the same type. The success
// check is non-fatal, so on refusal the test goes on with whatever the record then holds.
template <class T>
T transformed(T entity, const Mat4& m) {
  EntityRecord record = std::move(entity);
  EXPECT_TRUE(transform_entity(record, m));
  return entity_as<T>(record);
}

}  // namespace

// A shift of (10, -4) added to small integers is exact in double, so plain equality is used rather
// than a tolerance.
TEST(TranslateEntity, EveryKindMovesItsPositions) {
  for (const EntityRecord& original : one_of_each_kind()) {
    EntityRecord moved = original;
    ASSERT_TRUE(translate_entity(moved, 10, -4)) << kind_name(original);
    const auto before = tracked_positions(original);
    const auto after = tracked_positions(moved);
    // before and after come from the same kind with the same list sizes, so they have equal
    // length.
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x + 10) << kind_name(original) << " position " << i;
      EXPECT_EQ(after[i].y, before[i].y - 4) << kind_name(original) << " position " << i;
      EXPECT_EQ(after[i].z, before[i].z) << kind_name(original) << " position " << i;
    }
    // The id and properties must come through a move unchanged.
    EXPECT_EQ(props(moved), props(original)) << kind_name(original) << " keeps id and properties";
  }
}

TEST(TranslateEntity, KeepsLengthsAnglesAndDirections) {
  EntityRecord arc = make::arc({0, 0, 0}, 3, 7.0, -1.0);  // angles outside [0, 2π) stay as stored
  ASSERT_TRUE(translate_entity(arc, 1, 1));
  // Translation changes no size, and the stored angles are compared exactly.
  EXPECT_EQ(entity_as<Arc>(arc).radius, 3);
  EXPECT_EQ(entity_as<Arc>(arc).start_angle, 7.0);
  EXPECT_EQ(entity_as<Arc>(arc).end_angle, -1.0);

  EntityRecord ray = Ray{EntityProperties::fresh(), {0, 0, 0}, {0, 2, 0}};
  ASSERT_TRUE(translate_entity(ray, 5, 5));
  // A direction is a vector, so shifting by (5, 5) leaves (0, 2, 0) as it was.
  EXPECT_EQ(entity_as<Ray>(ray).direction, (Point3D{0, 2, 0}));

  ViewportEntity vp{EntityProperties::fresh()};
  vp.center = {10, 10, 0};
  vp.view_center = {500, 500, 0};
  EntityRecord viewport = vp;
  ASSERT_TRUE(translate_entity(viewport, 5, 0));
  EXPECT_EQ(entity_as<ViewportEntity>(viewport).center, (Point3D{15, 10, 0}));
  EXPECT_EQ(entity_as<ViewportEntity>(viewport).view_center, (Point3D{500, 500, 0}))
      << "moving the frame on the sheet does not pan the model view";
}

// A MOVE that counts these kinds as moved must move them.
TEST(TranslateEntity, AnnotationAndMeshKindsMoveToo) {
  // Corner pt4 at (2, 2) moves to (7, 7) under a shift of (5, 5).
  EntityRecord solid = make::solid({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0});
  ASSERT_TRUE(translate_entity(solid, 5, 5));
  const auto& s = entity_as<SolidEntity>(solid);
  EXPECT_EQ(s.pt1, (Point3D{5, 5, 0}));
  EXPECT_EQ(*s.pt4, (Point3D{7, 7, 0}));

  TableEntity t{EntityProperties::fresh()};
  t.position = {1, 2};
  EntityRecord table = t;
  ASSERT_TRUE(translate_entity(table, 5, 5));
  // The two-dimensional table position (1, 2) moves to (6, 7).
  EXPECT_EQ(entity_as<TableEntity>(table).position, (Point2D{6, 7}));

  MLeader m{EntityProperties::fresh()};
  // One vertex at (1, 1) and block content at (3, 3). Every point shifts by (5, 5): the vertex
  // lands at (6, 6) and the block insertion at (8, 8).
  m.leaders.push_back({{0, 0, 0}, {{1, 1, 0}}, false, {}});
  MLeaderContentBlock block;
  block.insertion_point = {3, 3, 0};
  MLeaderBlockContent content;
  content.block = block;
  m.content = content;
  EntityRecord leader = m;
  ASSERT_TRUE(translate_entity(leader, 5, 5));
  const auto& l = entity_as<MLeader>(leader);
  EXPECT_EQ(l.leaders[0].arrow_head_position, (Point3D{5, 5, 0}));
  EXPECT_EQ(l.leaders[0].vertices[0], (Point3D{6, 6, 0}));
  EXPECT_EQ(std::get<MLeaderBlockContent>(l.content).block->insertion_point, (Point3D{8, 8, 0}));

  // The radial center (1, 1) is a measured point, so it must land at (6, 6).
  EntityRecord dim = make::dimension(dimension::Radial{{1, 1, 0}, 4});
  ASSERT_TRUE(translate_entity(dim, 5, 5));
  EXPECT_EQ(std::get<dimension::Radial>(entity_as<DimensionEntity>(dim).dimension_type).center, (Point3D{6, 6, 0}))
      << "a dimension's measured points move with it";
}

// Each case pairs a matrix with the closed form of where it sends a point. Every tracked position
// of every sample kind must match that form within 1e-9, which leaves room for trigonometric
// rounding.
TEST(TransformEntity, EveryKindFollowsRotateScaleAndMirror) {
  struct Case {
    const char* name;
    Mat4 m;
    std::function<Point3D(Point3D)> expected;
  } cases[] = {
      {"rotate 90 about (1, 2)", rotation_matrix({1, 2}, kPi / 2),
       [](Point3D p) {
         // Worked example: the line end (4, 6, 3) goes to x = 1 - (6 - 2) = -3 and y = 2 + (4 - 1)
         // = 5, with z kept at 3.
         return Point3D{1 - (p.y - 2), 2 + (p.x - 1), p.z};
       }},
      {"scale 2 about (1, 2)", scaling_matrix({1, 2}, 2),
       [](Point3D p) {
         // z is scaled as well: the line start (1, 2, 3), which is on the scaling point, goes to
         // (1, 2, 6).
         return Point3D{1 + 2 * (p.x - 1), 2 + 2 * (p.y - 2), 2 * p.z};
       }},
      {"scale -1 about the origin", scaling_matrix({0, 0}, -1),
       [](Point3D p) {
         // A scale of -1 also negates z, unlike the mirror below.
         return Point3D{-p.x, -p.y, -p.z};
       }},
      {"mirror across y = x", *mirror_matrix({0, 0}, {1, 1}),
       [](Point3D p) {
         // Swaps x and y and keeps z; mirror_matrix's result is dereferenced, so this line must
         // yield a matrix.
         return Point3D{p.y, p.x, p.z};
       }},
      {"translate", translation_matrix(7, 8),
       [](Point3D p) {
         // Pure translation checked through transform_entity rather than translate_entity.
         return Point3D{p.x + 7, p.y + 8, p.z};
       }},
  };
  for (const Case& c : cases) {
    for (const EntityRecord& original : one_of_each_kind()) {
      EntityRecord moved = original;
      // ASSERT stops the test at the first refused matrix, since the tracked positions of a
      // refused record would report misleading mismatches.
      ASSERT_TRUE(transform_entity(moved, c.m)) << c.name << ", " << kind_name(original);
      const auto before = tracked_positions(original);
      const auto after = tracked_positions(moved);
      for (std::size_t i = 0; i < before.size(); ++i) {
        Point3D want = c.expected(before[i]);
        if (kind_of(original) == EntityKind::Table) want.z = 0.0;  // a table's corner is two-dimensional
        EXPECT_NEAR(after[i].x, want.x, 1e-9) << c.name << ", " << kind_name(original) << " position " << i;
        EXPECT_NEAR(after[i].y, want.y, 1e-9) << c.name << ", " << kind_name(original) << " position " << i;
        EXPECT_NEAR(after[i].z, want.z, 1e-9) << c.name << ", " << kind_name(original) << " position " << i;
      }
    }
  }
}

TEST(TransformEntity, PolylineBulgesAndWidths) {
  Polyline p = make::polyline({{0, 0, 0}, {4, 0, 0}}, false);
  p.bulges = {0.5, -0.25};
  p.vertex_widths = {{{0, 0, 0}, 0.5, 1.0, 2.0}};
  // The mirror line runs through (0, 0) and (0, 1): the y axis.
  const Polyline mirrored = transformed(p, *mirror_matrix({0, 0}, {0, 1}));
  EXPECT_EQ(mirrored.bulges, (std::vector<double>{-0.5, 0.25}));
  EXPECT_EQ(mirrored.vertex_widths[0].bulge, -0.5);
  const Polyline scaled = transformed(p, scaling_matrix({0, 0}, 3));
  EXPECT_EQ(scaled.bulges, p.bulges);
  EXPECT_NEAR(scaled.vertex_widths[0].start_width, 3.0, 1e-12);
  EXPECT_NEAR(scaled.vertex_widths[0].end_width, 6.0, 1e-12);
}

// Rotating by π/2 adds π/2 to the rotation of 0.3 and keeps the height. Mirroring in the y axis
// sends the rotation to π - 0.3 and the width factor to -1.
TEST(TransformEntity, TextRotationHeightAndMirror) {
  TextEntity t = make::text({0, 0, 0}, "AB", 2);
  t.rotation = 0.3;
  const TextEntity turned = transformed(t, rotation_matrix({5, 5}, kPi / 2));
  EXPECT_NEAR(turned.rotation, 0.3 + kPi / 2, 1e-12);
  EXPECT_NEAR(turned.height, 2, 1e-12);
  EXPECT_EQ(turned.width_factor(), 1.0);

  EXPECT_NEAR(transformed(t, scaling_matrix({0, 0}, 2.5)).height, 5, 1e-12);

  const TextEntity mirrored = transformed(t, *mirror_matrix({0, 0}, {0, 1}));
  EXPECT_EQ(mirrored.width_factor(), -1.0);
  EXPECT_NEAR(mirrored.rotation, kPi - 0.3, 1e-12);
  EXPECT_EQ(transformed(mirrored, *mirror_matrix({0, 0}, {0, 1})).width_factor(), 1.0)
      << "mirrored twice reads the right way again";
  EXPECT_EQ(transformed(mirrored, translation_matrix(1, 1)).width_factor(), -1.0)
      << "a mirrored text stays mirrored when only moved";

  t.set_width_factor(0.0);
  // Even a width factor of 0 comes back at the 1e-6 floor after a transform with a default Mat4.
  EXPECT_EQ(transformed(t, Mat4{}).width_factor(), 1e-6) << "the width factor keeps a magnitude of at least 1e-6";
}

// Rotating by π/2 about the origin sends the insert point (1, 0) to (0, 1) and the attribute at
// (2, 0) to (0, 2). A scale of 2 doubles both block scales and the attribute height of 1. The
// mirror keeps scale_x at 1 and carries the flip in scale_y = -1, with rotation π - 0.25.
TEST(TransformEntity, BlockReferenceTurnsScalesAndFlips) {
  BlockEntity b = make::block_reference("B", {1, 0, 0}, {{"T", "v", 0, {2, 0, 0}, 1.0}});
  b.rotation = 0.25;
  const BlockEntity turned = transformed(b, rotation_matrix({0, 0}, kPi / 2));
  EXPECT_NEAR(turned.rotation, 0.25 + kPi / 2, 1e-12);
  EXPECT_NEAR(turned.insert_point.y, 1, 1e-12);
  EXPECT_NEAR(turned.attributes[0].position.y, 2, 1e-12);

  const BlockEntity scaled = transformed(b, scaling_matrix({0, 0}, 2));
  EXPECT_NEAR(scaled.scale_x, 2, 1e-12);
  EXPECT_NEAR(scaled.scale_y, 2, 1e-12);
  EXPECT_NEAR(scaled.attributes[0].height, 2, 1e-12);

  const BlockEntity mirrored = transformed(b, *mirror_matrix({0, 0}, {0, 1}));
  EXPECT_NEAR(mirrored.rotation, kPi - 0.25, 1e-12);
  EXPECT_NEAR(mirrored.scale_x, 1, 1e-12);
  EXPECT_NEAR(mirrored.scale_y, -1, 1e-12);
}

// The clip corner (2, 1) rotated by π/2 about the origin lands at (-1, 2).
TEST(TransformEntity, BlockClipBoundaryFollowsTheReference) {
  BlockEntity b = make::block_reference("B", {1, 0, 0}, {});
  b.clip_boundary = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  const BlockEntity turned = transformed(b, rotation_matrix({0, 0}, kPi / 2));
  EXPECT_NEAR(turned.clip_boundary[2].x, -1, 1e-12);
  EXPECT_NEAR(turned.clip_boundary[2].y, 2, 1e-12);
}

// The family angle 0.5 plus the pattern angle 0.1 gives lines at 0.6 rad, and the base point is
// (1, 2). Rotating by π/2 turns the base to (-2, 1). A scale of 3 sets the pattern scale to 3 and
// the base y to 6. Mirroring in the y axis sends the base x to -1.
TEST(TransformEntity, HatchPatternLinesTurnScaleAndMirrorWithTheHatch) {
  Hatch h = make::hatch("ANSI31", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}});
  h.pattern_angle = 0.1;
  h.pattern_defs = {{0.5, 1.0, 2.0, 0.0, 0.125, 0.125, {}}};
  // The direction the family's lines run in, as an angle in [0, pi).
  const auto direction = [](const Hatch& hatch) {
    // Lines at a and at a + π are the same family, so the sum is folded modulo π before comparing.
    const double a = std::fmod(hatch.pattern_defs[0].angle + hatch.pattern_angle, kPi);
    // std::fmod keeps the sign of a negative sum; adding π brings it into [0, π).
    return a < 0 ? a + kPi : a;
  };

  const Hatch turned = transformed(h, rotation_matrix({0, 0}, kPi / 2));
  EXPECT_NEAR(direction(turned), 0.6 + kPi / 2, 1e-12);
  EXPECT_NEAR(turned.pattern_defs[0].base_x, -2, 1e-12);
  EXPECT_NEAR(turned.pattern_defs[0].base_y, 1, 1e-12);
  EXPECT_NEAR(turned.pattern_scale, 1, 1e-12);

  const Hatch scaled = transformed(h, scaling_matrix({0, 0}, 3));
  EXPECT_NEAR(scaled.pattern_scale, 3, 1e-12);
  EXPECT_NEAR(direction(scaled), 0.6, 1e-12);
  EXPECT_NEAR(scaled.pattern_defs[0].base_y, 6, 1e-12);

  // Mirrored in the y axis, lines at 0.6 rad run at pi - 0.6.
  const Hatch mirrored = transformed(h, *mirror_matrix({0, 0}, {0, 1}));
  EXPECT_NEAR(direction(mirrored), kPi - 0.6, 1e-12);
  EXPECT_NEAR(mirrored.pattern_defs[0].base_x, -1, 1e-12);
  EXPECT_NEAR(mirrored.pattern_scale, 1, 1e-12);
}

// A scale of 2 takes the radius from 3 to 6. Rotating by π/2 sends the angular span 0..π/2 to
// π/2..π.
TEST(TransformEntity, DimensionRadiiAndAngles) {
  const auto radial = transformed(make::dimension(dimension::Radial{{1, 1, 0}, 3}), scaling_matrix({0, 0}, 2));
  EXPECT_NEAR(std::get<dimension::Radial>(radial.dimension_type).radius, 6, 1e-12);
  const auto angular =
      transformed(make::dimension(dimension::Angular{{0, 0, 0}, 0, kPi / 2}), rotation_matrix({0, 0}, kPi / 2));
  EXPECT_NEAR(std::get<dimension::Angular>(angular.dimension_type).start_angle, kPi / 2, 1e-12);
  EXPECT_NEAR(std::get<dimension::Angular>(angular.dimension_type).end_angle, kPi, 1e-12);
}

// The combined rotation 0.5 and scale 3 must show up as a rotation of 0.5 and a size 3 times
// larger: underlay scale 2 becomes 6 and attribute height 2 becomes 6.
TEST(TransformEntity, OrientedAnnotationKinds) {
  UnderlayEntity u{EntityProperties::fresh()};
  u.scale = 2;
  const UnderlayEntity underlay = transformed(u, mat4_mul(rotation_matrix({0, 0}, 0.5), scaling_matrix({0, 0}, 3)));
  EXPECT_NEAR(underlay.rotation, 0.5, 1e-12);
  EXPECT_NEAR(underlay.scale, 6, 1e-12);

  AttDefEntity a{EntityProperties::fresh()};
  a.height = 2;
  const AttDefEntity attdef = transformed(a, mat4_mul(rotation_matrix({0, 0}, 0.5), scaling_matrix({0, 0}, 3)));
  EXPECT_NEAR(attdef.rotation, 0.5, 1e-12);
  EXPECT_NEAR(attdef.height, 6, 1e-12);

  EXPECT_NEAR(transformed(ToleranceEntity{EntityProperties::fresh()}, rotation_matrix({0, 0}, 1.0)).rotation, 1.0,
              1e-12);

  ViewportEntity v{EntityProperties::fresh()};
  v.width = 8;
  v.height = 6;
  // A viewport frame of 8 by 6 scaled by 0.5 becomes 4 by 3.
  const ViewportEntity viewport = transformed(v, scaling_matrix({0, 0}, 0.5));
  EXPECT_NEAR(viewport.width, 4, 1e-12);
  EXPECT_NEAR(viewport.height, 3, 1e-12);

  MLeader m{EntityProperties::fresh()};
  m.leaders.push_back({{0, 0, 0}, {}, true, {2, 0}});
  m.content = MLeaderMText{make::text({1, 1, 0}, "n", 1)};
  // The dogleg vector (2, 0) turns to (0, 2), and the content text's rotation turns by π/2.
  const MLeader leader = transformed(m, rotation_matrix({0, 0}, kPi / 2));
  EXPECT_NEAR(leader.leaders[0].dogleg_vector.x, 0, 1e-12);
  EXPECT_NEAR(leader.leaders[0].dogleg_vector.y, 2, 1e-12);
  EXPECT_NEAR(std::get<MLeaderMText>(leader.content).text->rotation, kPi / 2, 1e-12);
}

// Each degenerate matrix must be refused for every sample kind with a non-empty message, and the
// record must compare equal to its copy afterwards, so a refusal writes nothing.
TEST(DegenerateInput, IsRefusedAndLeavesTheRecordUnchanged) {
  Mat4 not_finite;
  // Puts a NaN in the x translation entry.
  not_finite.at(0, 3) = kNaN;
  Mat4 onto_a_line;
  // Zeroing the y diagonal entry flattens every point onto the x axis.
  onto_a_line.at(1, 1) = 0;
  struct Case {
    const char* name;
    Mat4 m;
  } cases[] = {
      {"zero scale", scaling_matrix({1, 1}, 0)},
      {"NaN translation", not_finite},
      {"projection onto a line", onto_a_line},
      {"overflowing scale", scaling_matrix({0, 0}, 1e300)},
  };
  for (const Case& c : cases) {
    for (EntityRecord original : one_of_each_kind()) {
      // Far out, so that the overflowing scale really overflows every kind.
      ASSERT_TRUE(translate_entity(original, 1e10, 1e10));
      EntityRecord record = original;
      const GeomStatus status = transform_entity(record, c.m);
      EXPECT_FALSE(status.ok) << c.name << ", " << kind_name(original);
      EXPECT_FALSE(status.message.empty()) << c.name;
      EXPECT_EQ(record, original) << c.name << ", " << kind_name(original);
    }
  }
}

// NaN or infinite shifts must be refused without changing any field.
TEST(DegenerateInput, TranslateRefusesNonFiniteShifts) {
  for (EntityRecord original : one_of_each_kind()) {
    EntityRecord record = original;
    EXPECT_FALSE(translate_entity(record, kNaN, 0)) << kind_name(original);
    EXPECT_FALSE(translate_entity(record, 0, std::numeric_limits<double>::infinity())) << kind_name(original);
    EXPECT_EQ(record, original) << kind_name(original);
  }
  EntityRecord far = make::line({1.7e308, 0, 0}, {0, 0, 0});
  const EntityRecord before = far;
  // 1.7e308 + 1.7e308 exceeds the largest finite double, so the start point would become infinite
  // and the whole line is refused.
  EXPECT_FALSE(translate_entity(far, 1.7e308, 0)) << "the sum overflows";
  EXPECT_EQ(far, before);
}

// Zero radius, a point-like line, zero text height and a zero direction must come through rotation
// and scaling unchanged, rather than being refused or turned into non-finite values.
TEST(DegenerateInput, ZeroSizedGeometryStaysFinite) {
  const Circle dot = transformed(make::circle({1, 1, 0}, 0), rotation_matrix({0, 0}, 1));
  EXPECT_EQ(dot.radius, 0);
  const Line point_line = transformed(make::line({2, 2, 0}, {2, 2, 0}), scaling_matrix({0, 0}, 3));
  EXPECT_EQ(point_line.start, point_line.end);
  const TextEntity empty = transformed(make::text({0, 0, 0}, "", 0), scaling_matrix({0, 0}, 3));
  EXPECT_EQ(empty.height, 0);
  const XLine no_direction =
      transformed(XLine{EntityProperties::fresh(), {0, 0, 0}, {0, 0, 0}}, rotation_matrix({0, 0}, 1));
  EXPECT_EQ(no_direction.direction, (Point3D{0, 0, 0}));
}
