/*
 * Chooses a pen and a stroke width for an entity. Its colour picks a pen number from the style
 * table, using the fallback pen when no index colour applies, and its own or its layer's
 * lineweight gives the width in millimetres.
 */
#include "cad/render/plot_pens.h"

namespace cad::render {

const PlotStyleTable& PlotStyleTable::defaults() {
  static const PlotStyleTable table;
  return table;
}

int pen_number(const Color& color, const Layer* layer) {
  // Index 0 maps to pen 1, so the table is never asked for pen 0.
  const auto by_index = [](std::uint8_t index) { return index == 0 ? 1 : int{index}; };
  switch (color.kind) {
    case Color::Kind::Aci: return by_index(color.aci_index());
    case Color::Kind::ByLayer:
      if (layer && layer->color.kind == Color::Kind::Aci) return by_index(layer->color.aci_index());
      return kFallbackPen;
    case Color::Kind::ByBlock:
    case Color::Kind::Rgb: return kFallbackPen;
  }
  return kFallbackPen;
}

double plot_lineweight(const Lineweight& lineweight, const Layer* layer, bool show_lineweights) {
  if (!show_lineweights) return 0.0;
  if (const auto own = lineweight.millimetres()) return *own;
  // A layer's lineweight is in hundredths of a millimetre (25 gives 0.25 mm); a negative one falls
  // through to the default.
  if (layer && layer->lineweight >= 0) return layer->lineweight / 100.0;
  return kDefaultPlotLineweight;
}

PlotStyle plot_style(const PlotStyleTable& table, const EntityProperties& props, const Layer* layer,
                     bool show_lineweights) {
  const Pen& pen = table.pen(pen_number(props.color, layer));
  return {plot_lineweight(props.lineweight, layer, show_lineweights), pen.color, pen.dashed};
}

}  // namespace cad::render
