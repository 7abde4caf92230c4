// What the display needs to know about a drawing beyond its entities, looked
// up once per list instead of once per entity: each layer's name, colour,
// lineweight and visibility, the text styles' fonts and MIRRTEXT. Colour,
// linetype and lineweight of a display record are resolved here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cad/core/aci_palette.h"
#include "cad/core/document.h"
#include "cad/core/linetype_looks.h"

namespace cad::display {

struct LayerFacts {
  std::string name;
  Rgb color;
  std::optional<double> lineweight_mm;  // nothing when the layer's value is negative
  bool hides = false;                   // off or frozen
  std::string linetype;                 // the layer's linetype name
  // What its ByLayer entities at a linetype scale of 1 are drawn with.
  std::shared_ptr<const LinetypeLook> linetype_look;
  std::string_view screen_linetype = "continuous";
};

// How a record draws its linetype: the pattern in drawing units, or the
// page's own screen pattern ("dashed", "dotted") or a whole line.
struct LinetypeShown {
  std::shared_ptr<const LinetypeLook> look;
  std::string_view screen = "continuous";
};

class DisplayContext {
 public:
  explicit DisplayContext(const Document& doc);

  const Document& doc() const { return doc_; }

  // Nothing when the layer is not in the layer table.
  const LayerFacts* layer(const LayerId& id) const;
  // "" when the layer is not in the layer table.
  const std::string& layer_name(const LayerId& id) const;
  bool is_layer_zero(const LayerId& id) const;

  // The entity's own visible flag is off, or its layer is found and off or frozen.
  bool hidden(const EntityProperties& p) const;
  // The layer's colour, overridden by the entity's own.
  Rgb color(const EntityProperties& p) const;
  // Millimetres: the entity's own lineweight above 0, else its layer's; else nothing.
  std::optional<double> lineweight(const EntityProperties& p) const;
  // The entity's linetype, ByLayer through its layer: its dash pattern
  // (null when the page draws it whole or with its own screen pattern) and
  // its name as those screen patterns know it.
  LinetypeShown linetype(const EntityProperties& p) const;
  // The font a Text record names, when its style is found.
  const std::string* font_file(const std::string& style_name) const;
  // MIRRTEXT 0: mirrored text in block content is turned to read forwards.
  bool keeps_text_readable() const { return readable_text_; }
  // The space whose entities are drawn at the top level: the model, or the
  // current layout's paper (the model then shows through its viewports).
  const Space& shown_space() const { return shown_space_; }

 private:
  const Document& doc_;
  std::unordered_map<LayerId, LayerFacts> layers_;
  LayerId layer_zero_;
  bool has_layer_zero_ = false;
  std::unordered_map<std::string, std::string> fonts_;
  LinetypeLooks linetypes_;
  bool readable_text_ = false;
  Space shown_space_;
};

// "#rrggbb".
std::string color_hex(Rgb rgb);
// An entity colour over a layer colour: ByLayer keeps the layer's, ByBlock and
// ACI 0 give white, a true colour or ACI 1-255 give their own.
Rgb resolve_color(const Color& own, Rgb layer_color);
// "dashed", "dotted" or "continuous".
std::string_view linetype_name(Linetype linetype);
// The linetype scale when it is above 0, else 1.
double display_linetype_scale(double scale);

}  // namespace cad::display
