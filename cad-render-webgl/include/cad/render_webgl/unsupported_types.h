// The display-record kinds the GPU layers leave to the 2D renderer.
#pragma once

#include <array>
#include <string_view>

namespace cad::webgl {

inline constexpr std::array<std::string_view, 13> kUnsupportedTypes = {
    "Text",     "MText",        "Dimension", "Hatch",   "Solid", "Wipeout", "Tolerance",
    "Underlay", "ViewportRect", "Leader",    "MLeader", "Table", "Field"};

}  // namespace cad::webgl
