/*
 * Writes the current layout as one SVG document. It fits the drawing's extents to the page setup,
 * then walks the displayed space in stored order. Entities that are visible, outside blocks and on
 * a plotting layer become primitives styled by pen and linetype. In paper space a viewport writes
 * its frame, then a clipped group of the model entities in its window, each moved onto the paper.
 * A refused fit returns its OpResult instead, and nothing is written.
 */
#include "cad/render/plot_svg.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cad/core/linetype_looks.h"
#include "cad/geom/dimension_value.h"
#include "cad/geom/transform.h"
#include "cad/geom/viewport_placement.h"
#include "cad/render/plot_conversion.h"
#include "cad/render/plot_pens.h"
#include "cad/render/plot_transform.h"
#include "cad/render/svg_writer.h"

namespace cad::render {
namespace {

// About one element's worth of text per entity, so the buffer seldom grows.
constexpr std::size_t kBytesPerEntity = 128;

// Ascending seq, so later entities are written later and paint over earlier ones; std::sort is not
// stable, so equal seq values may come out in either order.
std::vector<EntityStore::View> sorted_by_draw_order(std::vector<EntityStore::View> views) {
  std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
  return views;
}

}  // namespace

std::variant<SvgPlot, OpResult> plot_to_svg(const Document& doc) {
  // Margins wider than the paper, or extents that are missing or have no width or height, come
  // back as a refusal.
  auto fitted = fit_to_sheet(doc.layouts().current().page_setup, drawing_extents(doc));
  if (auto* refused = std::get_if<OpResult>(&fitted)) return *refused;
  const PlotFrame& frame = std::get<PlotFrame>(fitted);

  // Layers are few: each is looked up once.
  std::unordered_map<LayerId, const Layer*> layers;
  for (const Layer& layer : doc.layers().records()) layers.emplace(layer.id, &layer);
  // A missing LWDISPLAY counts as on; only an explicit 0 turns widths off, making every stroke
  // width 0.
  const bool show_lineweights = doc.sysvars().get_int("LWDISPLAY").value_or(1) != 0;
  const PlotStyleTable& pens = PlotStyleTable::defaults();
  const int dimension_decimals = geom::dimension_decimals(doc.sysvars());

  const LinetypeLooks linetypes(doc);

  // 256 bytes for the header and closing tag, plus 128 per entity; e.g. 1000 entities reserve
  // 128,256 bytes.
  SvgWriter writer(frame.sheet, frame.transform, 256 + doc.entity_count() * kBytesPerEntity);
  std::vector<PlotPrimitive> primitives;
  // No value means skip the entity. A layer missing from the table gives a present nullptr, so the
  // entity still plots and its style falls back on its own properties.
  const auto plotted_layer = [&](const EntityProperties& p) -> std::optional<const Layer*> {
    if (!p.visible || doc.is_block_member(p.id)) return std::nullopt;
    const auto found = layers.find(p.layer);
    const Layer* layer = found == layers.end() ? nullptr : found->second;
    if (layer && (!layer->on || layer->frozen || !layer->plot)) return std::nullopt;
    return layer;
  };
  const auto plot = [&](const EntityRecord& entity, const Layer* layer) {
    const EntityProperties& p = props(entity);
    // One vector is reused for every entity to keep its capacity; clearing first keeps one
    // entity's primitives out of the next.
    primitives.clear();
    if (!plot_primitives(entity, primitives, dimension_decimals)) return;
    PlotStyle style = plot_style(pens, p, layer, show_lineweights);
    // Linetype dashes, when found, take over from the pen's plain dashed flag, which the writer
    // uses only while dashes is empty.
    if (const auto look = linetypes.look_of(p, layer)) style.dashes = look->dashes;
    writer.write_entity(primitives, style);
  };
  // A sheet's viewport prints its frame and, inside it, the model as it shows it.
  const auto plot_viewport = [&](const ViewportEntity& viewport, const Layer* layer) {
    const auto placed = geom::viewport_placement(viewport);
    if (!placed) return;
    // The frame is written before the clip opens, so the clip does not cut its own edge.
    PlotPath outline{placed->clip, true};
    writer.write_entity(std::span<const PlotPrimitive>(std::vector<PlotPrimitive>{outline}),
                        plot_style(pens, viewport.props, layer, show_lineweights));
    const auto& frozen = viewport.frozen_layers;
    writer.begin_clip(placed->clip);
    for (const EntityStore::View& view : sorted_by_draw_order(doc.store().views_intersecting(placed->model_window))) {
      const EntityProperties& p = props(*view.entity);
      // Only model-space entities show, minus the layers frozen in this viewport; the usual layer
      // rules then still apply.
      if (!p.space.is_model() || std::find(frozen.begin(), frozen.end(), p.layer) != frozen.end()) continue;
      const auto model_layer = plotted_layer(p);
      if (!model_layer) continue;
      // The transform works on a copy, so the stored entity stays in model coordinates; one that
      // cannot be moved is left out.
      EntityRecord copy = *view.entity;
      if (!geom::transform_entity(copy, placed->to_paper)) continue;
      plot(copy, *model_layer);
    }
    writer.end_clip();
  };

  const Space shown = displayed_space(doc);
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    if (p.space != shown) return;
    const auto layer = plotted_layer(p);
    if (!layer) return;
    // A viewport opens onto the model only in paper space; in model space it takes the ordinary
    // path.
    if (const auto* viewport = entity_if<ViewportEntity>(entity); viewport && !shown.is_model())
      plot_viewport(*viewport, *layer);
    else
      plot(entity, *layer);
  });
  return SvgPlot{std::move(writer).finish()};
}

}  // namespace cad::render
