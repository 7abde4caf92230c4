/*
 * Builds dimension entities from 2D picks. Every shape goes through placed, which creates the
 * dimension of the given type and puts both its definition point and its text at the placement
 * pick. Linear also measures the length and rotation from its two points, aligned takes its
 * measurement from the caller, and angular, radial and diametric set none. home_text_position
 * gives each type's default text spot, and add_annotation adds an entity with the current
 * properties.
 */
#include "cad/command/dimension_shapes.h"

#include <cmath>
#include <type_traits>

#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::dimensions {
namespace {

DimensionEntity placed(DimensionType type, Point2D at) {
  DimensionEntity dim = make::dimension(std::move(type));
  dim.definition_point = geom::to_3d(at);
  dim.text_position = geom::to_3d(at);
  return dim;
}

}  // namespace

DimensionEntity linear(Point2D start, Point2D end, Point2D at) {
  DimensionEntity dim = placed(dimension::Linear{geom::to_3d(start), geom::to_3d(end)}, at);
  dim.actual_measurement = geom::distance(start, end);
  // The rotation follows the direction from start to end.
  dim.rotation = geom::point_angle(start, end);
  return dim;
}

DimensionEntity aligned(Point2D start, Point2D end, Point2D at, double measurement) {
  DimensionEntity dim = placed(dimension::Aligned{geom::to_3d(start), geom::to_3d(end)}, at);
  dim.actual_measurement = measurement;
  return dim;
}

DimensionEntity angular(Point2D center, Point2D first, Point2D second, Point2D at) {
  return placed(dimension::Angular{geom::to_3d(center), geom::point_angle(center, first), geom::point_angle(center, second)},
                at);
}

DimensionEntity radial(Point2D center, double radius, Point2D at) {
  return placed(dimension::Radial{geom::to_3d(center), radius}, at);
}

DimensionEntity diametric(Point2D center, double radius, Point2D at) {
  return placed(dimension::Diametric{geom::to_3d(center), radius}, at);
}

// Linear and aligned use the midpoint raised by 2.5, so (0,0) to (10,0) gives (5,2.5). Radial sits
// 1.5 radii right of centre and diametric 2 radii. Other types keep their position, and z is
// always kept.
Point3D home_text_position(const DimensionEntity& dim) {
  return std::visit(
      [&dim](const auto& d) -> Point3D {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, dimension::Linear> || std::is_same_v<T, dimension::Aligned>)
          return {(d.start.x + d.end.x) / 2.0, (d.start.y + d.end.y) / 2.0 + 2.5, dim.text_position.z};
        else if constexpr (std::is_same_v<T, dimension::Radial>)
          return {d.center.x + 1.5 * d.radius, d.center.y, dim.text_position.z};
        else if constexpr (std::is_same_v<T, dimension::Diametric>)
          return {d.center.x + 2.0 * d.radius, d.center.y, dim.text_position.z};
        else
          return dim.text_position;
      },
      dim.dimension_type);
}

EntityId add_annotation(Document& doc, EntityRecord entity) {
  return draw::add_with_current_properties(doc, std::move(entity));
}

}  // namespace cad::dimensions
