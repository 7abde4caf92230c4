#include "cad/render/plot_svg.h"

#include <unordered_map>
#include <vector>

#include "cad/core/linetype_looks.h"
#include "cad/geom/dimension_value.h"
#include "cad/render/plot_conversion.h"
#include "cad/render/plot_pens.h"
#include "cad/render/plot_transform.h"
#include "cad/render/svg_writer.h"

namespace cad::render {
namespace {

// About one element's worth of text per entity, so the buffer seldom grows.
constexpr std::size_t kBytesPerEntity = 128;

}  // namespace

std::variant<SvgPlot, OpResult> plot_to_svg(const Document& doc) {
  auto fitted = fit_to_sheet(doc.layouts().current().page_setup, drawing_extents(doc));
  if (auto* refused = std::get_if<OpResult>(&fitted)) return *refused;
  const PlotFrame& frame = std::get<PlotFrame>(fitted);

  // Layers are few: each is looked up once.
  std::unordered_map<LayerId, const Layer*> layers;
  for (const Layer& layer : doc.layers().records()) layers.emplace(layer.id, &layer);
  const bool show_lineweights = doc.sysvars().get_int("LWDISPLAY").value_or(1) != 0;
  const PlotStyleTable& pens = PlotStyleTable::defaults();
  const int dimension_decimals = geom::dimension_decimals(doc.sysvars());

  const LinetypeLooks linetypes(doc);

  SvgWriter writer(frame.sheet, frame.transform, 256 + doc.entity_count() * kBytesPerEntity);
  std::vector<PlotPrimitive> primitives;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    if (!p.visible || doc.is_block_member(p.id)) return;
    const auto found = layers.find(p.layer);
    const Layer* layer = found == layers.end() ? nullptr : found->second;
    if (layer && (!layer->on || layer->frozen || !layer->plot)) return;
    primitives.clear();
    if (!plot_primitives(entity, primitives, dimension_decimals)) return;
    PlotStyle style = plot_style(pens, p, layer, show_lineweights);
    if (const auto look = linetypes.look_of(p, layer)) style.dashes = look->dashes;
    writer.write_entity(primitives, style);
  });
  return SvgPlot{std::move(writer).finish()};
}

}  // namespace cad::render
