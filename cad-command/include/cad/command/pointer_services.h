// What the command session asks of the engine's other pointer services:
// grid snap, ortho, polar, object snap and tracking (PointSnapper), and the
// selection with its picks (CommandSelection). The session owns neither; the
// engine plugs in the real ones, tests plug in fakes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/geometry_types.h"
#include "cad/core/uuid.h"

namespace cad {

// One object-snap point: where it is, its kind by name ("endpoint",
// "midpoint", ...) and the entity it lies on.
struct SnapHit {
  Point2D point;
  std::string kind;
  EntityId entity;
};

// A tracking alignment line; alignment is "horizontal", "vertical" or
// "polar:" and the angle in degrees.
struct AlignmentLine {
  Point2D from;
  Point2D to;
  std::string alignment;
};

// The pointer after grid snap and then ortho or polar.
struct ConstrainedPointer {
  Point2D point;
  bool ortho_applied = false;
  bool polar_applied = false;
};

// The point a click or move lands on after object snap and tracking.
struct ResolvedPointer {
  Point2D effective;
  std::optional<SnapHit> snap;
  std::vector<AlignmentLine> tracking_lines;  // the tracker's lines after this resolution
};

class PointSnapper {
 public:
  virtual ~PointSnapper() = default;
  // Grid snap, then ortho or polar relative to the last point handed to a
  // command. view_scale is the view scale in pixels per drawing unit.
  virtual ConstrainedPointer constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                                       double view_scale) = 0;
  // Object snap of the running kinds, and tracking.
  virtual ResolvedPointer resolve(Point2D point, const Document& doc, double view_scale) = 0;
};

class CommandSelection {
 public:
  virtual ~CommandSelection() = default;
  // Selected ids in pick order.
  virtual std::vector<EntityId> selected_ids() const = 0;
  // Clears the selection and the grip state.
  virtual void clear() = 0;
  // A click while no command runs; answers the pick result as JSON text.
  virtual std::string pick(Point2D world, bool shift, double view_scale) = 0;
};

}  // namespace cad
