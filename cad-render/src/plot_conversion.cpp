/*
 * Turns one entity record into plot primitives in drawing units, appended to the caller's vector
 * by one builder per entity kind. Circles, arcs and ellipses pass through as their own primitives,
 * bulged polyline segments become arcs, and fit-point splines become Bézier curves. Mlines,
 * regions, meshes, faces and solids become edge lines. Dimensions get lines, their text and open
 * arrowheads. Only the hatch builder can report failure.
 */
#include "cad/render/plot_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "cad/core/drawn_curves.h"
#include "cad/geom/bulge_arc.h"
#include "cad/geom/dimension_picture.h"
#include "cad/geom/dimension_value.h"
#include "plot_hatch.h"
#include "plot_text.h"
#include "cad/geom/vec.h"

namespace cad::render {
namespace {

// A bulge this small plots as a straight segment.
constexpr double kStraightPlotBulge = 1e-9;
// Dimension ends closer than this get no arrowheads.
constexpr double kArrowlessLength = 1e-9;
// Open arrowheads, in drawing units: length along the dimension line and
// half their width.
constexpr double kArrowLength = 2.5;
constexpr double kArrowHalfWidth = 1.25;

void line(std::vector<PlotPrimitive>& out, Point2D a, Point2D b) { out.push_back(PlotLine{a, b}); }

// A bulged segment is the arc through it, turned counter-clockwise from
// its start for a positive bulge and from its end for a negative one.
void polyline_segments(const Polyline& p, std::vector<PlotPrimitive>& out) {
  const std::size_t n = p.vertices.size();
  // Open polylines have n - 1 segments and closed ones n, the last wrapping to vertex 0 through
  // the modulo. An empty polyline has none.
  const std::size_t segments = p.closed ? n : (n == 0 ? 0 : n - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    const Point2D a = geom::to_2d(p.vertices[i]), b = geom::to_2d(p.vertices[(i + 1) % n]);
    // Vertices without a bulge entry count as straight.
    const double bulge = i < p.bulges.size() ? p.bulges[i] : 0.0;
    // When bulge_arc gives no arc, the segment is plotted as a line.
    const auto arc = std::abs(bulge) > kStraightPlotBulge ? geom::bulge_arc(a, b, bulge) : std::nullopt;
    if (!arc) {
      line(out, a, b);
      continue;
    }
    const auto angle_of = [&](Point2D q) { return std::atan2(q.y - arc->center.y, q.x - arc->center.x); };
    // PlotArc runs counter-clockwise, so a negative (clockwise) bulge is plotted from b back to a
    // to cover the same arc.
    const Point2D from = bulge > 0 ? a : b, to = bulge > 0 ? b : a;
    out.push_back(PlotArc{arc->center, arc->radius, angle_of(from), angle_of(to)});
  }
}

// The screen's spline. With control points: the points of its drawn curve.
// With fit points only: the uniform Catmull-Rom curve through them, whose
// span from p1 to p2 is the cubic with the handles p1 + (p2 − p0)/6 and
// p2 − (p3 − p1)/6, the end points repeated; two points are a line.
void spline(const Spline& e, std::vector<PlotPrimitive>& out) {
  // With two or more control points, the screen's drawn points are used as an open path, and the
  // fit points are ignored.
  if (e.control_points.size() >= 2) {
    out.push_back(PlotPath{drawn_spline_points(e), false});
    return;
  }
  const std::vector<Point3D>& through = e.fit_points;
  const std::size_t n = through.size();
  // Fewer than two fit points plot nothing.
  if (n < 2) return;
  if (n == 2) {
    out.push_back(PlotPath{{geom::to_2d(through[0]), geom::to_2d(through[1])}, false});
    return;
  }
  const auto at = [&](std::ptrdiff_t i) {
    // Clamping the index repeats the end points: at(-1) is the first point and at(n) is the last.
    return geom::to_2d(through[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))]);
  };
  PlotCurve curve{at(0), {}};
  curve.segments.reserve(n - 1);
  // For example, with n = 3 there are two segments. Segment 0 has p0 = at(-1) = point 0, so its
  // first handle is p1 + (p2 - p1)/6.
  for (std::ptrdiff_t i = 0; i + 1 < static_cast<std::ptrdiff_t>(n); ++i) {
    const Point2D p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    curve.segments.push_back(PlotCubic{{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6},
                                       {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6},
                                       p2});
  }
  out.push_back(std::move(curve));
}

void polyline(const Polyline& p, std::vector<PlotPrimitive>& out) {
  // Any bulge entry sends the whole polyline through segment conversion, even when every bulge is
  // 0.
  if (!p.bulges.empty()) return polyline_segments(p, out);
  PlotPath path;
  path.points.reserve(p.vertices.size());
  for (const Point3D& v : p.vertices) path.points.push_back(geom::to_2d(v));
  path.closed = p.closed;
  out.push_back(std::move(path));
}

