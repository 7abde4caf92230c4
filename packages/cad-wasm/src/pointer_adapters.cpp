#include "cad/engine/pointer_adapters.h"

#include "cad/snap/pointer_constraint.h"
#include "cad/snap/snap_kind.h"

namespace cad {

ConstrainedPointer SnapperAdapter::constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                                             double /*view_scale: snapping does not depend on the zoom*/) {
  const ConstrainedPoint c = constrain_pointer(doc.sysvars(), raw, last_point);
  return {c.point, c.ortho_applied, c.polar_applied};
}

ResolvedPointer SnapperAdapter::resolve(Point2D point, const Document& doc, double /*view_scale*/) {
  const PointResolution r = snaps_.resolve_point(doc, point);
  ResolvedPointer out;
  out.effective = r.point;
  if (r.snap) out.snap = SnapHit{r.snap->point, std::string(snap_kind_name(r.snap->kind)), r.snap->entity};
  for (const TrackingLine& line : snaps_.tracker().lines()) out.tracking_lines.push_back({line.from, line.to, line.alignment});
  return out;
}

}  // namespace cad
