// The 256-entry AutoCAD Color Index palette, as displays and the layer list
// show colour indices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cad {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb aci_rgb(std::uint8_t index);

// The index 1-255 whose colour lies nearest to `rgb` (least squared distance
// over the three channels, a grey among the greys; the lower index on a
// tie): the colour number that readers of only the index show for a true
// colour.
std::uint8_t nearest_aci(Rgb rgb);

// "#RRGGBB" with upper-case digits.
std::string hex_color_upper(Rgb rgb);
// "#rrggbb" with lower-case digits.
std::string hex_color_lower(Rgb rgb);

}  // namespace cad
