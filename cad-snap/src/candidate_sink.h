// Collects candidates for one queried point, keeping only those within reach.
#pragma once

#include <vector>

#include "cad/geom/vec.h"
#include "cad/snap/snap_candidate.h"

namespace cad::snap_detail {

class CandidateSink {
 public:
  CandidateSink(Point2D at, const SnapKindSet& kinds, double reach, std::vector<SnapCandidate>& out)
      : at_(at), kinds_(kinds), reach_(reach), out_(out) {}

  bool wants(SnapKind kind) const { return kinds_.has(kind); }
  Point2D at() const { return at_; }
  // How far from the queried point a candidate may lie.
  double reach() const { return reach_; }

  // Adds the point when its kind is enabled and it lies within `reach` (a
  // point with a non-finite coordinate never does).
  void offer(SnapKind kind, Point2D point, const EntityId& entity, double reach);

 private:
  Point2D at_;
  const SnapKindSet& kinds_;
  double reach_;
  std::vector<SnapCandidate>& out_;
};

// Crossings of the scene's lines, circles and arcs near the point, as
// candidates of kind intersection on the first entity of each pair.
void offer_intersections(const std::vector<EntityRecord>& scene, CandidateSink& sink);

}  // namespace cad::snap_detail
