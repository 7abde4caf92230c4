// Connects the command session's pointer services to the engine's object
// snaps and selection.
#pragma once

#include "cad/command/pointer_services.h"
#include "cad/command/selection/selection_controller.h"
#include "cad/snap/snap_engine.h"

namespace cad {

// Holds the snap engine by reference, so that engine must outlive the adapter; in Engine, snaps_
// is declared before snapper_ and so is built first.
class SnapperAdapter : public PointSnapper {
 public:
  explicit SnapperAdapter(SnapEngine& snaps) : snaps_(snaps) {}
  ConstrainedPoint constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                             double view_scale) override;
  PointResolution resolve(Point2D point, const Document& doc, double view_scale) override;
  // Answers whatever tracking lines the snap engine's tracker holds at the moment of the call.
  std::vector<TrackingLine> tracking_lines() const override { return snaps_.tracker().lines(); }

 private:
  SnapEngine& snaps_;
};

class SelectionAdapter : public CommandSelection {
 public:
  explicit SelectionAdapter(SelectionController& selection) : selection_(selection) {}
  std::vector<EntityId> selected_ids() const override { return selection_.selection().ids(); }
  void clear() override { selection_.reset(); }

 private:
  // A reference, so the controller must outlive the adapter; Engine declares selection_ before
  // selection_adapter_.
  SelectionController& selection_;
};

}  // namespace cad
