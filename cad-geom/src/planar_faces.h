// The faces that paths of straight pieces divide the plane into, found the
// way a drafter reads a plan: pieces are cut wherever they cross or touch
// (a crossing, a T-junction, an end on another's middle, ends that meet)
// within a tolerance; what leads nowhere (a stray end, a bridge between two
// outlines) bounds nothing; and the face around a point is its outer ring
// with the outlines standing inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cad/core/geometry_types.h"

namespace cad::geom::region {

struct FaceLoops {
  // Counter-clockwise, from its lowest-leftmost point, none repeated (the
  // last joins the first).
  std::vector<Point2D> outer;
  // Clockwise, each from its lowest-leftmost point, in the order of those points.
  std::vector<std::vector<Point2D>> islands;
};

class PlanarFaces {
 public:
  // Points closer than `tolerance` are one; so is an end within it of a piece.
  PlanarFaces(const std::vector<std::vector<Point2D>>& paths, double tolerance);

  // The smallest face holding `p`: its outer ring and, with `islands`, the
  // outlines of every separate figure inside that ring (figures inside
  // figures too, so that the even-odd fill alternates) and the outlines that
  // touch the ring from inside at a single point. Nothing when no ring
  // holds p.
  std::optional<FaceLoops> face_around(Point2D p, bool islands) const;

 private:
  struct Cycle {
    std::vector<std::uint32_t> vertices;
    double area = 0.0;  // signed: positive counter-clockwise
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  };

  std::vector<Point2D> ring_points(const std::vector<std::uint32_t>& ring) const;

  std::vector<Point2D> vertices_;
  std::vector<std::uint32_t> component_;  // per vertex
  std::vector<Cycle> cycles_;
};

// Half the signed shoelace sum: positive for a counter-clockwise loop.
double signed_area(const std::vector<Point2D>& loop);

}  // namespace cad::geom::region
