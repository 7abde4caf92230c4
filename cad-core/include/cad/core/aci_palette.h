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

// "#RRGGBB" with upper-case digits.
std::string hex_color_upper(Rgb rgb);
// "#rrggbb" with lower-case digits.
std::string hex_color_lower(Rgb rgb);

}  // namespace cad
