// What the page reads before it draws a frame, in one answer: the view, the
// system variables it asks for by name, and the layers' own lineweights. A
// frame that asked for each of these apart made a dozen and more calls, each
// writing and parsing JSON, on every redraw.
#pragma once

#include <string>

#include "cad/core/document.h"
#include "cad/engine/view/view_2d.h"

namespace cad {

// {"layerLineweights": {layer name: millimetres, for each layer with a
// positive lineweight}, "sysvars": {each asked name: its value, null when
// the drawing has no such variable}, "view": the view_json object}.
// `names_json` is a JSON array of variable names; anything else asks none.
std::string frame_settings_json(const View2D& view, const Document& doc, std::string_view names_json);

}  // namespace cad
