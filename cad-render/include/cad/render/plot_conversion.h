// What an entity plots as: lines, circles, arcs, paths and texts in drawing
// units, before the plot transform. Each kind has its one conversion;
// block references, ellipses, construction lines, attribute definitions,
// wipeouts, tolerances, underlays, viewports, leaders and tables plot
// nothing.
#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "cad/core/entities.h"

namespace cad::render {

struct PlotLine {
  Point2D start, end;
};
struct PlotCircle {
  Point2D center;
  double radius = 0.0;
};
// Counter-clockwise from start_angle to end_angle (radians).
struct PlotArc {
  Point2D center;
  double radius = 0.0;
  double start_angle = 0.0, end_angle = 0.0;
};
struct PlotPath {
  std::vector<Point2D> points;
  bool closed = false;
};
// The entity's own text, codes and all; it outlives the primitive.
struct PlotText {
  Point2D position;
  double height = 0.0;
  std::string content;
};

using PlotPrimitive = std::variant<PlotLine, PlotCircle, PlotArc, PlotPath, PlotText>;

// A ray plots this far along its direction.
inline constexpr double kPlotRayLength = 100000.0;
// Each bulged polyline segment plots as this many chords.
inline constexpr int kBulgeChords = 16;

// Appends the entity's primitives to `out`. False when the entity cannot be
// plotted at all (a hatch with a value that is not a finite number); `out`
// then holds whatever was appended and the caller drops it. A dimension's
// value shows with `dimension_decimals` decimals (DIMDEC).
bool plot_primitives(const EntityRecord& entity, std::vector<PlotPrimitive>& out, int dimension_decimals = 2);

}  // namespace cad::render
