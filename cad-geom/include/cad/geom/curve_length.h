// Length along a curve and the point at a given length, for the commands
// that place marks along lines, circles, arcs, polylines and splines (DIVIDE,
// MEASURE) and for later ones that walk a curve by distance.
//
// A polyline segment with a bulge is walked along its arc; a spline along its
// control polygon, which is the path whose length is measured for it.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/entities.h"
#include "cad/geom/bulge_arc.h"

namespace cad::geom {

// The length of a polyline segment from a to b with the given bulge: the arc
// |θ| c / (2 |sin(θ/2)|) with θ = 4 atan(bulge) and c the chord, |sin(θ/2)|
// held at 1e-15 or more; the chord for a straight segment. In the plane.
double bulge_segment_length(Point2D a, Point2D b, double bulge);

// A curve as a chain of straight and circular pieces, walked by length from
// its start.
class CurvePath {
 public:
  // Lines, circles (from angle 0, counter-clockwise), arcs (from the start
  // angle, counter-clockwise), polylines (the closing segment included when
  // closed) and splines (their control polygon); nothing for other kinds.
  static std::optional<CurvePath> of(const EntityRecord& entity);

  double length() const { return ends_.empty() ? 0.0 : ends_.back(); }
  // The point at distance s from the start, s held to [0, length]; nothing
  // when the path is empty or the point is not finite.
  std::optional<Point3D> point_at(double s) const;

 private:
  struct Piece {
    Point3D start, end;
    Point2D center;      // arcs only
    double sweep = 0.0;  // signed, radians; 0 for a straight piece
    double length = 0.0;
  };
  void add_straight(const Point3D& a, const Point3D& b, double length);
  void add_arc(const Point3D& a, const Point3D& b, Point2D center, double sweep, double length);

  std::vector<Piece> pieces_;
  std::vector<double> ends_;  // length from the start to each piece's end
};

}  // namespace cad::geom
