// Connects the command session's pointer services to the engine's object
// snaps and selection.
#pragma once

#include "cad/command/pointer_services.h"
#include "cad/command/selection/selection_controller.h"
#include "cad/snap/snap_engine.h"

namespace cad {

class SnapperAdapter : public PointSnapper {
 public:
  explicit SnapperAdapter(SnapEngine& snaps) : snaps_(snaps) {}
  ConstrainedPointer constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                               double view_scale) override;
  ResolvedPointer resolve(Point2D point, const Document& doc, double view_scale) override;

 private:
  SnapEngine& snaps_;
};

class SelectionAdapter : public CommandSelection {
 public:
  SelectionAdapter(Drawing& drawing, SelectionController& selection) : drawing_(drawing), selection_(selection) {}
  std::vector<EntityId> selected_ids() const override { return selection_.selection().ids(); }
  void clear() override { selection_.reset(); }
  std::string pick(Point2D world, bool shift, double view_scale) override {
    return selection_.pick(drawing_, world, view_scale, shift);
  }

 private:
  Drawing& drawing_;
  SelectionController& selection_;
};

}  // namespace cad