void mline(const MlineEntity& m, std::vector<PlotPrimitive>& out) {
  if (m.vertices.size() < 2) return;
  // The two lines sit half the mline scale to either side of each segment. Each segment is offset
  // on its own, with no joining at vertices.
  const double half = m.scale / 2;
  for (std::size_t i = 0; i + 1 < m.vertices.size(); ++i) {
    const Point2D a = geom::to_2d(m.vertices[i]), b = geom::to_2d(m.vertices[i + 1]);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment of no length has no normal; both lines sit on its point.
    const Point2D normal = length > 0 ? Point2D{-(b.y - a.y) / length, (b.x - a.x) / length} : Point2D{};
    for (double side : {half, -half}) {
      const Point2D shift{normal.x * side, normal.y * side};
      line(out, {a.x + shift.x, a.y + shift.y}, {b.x + shift.x, b.y + shift.y});
    }
  }
}

void region(const RegionEntity& r, std::vector<PlotPrimitive>& out) {
  const auto& loop = r.outer_loop;
  // A loop needs at least three points, and it is closed back to its first point.
  if (loop.size() <= 2) return;
  for (std::size_t i = 0; i < loop.size(); ++i) line(out, geom::to_2d(loop[i]), geom::to_2d(loop[(i + 1) % loop.size()]));
}

void polyface(const PolyFaceMesh& mesh, std::vector<PlotPrimitive>& out) {
  const auto count = static_cast<std::int64_t>(mesh.vertices.size());
  // Face indices are 1-based and are compared with the vertex count in 64 bits. An edge with an
  // index of zero, a negative index or one past the count is skipped.
  const auto valid = [&](std::int32_t number) { return number > 0 && number <= count; };
  for (const std::vector<std::int32_t>& face : mesh.faces) {
    for (std::size_t k = 0; k < face.size(); ++k) {
      // Each face closes from its last index back to its first.
      const std::int32_t from = face[k], to = face[(k + 1) % face.size()];
      if (valid(from) && valid(to))
        line(out, geom::to_2d(mesh.vertices[static_cast<std::size_t>(from - 1)]),
             geom::to_2d(mesh.vertices[static_cast<std::size_t>(to - 1)]));
    }
  }
}

// Neighbours along rows, then along columns; the loops run over the
// vertices there are, whatever the counts claim.
void polymesh(const PolyMesh& mesh, std::vector<PlotPrimitive>& out) {
  const std::size_t size = mesh.vertices.size(), m = mesh.m_count, n = mesh.n_count;
  // n is the row length, and the loops below divide by it.
  if (n == 0) return;
  const auto at = [&](std::size_t i) { return geom::to_2d(mesh.vertices[i]); };
  for (std::size_t i = 0; i + 1 < size; ++i)
    if (i / n < m && (i % n) + 1 < n) line(out, at(i), at(i + 1));
  for (std::size_t i = 0; i + n < size; ++i)
    if (i / n + 1 < m) line(out, at(i), at(i + n));
}

void solid(const SolidEntity& s, std::vector<PlotPrimitive>& out) {
  if (s.is_3dface) {
    for (const auto& [a, b] : drawn_face_edges(s)) line(out, a, b);
    return;
  }
  // Without a fourth point p4 repeats p3, so the edges below close as a triangle through a
  // zero-length edge.
  const Point2D p1 = geom::to_2d(s.pt1), p2 = geom::to_2d(s.pt2), p3 = geom::to_2d(s.pt3), p4 = s.pt4 ? geom::to_2d(*s.pt4) : p3;
  line(out, p1, p2);
  line(out, p2, p3);
  line(out, p3, p4);
  line(out, p4, p1);
}

// An angle is plotted as the drawing file's geometry block draws it: the
// lines from its vertex, the arc between them and an arrowhead at each end.
void angular_dimension(const DimensionEntity& d, std::vector<PlotPrimitive>& out, int decimals) {
  // The picture's arrowheads are sized by kArrowLength.
  const geom::DimensionPicture picture = geom::dimension_picture(d, kArrowLength);
  for (const auto& [a, b] : picture.lines) line(out, a, b);
  // Each arrowhead is a closed three-point path.
  for (const auto& arrow : picture.arrows) out.push_back(PlotPath{{arrow[0], arrow[1], arrow[2]}, true});
  out.push_back(PlotText{picture.text_at, d.text_height * d.scale, geom::dimension_text(d, decimals)});
}

