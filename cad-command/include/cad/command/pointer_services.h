// What the command session asks of the engine's other pointer services:
// grid snap, ortho, polar, object snap and tracking (PointSnapper), and the
// selection (CommandSelection). The session owns neither; the engine plugs in
// the real ones, tests plug in fakes. Both speak the snap library's own
// values.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/geometry_types.h"
#include "cad/core/uuid.h"
#include "cad/snap/object_tracker.h"
#include "cad/snap/pointer_constraint.h"
#include "cad/snap/snap_engine.h"

namespace cad {

class PointSnapper {
 public:
  virtual ~PointSnapper() = default;
  // Grid snap, then ortho or polar relative to the last point handed to a
  // command. view_scale is the view scale in pixels per drawing unit.
  virtual ConstrainedPoint constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                                     double view_scale) = 0;
  // Object snap of the running kinds, and tracking.
  virtual PointResolution resolve(Point2D point, const Document& doc, double view_scale) = 0;
  // The tracker's lines as the last resolution left them.
  virtual std::vector<TrackingLine> tracking_lines() const = 0;
};

class CommandSelection {
 public:
  virtual ~CommandSelection() = default;
  // Selected ids in pick order.
  virtual std::vector<EntityId> selected_ids() const = 0;
  // Clears the selection and the grip state.
  virtual void clear() = 0;
};

}  // namespace cad
