#include "cad/engine/pointer_adapters.h"

#include "cad/geom/pick_reach.h"
#include "cad/snap/pointer_constraint.h"

namespace cad {

ConstrainedPoint SnapperAdapter::constrain(Point2D raw, std::optional<Point2D> last_point, const Document& doc,
                                           double /*view_scale: snapping does not depend on the zoom*/) {
  return constrain_pointer(doc.sysvars(), raw, last_point);
}

PointResolution SnapperAdapter::resolve(Point2D point, const Document& doc, double view_scale) {
  // Snaps reach APERTURE pixels on screen, whatever the zoom.
  return snaps_.resolve_point(doc, point, geom::aperture_reach(doc.sysvars(), view_scale));
}

}  // namespace cad
