/*
 * Replaces corners of a polyline by walking its vertices once: each corner between two straight
 * segments is either kept or replaced by two points that the caller's rule places. It tracks how
 * far earlier cuts reach into each segment so that cuts never overlap. cut_polyline_corners
 * fetches the polyline from the document, checks it, cuts it and stores the result under the same
 * id.
 */
#include "polyline_corners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/geom/bulge_arc.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"

namespace cad::geom::detail {
namespace {

constexpr double kSameWithin = 1e-9;

// Compares vertex count, coordinates and bulges, with a missing bulge counting as 0; the closed
// flag and widths are not compared, so a result differing from the source only by its dropped
// widths counts as the same.
bool same_polyline_shape(const Polyline& a, const Polyline& b) {
  if (a.vertices.size() != b.vertices.size()) return false;
  const auto bulge = [](const Polyline& p, std::size_t i) { return i < p.bulges.size() ? p.bulges[i] : 0.0; };
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const Point3D &p = a.vertices[i], &q = b.vertices[i];
    if (std::fabs(p.x - q.x) > kSameWithin || std::fabs(p.y - q.y) > kSameWithin || std::fabs(p.z - q.z) > kSameWithin ||
        std::fabs(bulge(a, i) - bulge(b, i)) > kSameWithin)
      return false;
  }
  return true;
}

}  // namespace

std::optional<Polyline> cut_corners(const Polyline& source, CornerLimits limits, const CornerRule& rule) {
  const std::vector<Point3D>& v = source.vertices;
  const std::size_t n = v.size();
  const auto bulge = [&](std::size_t i) { return i < source.bulges.size() ? source.bulges[i] : 0.0; };
  const auto is_arc = [&](std::size_t i) { return std::fabs(bulge(i)) >= kStraightBulge; };

  Polyline out = source;
  out.vertices.clear();
  out.bulges.clear();
  out.vertex_widths.clear();
  out.vertices.reserve(n + n / 2);
  out.bulges.reserve(n + n / 2);
  const auto keep = [&](std::size_t i) {
    out.vertices.push_back(v[i]);
    out.bulges.push_back(bulge(i));
  };
  // How far the previous corner's cut reaches into the segment that starts
  // at it, and how far the first corner's cut reaches back into the closing
  // segment.
  double previous_forward = 0.0;
  // On a closed polyline the last corner's outgoing segment is the closing one, which the first
  // corner (visited first) may already have cut back into.
  double first_back = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // For example, if the incoming segment is 10 long and the previous corner took 4 of it, a cut
    // back of 7 exceeds the 6 left and the corner is kept.
    const double reached = previous_forward;
    previous_forward = 0.0;
    if (!source.closed && (i == 0 || i + 1 == n)) {
      keep(i);
      continue;
    }
    const std::size_t before = (i + n - 1) % n, after = (i + 1) % n;
    if (is_arc(before) || is_arc(i)) {
      keep(i);
      continue;
    }
    const Point2D p = to_2d(v[before]), at = to_2d(v[i]), next = to_2d(v[after]);
    const double incoming = distance(p, at), outgoing = distance(at, next);
    // The negated comparisons also keep the corner when a length is NaN.
    if (!(incoming >= limits.shortest_segment) || !(outgoing >= limits.shortest_segment)) {
      keep(i);
      continue;
    }
    const Point2D into = (at - p) * (1.0 / incoming), out_of = (next - at) * (1.0 / outgoing);
    // For unit directions |cross| is the sine of the turn, so a straight run or a full reversal
    // gives about 0 and keeps the corner.
    if (!(std::fabs(cross(into, out_of)) >= limits.parallel)) {
      keep(i);
      continue;
    }
    const std::optional<CornerCut> cut = rule(into, out_of);
    const double room_back = incoming - reached;
    const double room_on = outgoing - (source.closed && after == 0 ? first_back : 0.0);
    // Written negated so that a NaN back or forward from the rule keeps the corner too.
    if (!cut || !(cut->back >= 0.0) || !(cut->forward >= 0.0) || cut->back > room_back || cut->forward > room_on) {
      keep(i);
      continue;
    }
    const Point2D first = at - into * cut->back, second = at + out_of * cut->forward;
    if (!is_finite(first) || !is_finite(second) || !std::isfinite(cut->bulge)) {
      keep(i);
      continue;
    }
    out.vertices.push_back({first.x, first.y, 0.0});
    // Bulge i shapes the segment leaving point i, so the first new point carries the cut's bulge
    // and the second starts the straight remainder.
    out.bulges.push_back(cut->bulge);
    out.vertices.push_back({second.x, second.y, 0.0});
    out.bulges.push_back(0.0);
    previous_forward = cut->forward;
    if (i == 0) first_back = cut->back;
  }
  // Drops an all-zero bulge list so the result matches a source that has none.
  if (std::all_of(out.bulges.begin(), out.bulges.end(), [](double b) { return b == 0.0; })) out.bulges.clear();
  if (same_polyline_shape(out, source)) return std::nullopt;
  return out;
}

bool cut_polyline_corners(Document& doc, const EntityId& id, std::size_t least_vertices, CornerLimits limits,
                          const CornerRule& rule) {
  const EntityRecord* stored = doc.get_entity(id);
  const Polyline* polyline = stored ? entity_if<Polyline>(*stored) : nullptr;
  // Any of these leaves the document untouched and reports false.
  if (!polyline || on_locked_layer(doc, *stored) || polyline->vertices.size() < least_vertices) return false;
  std::optional<Polyline> cut = cut_corners(*polyline, limits, rule);
  if (!cut) return false;
  doc.replace_entity(id, std::move(*cut));
  return true;
}

}  // namespace cad::geom::detail
