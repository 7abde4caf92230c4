// Distances from a point to the simple curve kinds, as the pickers measure them.
#pragma once

#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/geom/project.h"

namespace cad::geom {

double point_segment_distance(Point2D point, Point2D p0, Point2D p1, double degenerate_limit = kDegenerateSegment);

// | |point - centre| - radius |
double point_circle_distance(Point2D point, Point2D center, double radius);

// To the circle when the point's direction lies on the sweep, else to the
// nearer end point of the arc.
double point_arc_distance(Point2D point, Point2D center, double radius, double start_angle, double end_angle);

// Smallest distance over consecutive vertex pairs, the closing pair added when
// closed with at least 3 vertices; one vertex gives the distance to it, none
// gives infinity. Bulges are not followed.
double point_polyline_distance(Point2D point, const std::vector<Point3D>& vertices, bool closed,
                               double degenerate_limit = kDegenerateSegment);

// Euclidean distance to an axis-aligned box, 0 inside it.
double point_box_distance(Point2D point, const Box3& box);

}  // namespace cad::geom
