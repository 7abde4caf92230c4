// What an entity plots as: lines, circles, arcs, ellipses, paths, curves
// and texts in drawing units, before the plot transform. Each kind has its
// one conversion; curved kinds plot as the curves the screen draws, never
// as chords. Block references, construction lines, attribute definitions,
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

// Counter-clockwise from start_param to end_param (radians) along
// center + major·cos t + ratio·(−major.y, major.x)·sin t; a whole ellipse
// when the two differ by a whole turn.
struct PlotEllipse {
  Point2D center, major;
  double ratio = 1.0;
  double start_param = 0.0, end_param = 0.0;
};
// A cubic Bézier segment from the end of the segment before it.
struct PlotCubic {
  Point2D control1, control2, end;
};
// A smooth open curve of cubic segments from `start`.
struct PlotCurve {
  Point2D start;
  std::vector<PlotCubic> segments;
};

using PlotPrimitive = std::variant<PlotLine, PlotCircle, PlotArc, PlotPath, PlotText, PlotEllipse, PlotCurve>;

// A ray plots this far along its direction.
inline constexpr double kPlotRayLength = 100000.0;

// Appends the entity's primitives to `out`. False when the entity cannot be
// plotted at all (a hatch with a value that is not a finite number); `out`
// then holds whatever was appended and the caller drops it. A dimension's
// value shows with `dimension_decimals` decimals (DIMDEC).
bool plot_primitives(const EntityRecord& entity, std::vector<PlotPrimitive>& out, int dimension_decimals = 2);

}  // namespace cad::render
