#include "cad/render/plot_conversion.h"

#include <cmath>

#include "cad/geom/bulge_arc.h"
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

void polyline_segments(const Polyline& p, std::vector<PlotPrimitive>& out) {
  const std::size_t n = p.vertices.size();
  const std::size_t segments = p.closed ? n : (n == 0 ? 0 : n - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    const Point2D a = geom::to_2d(p.vertices[i]), b = geom::to_2d(p.vertices[(i + 1) % n]);
    const double bulge = i < p.bulges.size() ? p.bulges[i] : 0.0;
    const auto arc = std::abs(bulge) > kStraightPlotBulge ? geom::bulge_arc(a, b, bulge) : std::nullopt;
    if (!arc) {
      line(out, a, b);
      continue;
    }
    const double start = std::atan2(a.y - arc->center.y, a.x - arc->center.x);
    Point2D previous = a;
    for (int k = 1; k <= kBulgeChords; ++k) {
      const double angle = start + arc->sweep * k / kBulgeChords;
      const Point2D next{arc->center.x + arc->radius * std::cos(angle), arc->center.y + arc->radius * std::sin(angle)};
      line(out, previous, next);
      previous = next;
    }
  }
}

void polyline(const Polyline& p, std::vector<PlotPrimitive>& out) {
  if (!p.bulges.empty()) return polyline_segments(p, out);
  PlotPath path;
  path.points.reserve(p.vertices.size());
  for (const Point3D& v : p.vertices) path.points.push_back(geom::to_2d(v));
  path.closed = p.closed;
  out.push_back(std::move(path));
}

void mline(const MlineEntity& m, std::vector<PlotPrimitive>& out) {
  if (m.vertices.size() < 2) return;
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
  if (loop.size() <= 2) return;
  for (std::size_t i = 0; i < loop.size(); ++i) line(out, geom::to_2d(loop[i]), geom::to_2d(loop[(i + 1) % loop.size()]));
}

void polyface(const PolyFaceMesh& mesh, std::vector<PlotPrimitive>& out) {
  const auto count = static_cast<std::int64_t>(mesh.vertices.size());
  const auto valid = [&](std::int32_t number) { return number > 0 && number <= count; };
  for (const std::vector<std::int32_t>& face : mesh.faces) {
    for (std::size_t k = 0; k < face.size(); ++k) {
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
  if (n == 0) return;
  const auto at = [&](std::size_t i) { return geom::to_2d(mesh.vertices[i]); };
  for (std::size_t i = 0; i + 1 < size; ++i)
    if (i / n < m && (i % n) + 1 < n) line(out, at(i), at(i + 1));
  for (std::size_t i = 0; i + n < size; ++i)
    if (i / n + 1 < m) line(out, at(i), at(i + n));
}

void solid(const SolidEntity& s, std::vector<PlotPrimitive>& out) {
  const Point2D p1 = geom::to_2d(s.pt1), p2 = geom::to_2d(s.pt2), p3 = geom::to_2d(s.pt3), p4 = s.pt4 ? geom::to_2d(*s.pt4) : p3;
  line(out, p1, p2);
  line(out, p2, p3);
  line(out, p3, p4);
  line(out, p4, p1);
}

void dimension(const DimensionEntity& d, std::vector<PlotPrimitive>& out, int decimals) {
  const Point2D c = geom::to_2d(d.definition_point);
  Point2D a = c, b = c;
  bool two_points = false;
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
    for (int i = 0; i < 3; ++i) line(out, a, c);
  }
  out.push_back(PlotText{geom::to_2d(d.text_position), d.text_height * d.scale, geom::dimension_text(d, decimals)});
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length > kArrowlessLength)) return;
  const Point2D u{(b.x - a.x) / length, (b.y - a.y) / length}, v{-u.y, u.x};
  const auto at = [](Point2D p, Point2D along, double s, Point2D across, double t) {
    return Point2D{p.x + along.x * s + across.x * t, p.y + along.y * s + across.y * t};
  };
  line(out, a, at(a, u, kArrowLength, v, kArrowHalfWidth));
  line(out, a, at(a, u, kArrowLength, v, -kArrowHalfWidth));
  line(out, b, at(b, u, -kArrowLength, v, -kArrowHalfWidth));
  line(out, b, at(b, u, -kArrowLength, v, kArrowHalfWidth));
}

}  // namespace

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
      line(out, geom::to_2d(e.origin),
           {e.origin.x + kPlotRayLength * e.direction.x, e.origin.y + kPlotRayLength * e.direction.y});
      break;
    }
    case EntityKind::Point: {
      const Point2D p = geom::to_2d(entity_as<PointEntity>(entity).location);
      line(out, p, p);
      break;
    }
    case EntityKind::Polyline: polyline(entity_as<Polyline>(entity), out); break;
    case EntityKind::Spline: {
      const auto& e = entity_as<Spline>(entity);
      if (e.control_points.size() < 2) break;
      PlotPath path;
      path.points.reserve(e.control_points.size());
      for (const Point3D& p : e.control_points) path.points.push_back(geom::to_2d(p));
      out.push_back(std::move(path));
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
    case EntityKind::Ellipse:
    case EntityKind::XLine:
    case EntityKind::AttDef:
    case EntityKind::Wipeout:
    case EntityKind::Tolerance:
    case EntityKind::Underlay:
    case EntityKind::Viewport:
    case EntityKind::MLeader:
    case EntityKind::Table: break;
  }
  return true;
}

}  // namespace cad::render
