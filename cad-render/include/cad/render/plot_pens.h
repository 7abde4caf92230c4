// The pens a plot draws with: a plot-style table whose pen n serves colour
// index n, and the style (lineweight, colour, dash) each entity's
// primitives take from its pen, its layer and LWDISPLAY.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cad/core/layers.h"
#include "cad/core/properties.h"

namespace cad::render {

struct PlotColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PlotColor&) const = default;
};

struct Pen {
  std::optional<PlotColor> color;  // none: the plot's default black
  bool dashed = true;
};

// What every primitive of one entity is drawn with.
struct PlotStyle {
  double lineweight_mm = 0.0;
  std::optional<PlotColor> color;
  bool dashed = false;
  // The entity's linetype pattern in drawing units (positive a dash,
  // negative a gap, 0 a dot); empty for a line drawn whole or by its pen.
  std::vector<double> dashes;
};

inline constexpr int kPenCount = 255;
// The pen of entities drawn ByBlock, in a true colour, or on a layer that
// gives no colour index.
inline constexpr int kFallbackPen = 7;
// Without a lineweight from the entity or its layer.
inline constexpr double kDefaultPlotLineweight = 0.25;

class PlotStyleTable {
 public:
  // "Vantrel": every pen without a colour of its own and dashed.
  static const PlotStyleTable& defaults();

  std::string_view name() const { return "Vantrel"; }
  // Pen 1 to 255.
  const Pen& pen(int number) const { return pens_[static_cast<std::size_t>(number - 1)]; }

 private:
  std::array<Pen, kPenCount> pens_{};
};

// The pen number (1-255) for an entity colour; `layer` is the entity's layer
// when found. Index 0 takes the first pen.
int pen_number(const Color& color, const Layer* layer);

// The plotted width in millimetres: nothing when lineweights are not shown,
// else the entity's own, its layer's (hundredths of a millimetre), or the
// default.
double plot_lineweight(const Lineweight& lineweight, const Layer* layer, bool show_lineweights);

PlotStyle plot_style(const PlotStyleTable& table, const EntityProperties& props, const Layer* layer,
                     bool show_lineweights);

}  // namespace cad::render
