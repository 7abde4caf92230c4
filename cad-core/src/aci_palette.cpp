#include "cad/core/aci_palette.h"

#include <fmt/format.h>

namespace cad {
namespace {

// Indices 10-249 come in 24 hues of ten entries: the full-intensity hue, its
// pale tint, then four darker shades each followed by its own pale version.
// Hues step by 15 degrees from red; channel levels are those of the
// traditional table (rounded down).
std::array<Rgb, 256> build_palette() {
  std::array<Rgb, 256> p{};
  p[0] = {0, 0, 0};
  p[1] = {255, 0, 0};
  p[2] = {255, 255, 0};
  p[3] = {0, 255, 0};
  p[4] = {0, 255, 255};
  p[5] = {0, 0, 255};
  p[6] = {255, 0, 255};
  p[7] = {255, 255, 255};
  p[8] = {65, 65, 65};
  p[9] = {128, 128, 128};

  for (int group = 0; group < 24; ++group) {
    // Full-intensity hue, channels in 0..1.
    const double hue = group * 15.0;
    const double h = hue / 60.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - static_cast<int>(h);
    double r = 0, g = 0, b = 0;
    switch (sector) {
      case 0: r = 1, g = f, b = 0; break;
      case 1: r = 1 - f, g = 1, b = 0; break;
      case 2: r = 0, g = 1, b = f; break;
      case 3: r = 0, g = 1 - f, b = 1; break;
      case 4: r = f, g = 0, b = 1; break;
      default: r = 1, g = 0, b = 1 - f; break;
    }
    const double full_levels[5] = {255, 189, 129, 104, 79};
    const double pale_base[5] = {170, 126, 86, 69, 53};
    for (int shade = 0; shade < 5; ++shade) {
      const double v = full_levels[shade];
      const double base = pale_base[shade];
      const auto level = [](double channel, double top) { return static_cast<std::uint8_t>(channel * top); };
      const auto pale = [](double channel, double top, double floor_level) {
        return static_cast<std::uint8_t>(floor_level + channel * (top - floor_level));
      };
      const int index = 10 + group * 10 + shade * 2;
      p[index] = {level(r, v), level(g, v), level(b, v)};
      p[index + 1] = {pale(r, v, base), pale(g, v, base), pale(b, v, base)};
    }
  }
  p[250] = {51, 51, 51};
  p[251] = {80, 80, 80};
  p[252] = {105, 105, 105};
  p[253] = {130, 130, 130};
  p[254] = {190, 190, 190};
  p[255] = {255, 255, 255};
  return p;
}

}  // namespace

Rgb aci_rgb(std::uint8_t index) {
  static const std::array<Rgb, 256> palette = build_palette();
  return palette[index];
}

std::uint8_t nearest_aci(Rgb rgb) {
  // A grey is matched among the greys only: the dark shades of the hues lie
  // nearer to black than the darkest grey does.
  const auto neutral = [](Rgb c) { return c.r == c.g && c.g == c.b; };
  const bool grey = neutral(rgb);
  std::uint8_t best = 1;
  int best_distance = -1;
  for (int index = 1; index <= 255; ++index) {
    const Rgb c = aci_rgb(static_cast<std::uint8_t>(index));
    if (grey && !neutral(c)) continue;
    const int dr = c.r - rgb.r, dg = c.g - rgb.g, db = c.b - rgb.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = static_cast<std::uint8_t>(index);
      best_distance = distance;
    }
  }
  return best;
}

std::string hex_color_upper(Rgb c) { return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b); }
std::string hex_color_lower(Rgb c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

}  // namespace cad
