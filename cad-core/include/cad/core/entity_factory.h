// Constructors used by commands, readers and LISP. Each gives the entity
// fresh properties: a new id and a layer id that names no layer, which the
// creating code replaces by applying the current properties.
#pragma once

#include <string>
#include <vector>

#include "cad/core/entities.h"

namespace cad::make {

Line line(Point3D start, Point3D end);
Circle circle(Point3D center, double radius);
Arc arc(Point3D center, double radius, double start_angle, double end_angle);
PointEntity point(Point3D location);
Polyline polyline(std::vector<Point3D> vertices, bool closed);
Spline spline(std::vector<Point3D> control_points, std::uint32_t degree);
Ellipse ellipse(Point3D center, Point3D major_axis, double radius_ratio);
TextEntity text(Point3D position, std::string text, double height);
BlockEntity block_reference(std::string name, Point3D insert_point, std::vector<AttributeRef> attributes);
Hatch hatch(std::string pattern_name, std::vector<std::vector<Point3D>> boundaries);
DimensionEntity dimension(DimensionType type);
SolidEntity solid(Point3D pt1, Point3D pt2, Point3D pt3, Point3D pt4);
RegionEntity region(std::vector<Point3D> outer_loop);
WipeoutEntity wipeout(std::vector<Point3D> boundary);

}  // namespace cad::make
