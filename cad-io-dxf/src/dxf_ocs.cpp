#include "dxf_ocs.h"

#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

namespace cad::dxf {
namespace {

// The arbitrary-axis rule takes the world y axis for a normal this close to
// ±z; a normal along −z then gives the OCS x axis −x, y axis +y, z axis −z.
bool turned_over(const Record& r) {
  const Point3D n = r.point_or(210, {0, 0, 1});
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > 0)) return false;
  return n.z < 0 && std::fabs(n.x) / length < 1.0 / 64 && std::fabs(n.y) / length < 1.0 / 64;
}

// + 0.0: a zero stays +0, not −0, in what is saved.
Point3D flipped(Point3D p) { return {-p.x + 0.0, p.y, -p.z + 0.0}; }

}  // namespace

void place_in_world(EntityRecord& entity, const Record& r) {
  if (!turned_over(r)) return;
  visit_entity(
      [&](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Circle>) {
          e.center = flipped(e.center);
        } else if constexpr (std::is_same_v<T, Arc>) {
          // Counter-clockwise seen along −z is clockwise from above: the ends swap.
          e.center = flipped(e.center);
          const double start = e.start_angle;
          e.start_angle = std::numbers::pi - e.end_angle;
          e.end_angle = std::numbers::pi - start;
        } else if constexpr (std::is_same_v<T, Polyline>) {
          if (r.type() != "LWPOLYLINE") return;
          for (Point3D& v : e.vertices) v = flipped(v);
          for (double& b : e.bulges) b = -b;
          for (PolylineVertex& v : e.vertex_widths) v.point = flipped(v.point), v.bulge = -v.bulge;
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          // diag(−1, 1) · R(θ) · S(sx, sy) = R(−θ) · S(−sx, sy)
          e.insert_point = flipped(e.insert_point);
          e.rotation = -e.rotation + 0.0;
          e.scale_x = -e.scale_x;
        }
      },
      entity);
}

void place_in_world(AttributeRef& attribute, const Record& r) {
  if (turned_over(r)) attribute.position = flipped(attribute.position);
}

}  // namespace cad::dxf
