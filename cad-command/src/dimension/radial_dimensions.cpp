/*
 * Builds the circle-size dimensions from their picks. Radius and diameter take a centre, a point
 * whose distance from the centre sets the size, and a leader location. The jogged form adds a jog
 * angle pick, a jog distance pick and a text location, five picks in all.
 */
#include "dimension/radial_dimensions.h"

#include <cmath>
#include <numbers>

#include "cad/command/dimension_shapes.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::dimensions {
namespace {

constexpr std::string_view kRadiusPrompts[] = {"指定圆心", "指定圆周上的点（确定半径）", "指定标注引线位置"};
constexpr std::string_view kDiameterPrompts[] = {"指定圆心", "指定圆周上的点（确定直径）", "指定标注引线位置"};
constexpr std::string_view kJoggedPrompts[] = {"指定圆心", "指定半径", "指定折弯角度", "指定折弯距离",
                                               "指定标注文字位置"};

}  // namespace

DimRadiusCommand::DimRadiusCommand() : PickDimensionCommand("DIMRADIUS", kRadiusPrompts) {}

DimensionEntity DimRadiusCommand::build(std::span<const Point2D> picks, const Document&) const {
  // The second pick counts only by its distance from the centre; its direction is not passed on.
  return radial(picks[0], geom::distance(picks[0], picks[1]), picks[2]);
}

DimDiameterCommand::DimDiameterCommand() : PickDimensionCommand("DIMDIAMETER", kDiameterPrompts) {}

DimensionEntity DimDiameterCommand::build(std::span<const Point2D> picks, const Document&) const {
  return diametric(picks[0], geom::distance(picks[0], picks[1]), picks[2]);
}

DimJoggedCommand::DimJoggedCommand() : PickDimensionCommand("DIMJOGGED", kJoggedPrompts) {}

DimensionEntity DimJoggedCommand::build(std::span<const Point2D> picks, const Document&) const {
  const Point2D center = picks[0];
  const double radius = geom::distance(center, picks[1]);
  DimensionEntity dim =
      make::dimension(dimension::Jogged{{center.x, center.y, 0.0},
                                        radius,
                                        geom::point_angle(center, picks[2]) * 180.0 / std::numbers::pi,
                                        geom::distance(center, picks[3])});
  dim.definition_point = dim.text_position = {picks[4].x, picks[4].y, 0.0};
  // The measured value is the radius, not the jog distance.
  dim.actual_measurement = radius;
  return dim;
}

}  // namespace cad::dimensions