void dimension(const DimensionEntity& d, std::vector<PlotPrimitive>& out, int decimals) {
  // Angular dimensions return here, so the visit below only sees the other kinds.
  if (std::holds_alternative<dimension::Angular>(d.dimension_type)) return angular_dimension(d, out, decimals);
  const Point2D c = geom::to_2d(d.definition_point);
  Point2D a = c, b = c;
  bool two_points = false;
  // Linear and aligned kinds use their start and end points. Radial and diametric kinds use their
  // centre, and every other kind uses the text position.
  std::visit(
      [&](const auto& kind) {
        using K = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<K, dimension::Linear> || std::is_same_v<K, dimension::Aligned>) {
          a = geom::to_2d(kind.start);
          b = geom::to_2d(kind.end);
          two_points = true;
        } else if constexpr (std::is_same_v<K, dimension::Angular> || std::is_same_v<K, dimension::Radial> ||
                             std::is_same_v<K, dimension::Diametric>) {
          a = geom::to_2d(kind.center);
        } else {
          a = geom::to_2d(d.text_position);
        }
      },
      d.dimension_type);
  if (two_points) {
    line(out, a, c);
    line(out, b, c);
    line(out, a, b);
  } else {
    // A one-point kind still emits three lines, each from a to the definition point.
    for (int i = 0; i < 3; ++i) line(out, a, c);
  }
  // The text height is multiplied by the dimension's scale.
  out.push_back(PlotText{geom::to_2d(d.text_position), d.text_height * d.scale, geom::dimension_text(d, decimals)});
  // For one-point kinds b stays at the definition point, so this is the distance from a to it.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // Written negated so that a NaN length also gets no arrowheads.
  if (!(length > kArrowlessLength)) return;
  // u is the unit vector from a to b, and v is its left normal.
  const Point2D u{(b.x - a.x) / length, (b.y - a.y) / length}, v{-u.y, u.x};
  const auto at = [](Point2D p, Point2D along, double s, Point2D across, double t) {
    return Point2D{p.x + along.x * s + across.x * t, p.y + along.y * s + across.y * t};
  };
  // Each arrowhead is two lines from its end point, running 2.5 units toward the other end and
  // 1.25 to either side; at b the along direction is reversed.
  line(out, a, at(a, u, kArrowLength, v, kArrowHalfWidth));
  line(out, a, at(a, u, kArrowLength, v, -kArrowHalfWidth));
  line(out, b, at(b, u, -kArrowLength, v, -kArrowHalfWidth));
  line(out, b, at(b, u, -kArrowLength, v, kArrowHalfWidth));
}

}  // namespace

// Returns false only through the hatch builder. Every other kind returns true, even when it
// appended nothing.
bool plot_primitives(const EntityRecord& entity, std::vector<PlotPrimitive>& out, int dimension_decimals) {
  switch (kind_of(entity)) {
    case EntityKind::Line: {
      const auto& e = entity_as<Line>(entity);
      line(out, geom::to_2d(e.start), geom::to_2d(e.end));
      break;
    }
    case EntityKind::Circle: {
      const auto& e = entity_as<Circle>(entity);
      out.push_back(PlotCircle{geom::to_2d(e.center), e.radius});
      break;
    }
    case EntityKind::Arc: {
      const auto& e = entity_as<Arc>(entity);
      out.push_back(PlotArc{geom::to_2d(e.center), e.radius, e.start_angle, e.end_angle});
      break;
    }
    case EntityKind::Ray: {
      const auto& e = entity_as<Ray>(entity);
      // The direction is used as stored, so the plotted length is 100000 times its magnitude.
      line(out, geom::to_2d(e.origin),
           {e.origin.x + kPlotRayLength * e.direction.x, e.origin.y + kPlotRayLength * e.direction.y});
      break;
    }
    case EntityKind::Point: {
      const Point2D p = geom::to_2d(entity_as<PointEntity>(entity).location);
      // A point plots as a line of zero length from itself to itself.
      line(out, p, p);
      break;
    }
    case EntityKind::Polyline: polyline(entity_as<Polyline>(entity), out); break;
    case EntityKind::Spline: spline(entity_as<Spline>(entity), out); break;
    case EntityKind::Ellipse: {
      const auto& e = entity_as<Ellipse>(entity);
      out.push_back(PlotEllipse{geom::to_2d(e.center), geom::to_2d(e.major_axis), e.radius_ratio, e.start_param, e.end_param});
      break;
    }
    case EntityKind::Text: {
      plot_text(entity_as<TextEntity>(entity), out);
      break;
    }
    case EntityKind::Mline: mline(entity_as<MlineEntity>(entity), out); break;
    case EntityKind::Region: region(entity_as<RegionEntity>(entity), out); break;
    case EntityKind::PolyFace: polyface(entity_as<PolyFaceMesh>(entity), out); break;
    case EntityKind::PolyMesh: polymesh(entity_as<PolyMesh>(entity), out); break;
    case EntityKind::Solid: solid(entity_as<SolidEntity>(entity), out); break;
    case EntityKind::Hatch: return plot_hatch(entity_as<Hatch>(entity), out);
    case EntityKind::Dimension: dimension(entity_as<DimensionEntity>(entity), out, dimension_decimals); break;
    case EntityKind::Block:
    case EntityKind::XLine:
    case EntityKind::AttDef:
    case EntityKind::Wipeout:
    case EntityKind::Tolerance:
    case EntityKind::Underlay:
    case EntityKind::Viewport:
    case EntityKind::MLeader:
    // These kinds append nothing and still count as plotted.
    case EntityKind::Table: break;
  }
  return true;
}

}  // namespace cad::render
