// The even-odd rule shared by boundary tracing and hatch clipping: a point is
// inside a loop when a horizontal ray from it to the right crosses an odd
// number of the loop's edges, the edge from the last point back to the first
// included.
#pragma once

#include <cstddef>
#include <span>

#include "cad/core/geometry_types.h"

namespace cad::geom::even_odd {

// Whether the edge from pj to pi (pj the point before pi) crosses the ray from
// p. `bias` keeps the division defined; the callers' values differ, and so can
// their answers for an edge that only just spans the ray, so it is theirs to
// choose.
inline bool edge_crosses_ray(Point2D pi, Point2D pj, Point2D p, double bias) {
  return (pi.y > p.y) != (pj.y > p.y) && p.x < pi.x + (p.y - pi.y) * (pj.x - pi.x) / ((pj.y - pi.y) + bias);
}

inline bool contains(std::span<const Point2D> loop, Point2D p, double bias) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    if (edge_crosses_ray(loop[i], loop[j], p, bias)) inside = !inside;
  return inside;
}

}  // namespace cad::geom::even_odd
