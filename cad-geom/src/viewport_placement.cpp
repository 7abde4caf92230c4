/*
 * Maps a viewport entity onto the sheet and returns three things: the transform from model to
 * sheet coordinates, the clip outline on the sheet, and the model-space box that outline covers.
 * viewport_placement returns nothing for id 1, for a viewport that is off, and for any viewport
 * whose sizes or scale are not positive and finite. Otherwise it composes to_paper, takes the
 * outline from clip_polygon, and maps each outline vertex back through the inverse view to bound
 * model_window.
 */
#include "cad/geom/viewport_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace cad::geom {
namespace {

// A circular clip drawn as a polygon fine enough to look round on a sheet.
constexpr int kCircleClipSides = 72;

// Chooses the sheet outline in this order: a polygon clip with at least three vertices as given,
// then a circle clip of positive radius as a loop, then the viewport's own rectangle. A short
// polygon or a zero radius falls through to the rectangle.
std::vector<Point2D> clip_polygon(const ViewportEntity& vp) {
  if (vp.clip_shape) {
    if (const auto* polygon = std::get_if<ClipPolygon>(&*vp.clip_shape); polygon && polygon->vertices.size() >= 3)
      return polygon->vertices;
    if (const auto* circle = std::get_if<ClipCircle>(&*vp.clip_shape); circle && circle->radius > 0) {
      std::vector<Point2D> loop;
      for (int i = 0; i < kCircleClipSides; ++i) {
        // Steps of 2π/72, so vertex 0 sits at angle 0 and the last vertex is not repeated.
        const double a = 2 * std::numbers::pi * i / kCircleClipSides;
        loop.push_back({circle->center.x + circle->radius * std::cos(a), circle->center.y + circle->radius * std::sin(a)});
      }
      return loop;
    }
  }
  // Lower-left first, counterclockwise: centre (10,5), width 4, height 2 gives (8,4), (12,4),
  // (12,6), (8,6).
  const double x0 = vp.center.x - vp.width / 2, x1 = vp.center.x + vp.width / 2;
  const double y0 = vp.center.y - vp.height / 2, y1 = vp.center.y + vp.height / 2;
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace

std::optional<ViewportPlacement> viewport_placement(const ViewportEntity& vp) {
  if (vp.id == 1 || !vp.viewport_on) return std::nullopt;
  // Negated comparisons also reject NaN sizes.
  if (!(vp.width > 0) || !(vp.height > 0) || !(vp.view_height > 0)) return std::nullopt;
  // Sheet units per model unit: a height of 2 showing a view_height of 50 gives s = 0.04. A tiny
  // view_height can overflow this to infinity, which the next check catches.
  const double s = vp.height / vp.view_height;
  if (!std::isfinite(s) || !(s > 0)) return std::nullopt;

  ViewportPlacement placed;
  // sheet = centre + s · (R(twist) · (model − target) − view centre)
  placed.to_paper = mat4_mul(
      translation_matrix(vp.center.x - s * vp.view_center.x, vp.center.y - s * vp.view_center.y),
      mat4_mul(scaling_matrix({0, 0}, s),
               mat4_mul(rotation_matrix({0, 0}, vp.twist_angle),
                        translation_matrix(-vp.view_target.x, -vp.view_target.y))));
  placed.clip = clip_polygon(vp);

  // The model window: the clip's corners taken back through the view.
  const double c = std::cos(-vp.twist_angle), sn = std::sin(-vp.twist_angle);
  bool first = true;
  Box2& w = placed.model_window;
  for (const Point2D& q : placed.clip) {
    // Inverts to_paper: undo the sheet offset and scale, add the view centre back, rotate by minus
    // the twist, then add the target. With twist 0, s = 0.5, both centres at (0,0) and target
    // (100,0), sheet corner (1,1) maps to model point (102,2).
    const double dx = (q.x - vp.center.x) / s + vp.view_center.x;
    const double dy = (q.y - vp.center.y) / s + vp.view_center.y;
    const double x = vp.view_target.x + c * dx - sn * dy;
    const double y = vp.view_target.y + sn * dx + c * dy;
    // The first vertex seeds the box. The outline always has at least three vertices, so the box
    // is always set.
    if (first) w = {x, y, x, y};
    w = {std::min(w.min_x, x), std::min(w.min_y, y), std::max(w.max_x, x), std::max(w.max_y, y)};
    first = false;
  }
  return placed;
}

}  // namespace cad::geom
