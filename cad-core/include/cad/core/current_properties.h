// The current properties (CLAYER, CECOLOR, CELTYPE, CELWEIGHT, CELTSCALE)
// and the space the user works in, which a command gives every entity it
// creates.
#pragma once

#include "cad/core/document.h"

namespace cad {

struct CurrentProperties {
  LayerId layer;
  Color color;
  Linetype linetype = Linetype::ByLayer;
  Lineweight lineweight;
  double linetype_scale = 1.0;
  // A layout's paper space while it is current; model space otherwise, also
  // when the user works through a paper-space viewport.
  Space space;
};

CurrentProperties apply_current_properties(const Document& doc);

// Writes the current properties into a new entity's properties.
void apply_to(EntityProperties& props, const CurrentProperties& current);

// "ByLayer", "RGB:r,g,b", "ACI:n", "n", ... as CECOLOR holds them.
Color parse_current_color(std::string_view text);
// "Continuous", "Dashed", ... compared exactly; anything else is ByLayer.
Linetype parse_current_linetype(std::string_view text);
// "ByLayer", "Continuous", ... as CELTYPE writes it.
std::string_view linetype_name(Linetype linetype);

}  // namespace cad
