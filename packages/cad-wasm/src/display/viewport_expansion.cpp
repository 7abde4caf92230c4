// Paper-space viewports: the model drawn through a viewport's frame. Each
// model entity the viewport's window reaches is placed on the sheet by the
// viewport's view (target, view centre, view height over frame height,
// twist) and carries the frame (or the viewport's own clip shape) as its
// clip, with the viewport's id as insert_id: the page draws such records
// together inside their clip, as it draws a clipped block reference.
#include <algorithm>
#include <memory>

#include "cad/engine/display/display_record.h"
#include "cad/engine/display/viewport_view.h"
#include "cad/geom/transform.h"
#include "cad/geom/viewport_placement.h"

namespace cad::display {

std::optional<ViewportView> viewport_view(const ViewportEntity& vp) {
  auto placed = geom::viewport_placement(vp);
  if (!placed) return std::nullopt;
  return ViewportView{placed->to_paper,
                      std::make_shared<const ClipBoundary>(ClipBoundary{std::move(placed->clip), false}),
                      placed->model_window};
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
