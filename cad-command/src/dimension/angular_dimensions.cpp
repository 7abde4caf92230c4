/*
 * Builds DIMANGULAR and DIMARC dimensions from the picks the pick-dimension base gathers under
 * each prompt list. build reads one pick per listed prompt: four for the angle and five for the
 * arc.
 */
#include "dimension/angular_dimensions.h"

#include "cad/command/dimension_shapes.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::dimensions {
namespace {

constexpr std::string_view kAngularPrompts[] = {"指定圆心", "指定第一条边的端点", "指定第二条边的端点",
                                                "指定标注弧线位置"};
constexpr std::string_view kArcPrompts[] = {"选择圆弧或指定圆心", "指定半径", "指定起始角度", "指定终止角度",
                                            "指定标注文字位置"};

}  // namespace

DimAngularCommand::DimAngularCommand() : PickDimensionCommand("DIMANGULAR", kAngularPrompts) {}

DimensionEntity DimAngularCommand::build(std::span<const Point2D> picks, const Document&) const {
  // No measurement is set here, unlike in DIMARC.
  return angular(picks[0], picks[1], picks[2], picks[3]);
}

DimArcCommand::DimArcCommand() : PickDimensionCommand("DIMARC", kArcPrompts) {}

DimensionEntity DimArcCommand::build(std::span<const Point2D> picks, const Document&) const {
  const Point2D center = picks[0];
  // The second pick fixes the radius; the third and fourth give only directions from the centre.
  const double radius = geom::distance(center, picks[1]);
  const double start = geom::point_angle(center, picks[2]), end = geom::point_angle(center, picks[3]);
  DimensionEntity dim = make::dimension(dimension::ArcLength{{center.x, center.y, 0.0}, start, end, radius});
  // The fifth pick places the text and is also the definition point.
  dim.definition_point = dim.text_position = {picks[4].x, picks[4].y, 0.0};
  // The counter-clockwise sweep from start to end, so an arc across angle 0
  // is not measured as the rest of its circle.
  double sweep = geom::normalize_angle(end - start);
  // Equal angles measure the whole circle. For example, start 350° and end 10° give a 20° sweep,
  // and radius 5 then measures about 1.745.
  if (sweep <= 0.0) sweep = geom::kTwoPi;
  dim.actual_measurement = radius * sweep;
  return dim;
}

}  // namespace cad::dimensions
