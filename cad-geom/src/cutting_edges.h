// The cutting edges TRIM cuts at: a Line's segment, and a Polyline's
// segments, straight ones as segments and bulged ones as the arcs they
// draw; and where those arcs meet the shapes trimming cuts.
#pragma once

#include <utility>
#include <vector>

#include "cad/core/entities.h"
#include "cad/geom/intersect.h"
#include "polyline_path.h"

namespace cad::geom::detail {

// An arc edge, counter-clockwise from start to end (radians).
struct EdgeArc {
  Point2D center;
  double radius = 0.0;
  double start = 0.0, end = 0.0;
};

struct CuttingEdges {
  std::vector<std::pair<Point2D, Point2D>> segments;
  std::vector<EdgeArc> arcs;
};

// Adds the edges the entity offers; other kinds offer none.
void add_cutting_edges(CuttingEdges& edges, const EntityRecord& entity);

// Where the arc edges meet the segment a→b, t running from 0 at a to 1 at b.
std::vector<CircleHit> arc_edge_hits(const std::vector<EdgeArc>& arcs, Point2D a, Point2D b);
// Where the arc edges meet the circle of the given centre and radius.
std::vector<Point2D> arc_edge_points(const std::vector<EdgeArc>& arcs, Point2D center, double radius);
// Positions along the path where the arc edges cross it (untidied).
std::vector<double> arc_edge_positions(const PolylinePath& path, const std::vector<EdgeArc>& arcs);

// 0, 1 (touching, half-chord at most 1e-6) or 2 points where two circles meet.
std::vector<Point2D> circle_circle(Point2D c1, double r1, Point2D c2, double r2);

}  // namespace cad::geom::detail
