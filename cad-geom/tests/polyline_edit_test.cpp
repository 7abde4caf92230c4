// What the case files do not show: per-vertex widths kept in step with the
// vertices through PEDIT's edits, LENGTHEN and BREAK, and spline knots
// rebuilt after a control point is added or removed.
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/geom/break.h"
#include "cad/geom/lengthen.h"
#include "cad/geom/polyline_edit.h"
#include "cad/geom/spline_edit.h"

using namespace cad;
using namespace cad::geom;

namespace {

// A polyline (0,0) (10,0) (10,10) with widths 1-2, 3-4 and 0-0.
Polyline widened() {
  // Each vertex_widths entry repeats its vertex's point, then holds 0, the start width and the end
  // width.
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  p.vertex_widths = {{{0, 0, 0}, 0, 1, 2}, {{10, 0, 0}, 0, 3, 4}, {{10, 10, 0}, 0, 0, 0}};
  return p;
}

// Looked up again after each edit, since edits replace what the document stores.
const Polyline& stored(const Document& doc, const EntityId& id) { return entity_as<Polyline>(*doc.get_entity(id)); }

// Sizes must match before the loop compares each entry's point with its vertex.
void expect_widths_follow_vertices(const Polyline& p) {
  ASSERT_EQ(p.vertex_widths.size(), p.vertices.size());
  for (std::size_t i = 0; i < p.vertices.size(); ++i) EXPECT_EQ(p.vertex_widths[i].point, p.vertices[i]) << i;
}

}  // namespace

// Inserting (5,-1) at index 1 shifts the old vertex 1 to index 2 with its start width 3, and each
// edit reports one changed polyline.
TEST(PolylineEdit, VertexEditsKeepTheWidthsInStep) {
  Document doc;
  const EntityId id = doc.add_entity(widened());
  ASSERT_EQ(insert_polyline_vertex(doc, {id}, 1, {5, -1}).changed, 1u);
  expect_widths_follow_vertices(stored(doc, id));
  EXPECT_EQ(stored(doc, id).vertex_widths[2].start_width, 3) << "the old vertex 1 moved along";
  ASSERT_EQ(remove_polyline_vertex(doc, {id}, 0).changed, 1u);
  expect_widths_follow_vertices(stored(doc, id));
  ASSERT_EQ(move_polyline_vertex(doc, {id}, 2, {12, 12}).changed, 1u);
  expect_widths_follow_vertices(stored(doc, id));
}

// Width 0.5 gives every entry start + end = 1. A second call finds nothing to change and answers
// 0.
TEST(PolylineEdit, OneWidthForEverySegment) {
  Document doc;
  const EntityId id = doc.add_entity(make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false));
  EXPECT_EQ(set_polylines_width(doc, {id, id}, 0.5), 1u) << "an id given twice counts once";
  const Polyline& p = stored(doc, id);
  expect_widths_follow_vertices(p);
  for (const PolylineVertex& v : p.vertex_widths) EXPECT_EQ(v.start_width + v.end_width, 1.0);
  EXPECT_EQ(set_polylines_width(doc, {id}, 0.5), 0u) << "nothing to change";
}

// Lengthening by 5 at the end moves (10,10) to (10,15). Breaking at (5,0) cuts the first segment
// halfway, so the width there is midway between 1 and 2, which is 1.5.
TEST(PolylineEdit, LengthenAndBreakCarryTheWidths) {
  Document doc;
  const EntityId id = doc.add_entity(widened());
  ASSERT_TRUE(lengthen_entity(doc, id, LengthenMode::Delta, 5, true));
  expect_widths_follow_vertices(stored(doc, id));
  EXPECT_EQ(stored(doc, id).vertices.back(), (Point3D{10, 15, 0}));

  const BreakOutcome broken = break_entity(doc, id, {5, 0}, std::nullopt);
  ASSERT_FALSE(broken.error) << broken.error->message();
  ASSERT_EQ(broken.ids.size(), 2u);
  const Polyline& first = stored(doc, broken.ids[0]);
  ASSERT_EQ(first.vertex_widths.size(), 2u);
  EXPECT_EQ(first.vertex_widths[0].start_width, 1);
  EXPECT_EQ(first.vertex_widths[0].end_width, 1.5) << "the width halfway along the cut segment";
}

// (30,1) lies nearest the leg (10,0)–(20,0), so the new point goes in at index 2 with weight 1.
// Four points of degree 2 need 4 + 2 + 1 = 7 knots, three 0s, 0.5 and three 1s. Removing index 1
// drops weight 2 and leaves 6 knots with no interior one.
TEST(SplineEdit, KnotsAreRebuiltClampedAndUniform) {
  Spline s;
  s.degree = 2;
  s.control_points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  s.weights = {1, 2, 1};
  EXPECT_EQ(add_spline_control_point(s, {30, 1}), 2u) << "between the ends of the nearest leg, even past it";
  EXPECT_EQ(s.weights, (std::vector<double>{1, 2, 1, 1}));
  EXPECT_EQ(s.knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
  remove_spline_control_point(s, 1);
  EXPECT_EQ(s.control_points.size(), 3u);
  EXPECT_EQ(s.weights, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(s.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
}
