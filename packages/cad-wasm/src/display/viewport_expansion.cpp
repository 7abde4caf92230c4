// Paper-space viewports: the model drawn through a viewport's frame. Each
// model entity the viewport's window reaches is placed on the sheet by the
// viewport's view (target, view centre, view height over frame height,
// twist) and carries the frame (or the viewport's own clip shape) as its
// clip, with the viewport's id as insert_id: the page draws such records
// together inside their clip, as it draws a clipped block reference.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <variant>

#include "cad/engine/display/display_record.h"
#include "cad/engine/display/viewport_view.h"
#include "cad/geom/transform.h"

namespace cad::display {
namespace {

using geom::Mat4;

// A circular clip drawn as a polygon fine enough to look round on a sheet.
constexpr int kCircleClipSides = 72;

RecordLoop clip_loop(const ViewportEntity& vp) {
  if (vp.clip_shape) {
    if (const auto* polygon = std::get_if<ClipPolygon>(&*vp.clip_shape); polygon && polygon->vertices.size() >= 3)
      return polygon->vertices;
    if (const auto* circle = std::get_if<ClipCircle>(&*vp.clip_shape); circle && circle->radius > 0) {
      RecordLoop loop;
      for (int i = 0; i < kCircleClipSides; ++i) {
        const double a = 2 * std::numbers::pi * i / kCircleClipSides;
        loop.push_back({circle->center.x + circle->radius * std::cos(a), circle->center.y + circle->radius * std::sin(a)});
      }
      return loop;
    }
  }
  const double x0 = vp.center.x - vp.width / 2, x1 = vp.center.x + vp.width / 2;
  const double y0 = vp.center.y - vp.height / 2, y1 = vp.center.y + vp.height / 2;
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace

std::optional<ViewportView> viewport_view(const ViewportEntity& vp) {
  // Id 1 is the sheet itself; a viewport switched off or without a size or
  // a view shows nothing.
  if (vp.id == 1 || !vp.viewport_on) return std::nullopt;
  if (!(vp.width > 0) || !(vp.height > 0) || !(vp.view_height > 0)) return std::nullopt;
  const double s = vp.height / vp.view_height;
  if (!std::isfinite(s)) return std::nullopt;

  ViewportView view;
  // paper = centre + s · (R(twist) · (model − target) − view centre)
  view.to_paper = geom::mat4_mul(
      geom::translation_matrix(vp.center.x - s * vp.view_center.x, vp.center.y - s * vp.view_center.y),
      geom::mat4_mul(geom::scaling_matrix({0, 0}, s),
                     geom::mat4_mul(geom::rotation_matrix({0, 0}, vp.twist_angle),
                                    geom::translation_matrix(-vp.view_target.x, -vp.view_target.y))));
  view.clip = std::make_shared<const ClipBoundary>(ClipBoundary{clip_loop(vp), false});

  // The model window: the clip's corners taken back through the view.
  const double c = std::cos(-vp.twist_angle), sn = std::sin(-vp.twist_angle);
  bool first = true;
  for (const RecordPoint& q : view.clip->vertices) {
    const double dx = (q.x - vp.center.x) / s + vp.view_center.x;
    const double dy = (q.y - vp.center.y) / s + vp.view_center.y;
    const double x = vp.view_target.x + c * dx - sn * dy;
    const double y = vp.view_target.y + sn * dx + c * dy;
    if (first) view.model_window = {x, y, x, y};
    view.model_window.min_x = std::min(view.model_window.min_x, x);
    view.model_window.min_y = std::min(view.model_window.min_y, y);
    view.model_window.max_x = std::max(view.model_window.max_x, x);
    view.model_window.max_y = std::max(view.model_window.max_y, y);
    first = false;
  }
  return view;
}

void expand_viewport(const DisplayContext& ctx, const ViewportEntity& vp, ExpansionBudget& budget,
                     const RecordSink& emit) {
  const auto view = viewport_view(vp);
  if (!view) return;
  const Document& doc = ctx.doc();
  const EntityId& viewport_id = vp.props.id;
  auto frozen = [&vp](const LayerId& layer) {
    return std::find(vp.frozen_layers.begin(), vp.frozen_layers.end(), layer) != vp.frozen_layers.end();
  };
  // Content of blocks keeps the viewport's frame as its clip.
  const RecordSink through = [&](const DisplayRecord& record) {
    DisplayRecord placed = record;
    placed.insert_id = viewport_id;
    placed.clip = view->clip;
    emit(placed);
  };

  // What the window reaches, in draw order.
  std::vector<EntityStore::View> reached = doc.store().views_intersecting(view->model_window);
  std::sort(reached.begin(), reached.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
  DisplayRecord record;
  for (const EntityStore::View& found : reached) {
    const EntityRecord& entity = *found.entity;
    const EntityProperties& p = props(entity);
    if (!p.space.is_model() || doc.is_block_member(p.id) || ctx.hidden(p) || frozen(p.layer)) continue;
    if (const auto* ref = entity_if<BlockEntity>(entity)) {
      expand_block_reference(ctx, *ref, 0, view->to_paper, budget, through);
      continue;
    }
    EntityRecord copy = entity;
    if (!geom::transform_entity(copy, view->to_paper)) continue;
    build_display_record(ctx, copy, found.handle, record);
    record.insert_id = viewport_id;
    record.clip = view->clip;
    emit(record);
  }
}

}  // namespace cad::display
