#include "region_outlines.h"

#include <algorithm>
#include <cmath>

#include "cad/core/drawn_curves.h"
#include "cad/geom/angles.h"
#include "cad/geom/bulge_arc.h"
#include "cad/geom/vec.h"

namespace cad::geom::region {
namespace {

int pieces_for(double sweep) {
  const double step = kTwoPi / kTurnPieces;
  // A hair under whole steps: a quarter turn is 64 pieces, not 65.
  return std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step - 1e-9)));
}

// The points of the curve centre + major·cos t + minor·sin t for t from
// `start` by `sweep`, both ends included.
std::vector<Point2D> sweep_points(Point2D center, Point2D major, Point2D minor, double start, double sweep) {
  const int pieces = pieces_for(sweep);
  std::vector<Point2D> points;
  points.reserve(pieces + 1);
  for (int k = 0; k <= pieces; ++k) {
    const double t = start + sweep * k / pieces;
    points.push_back(center + major * std::cos(t) + minor * std::sin(t));
  }
  return points;
}

std::vector<Point2D> circle_arc(Point2D center, double radius, double start, double sweep) {
  return sweep_points(center, {radius, 0}, {0, radius}, start, sweep);
}

// The bulged segment's arc without its first point (the path has it).
void add_bulged(std::vector<Point2D>& path, Point2D a, Point2D b, double bulge) {
  const auto shape = bulge_arc(a, b, bulge);
  if (!shape) {
    path.push_back(b);
    return;
  }
  const std::vector<Point2D> arc =
      circle_arc(shape->center, shape->radius, point_angle(shape->center, a), shape->sweep);
  path.insert(path.end(), arc.begin() + 1, arc.end() - 1);
  path.push_back(b);  // the vertex itself, not its rounding along the arc
}

}  // namespace

void append_outlines(const EntityRecord& entity, std::vector<std::vector<Point2D>>& out) {
  const std::size_t first = out.size();
  if (const auto* line = entity_if<Line>(entity)) {
    out.push_back({to_2d(line->start), to_2d(line->end)});
  } else if (const auto* circle = entity_if<Circle>(entity)) {
    if (circle->radius > 0 && std::isfinite(circle->radius)) {
      std::vector<Point2D> points = circle_arc(to_2d(circle->center), circle->radius, 0.0, kTwoPi);
      points.back() = points.front();
      out.push_back(std::move(points));
    }
  } else if (const auto* arc = entity_if<Arc>(entity)) {
    const double start = normalize_angle(arc->start_angle), end = normalize_angle(arc->end_angle);
    const double sweep = end < start ? end - start + kTwoPi : end - start;
    // An arc of no sweep draws nothing, so it bounds nothing.
    if (sweep > 1e-12 && arc->radius > 0 && std::isfinite(arc->radius) && std::isfinite(arc->start_angle) &&
        std::isfinite(arc->end_angle))
      out.push_back(circle_arc(to_2d(arc->center), arc->radius, start, sweep));
  } else if (const auto* polyline = entity_if<Polyline>(entity)) {
    const std::vector<Point3D>& v = polyline->vertices;
    if (v.size() >= 2) {
      std::vector<Point2D> path{to_2d(v[0])};
      const std::size_t segments = polyline->closed ? v.size() : v.size() - 1;
      for (std::size_t i = 0; i < segments; ++i) {
        const double bulge = i < polyline->bulges.size() ? polyline->bulges[i] : 0.0;
        add_bulged(path, to_2d(v[i]), to_2d(v[(i + 1) % v.size()]), std::isfinite(bulge) ? bulge : 0.0);
      }
      out.push_back(std::move(path));
    }
  } else if (const auto* ellipse = entity_if<Ellipse>(entity)) {
    const Point2D major = to_2d(ellipse->major_axis);
    const double ratio = std::clamp(ellipse->radius_ratio, 1e-6, 1.0);
    const Point2D minor{-major.y * ratio, major.x * ratio};
    // Folding by remainder keeps a huge parameter from looping; an empty or
    // whole sweep is the whole ellipse.
    double sweep = std::fmod(ellipse->end_param - ellipse->start_param, kTwoPi);
    if (sweep <= 1e-9) sweep += kTwoPi;
    const bool whole = sweep >= kTwoPi - 1e-9 || sweep <= 1e-9;
    if (std::isfinite(sweep) && std::isfinite(ratio) && length(major) > 0) {
      std::vector<Point2D> points =
          sweep_points(to_2d(ellipse->center), major, minor, ellipse->start_param, whole ? kTwoPi : sweep);
      if (whole) points.back() = points.front();
      out.push_back(std::move(points));
    }
  } else if (const auto* spline = entity_if<Spline>(entity)) {
    std::vector<Point2D> points = drawn_spline_points(*spline);
    if (points.size() >= 2) out.push_back(std::move(points));
  }
  // An entity with an undefined coordinate is left out whole, as the spatial
  // index leaves it out.
  for (std::size_t i = first; i < out.size(); ++i) {
    if (out[i].size() >= 2 && std::all_of(out[i].begin(), out[i].end(), [](Point2D p) { return is_finite(p); }))
      continue;
    out.resize(first);
    return;
  }
}

}  // namespace cad::geom::region
