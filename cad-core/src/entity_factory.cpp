/*
 * Builds each kind of entity record with new identity data. Every maker starts from
 * EntityProperties::fresh() and then fills in the shape's own fields from its arguments, moving
 * vectors and strings in rather than copying them. No maker checks its input: a zero radius, an
 * empty vertex list or a spline degree with few control points is stored as given.
 */
#include "cad/core/entity_factory.h"

#include <utility>

namespace cad {

// The id and the layer are both new random version-4 UUIDs, so the layer is not looked up in any
// document; edit_entity_property's "layer" key is what points it at a real layer. Every other
// property keeps its default.
EntityProperties EntityProperties::fresh() {
  EntityProperties p;
  p.id = Uuid::random_v4();
  p.layer = Uuid::random_v4();
  return p;
}

namespace make {

// Brace initialisation fills members in declaration order, so these braces must keep props first
// and then follow the field order of Line; the same holds for circle, arc and point.
Line line(Point3D start, Point3D end) { return {EntityProperties::fresh(), start, end}; }

Circle circle(Point3D center, double radius) { return {EntityProperties::fresh(), center, radius}; }

Arc arc(Point3D center, double radius, double start_angle, double end_angle) {
  return {EntityProperties::fresh(), center, radius, start_angle, end_angle};
}

PointEntity point(Point3D location) { return {EntityProperties::fresh(), location}; }

// Fields are assigned one by one after default construction, so any member not named here keeps
// its default value.
Polyline polyline(std::vector<Point3D> vertices, bool closed) {
  Polyline p;
  p.props = EntityProperties::fresh();
  p.vertices = std::move(vertices);
  p.closed = closed;
  return p;
}

Spline spline(std::vector<Point3D> control_points, std::uint32_t degree) {
  Spline s;
  s.props = EntityProperties::fresh();
  s.control_points = std::move(control_points);
  s.degree = degree;
  return s;
}

Ellipse ellipse(Point3D center, Point3D major_axis, double radius_ratio) {
  Ellipse e;
  e.props = EntityProperties::fresh();
  e.center = center;
  e.major_axis = major_axis;
  e.radius_ratio = radius_ratio;
  return e;
}

TextEntity text(Point3D position, std::string text, double height) {
  TextEntity t;
  t.props = EntityProperties::fresh();
  t.position = position;
  t.text = std::move(text);
  t.height = height;
  return t;
}

BlockEntity block_reference(std::string name, Point3D insert_point, std::vector<AttributeRef> attributes) {
  BlockEntity b;
  b.props = EntityProperties::fresh();
  b.name = std::move(name);
  b.insert_point = insert_point;
  b.attributes = std::move(attributes);
  return b;
}

Hatch hatch(std::string pattern_name, std::vector<std::vector<Point3D>> boundaries) {
  Hatch h;
  h.props = EntityProperties::fresh();
  h.pattern_name = std::move(pattern_name);
  h.boundaries = std::move(boundaries);
  return h;
}

// Only the dimension type is set; every other field of the dimension keeps its default.
DimensionEntity dimension(DimensionType type) {
  DimensionEntity d;
  d.props = EntityProperties::fresh();
  d.dimension_type = std::move(type);
  return d;
}

SolidEntity solid(Point3D pt1, Point3D pt2, Point3D pt3, Point3D pt4) {
  SolidEntity s;
  s.props = EntityProperties::fresh();
  s.pt1 = pt1;
  s.pt2 = pt2;
  s.pt3 = pt3;
  s.pt4 = pt4;
  return s;
}

RegionEntity region(std::vector<Point3D> outer_loop) {
  RegionEntity r;
  r.props = EntityProperties::fresh();
  r.outer_loop = std::move(outer_loop);
  return r;
}

WipeoutEntity wipeout(std::vector<Point3D> boundary) {
  WipeoutEntity w;
  w.props = EntityProperties::fresh();
  w.boundary = std::move(boundary);
  return w;
}

}  // namespace make
}  // namespace cad
