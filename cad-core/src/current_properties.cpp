/*
 * Reads the system variables for the current layer, color, linetype, lineweight and linetype
 * scale, plus the working space, into a CurrentProperties, which apply_to copies onto an entity's
 * properties. The color text may be ByLayer, ByBlock, "RGB:r,g,b", "ACI:n" or a bare number.
 * Missing or malformed values fall back to ByLayer, layer "0" and scale 1.
 */
#include "cad/core/current_properties.h"

#include <array>

#include "cad/core/number_text.h"

namespace cad {
namespace {

bool all_digits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number with an optional '+': its value (saturated), or nothing.
std::optional<unsigned long long> unsigned_number(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (!all_digits(t)) return std::nullopt;
  // More than 18 digits returns the largest value without parsing, so std::stoull is never given a
  // number that might overflow. That value then fails every range check here.
  if (t.size() > 18) return ~0ULL;
  return std::stoull(std::string(t));
}

}  // namespace

Color parse_current_color(std::string_view text) {
  if (text == "ByLayer") return Color::by_layer();
  if (text == "ByBlock") return Color::by_block();
  if (text.starts_with("RGB:")) {
    std::array<std::uint8_t, 3> rgb{};
    std::string_view rest = text.substr(4);
    std::size_t parts = 0;
    while (true) {
      const auto comma = rest.find(',');
      const std::string_view part = trim(rest.substr(0, comma));
      // Only the first three parts are parsed. A part that is missing a number or above 255
      // becomes 255. For example, "RGB:10, 300,x" gives 10, 255, 255.
      if (parts < 3) {
        const auto n = unsigned_number(part);
        rgb[parts] = static_cast<std::uint8_t>(n && *n <= 255 ? *n : 255);
      }
      ++parts;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    // Any part count other than three gives ByLayer. A trailing comma, as in "RGB:1,2,3,", makes
    // four parts.
    if (parts != 3) return Color::by_layer();
    return Color::rgb(rgb[0], rgb[1], rgb[2]);
  }
  if (text.starts_with("ACI:")) {
    const auto n = unsigned_number(text.substr(4));
    return n && *n < 256 ? Color::aci(static_cast<std::uint8_t>(*n)) : Color::by_layer();
  }
  // A bare number from 0 to 255, with an optional '+', is read as an ACI index.
  if (const auto n = unsigned_number(text); n && *n < 256) return Color::aci(static_cast<std::uint8_t>(*n));
  return Color::by_layer();
}

Linetype parse_current_linetype(std::string_view text) {
  for (const auto& [name, linetype] : kLinetypeNames)
    if (name == text) return linetype;
  return Linetype::ByLayer;
}

std::string_view linetype_name(Linetype linetype) {
  for (const auto& [name, value] : kLinetypeNames)
    if (value == linetype) return name;
  return "ByLayer";
}

CurrentProperties apply_current_properties(const Document& doc) {
  const SysvarTable& vars = doc.sysvars();
  CurrentProperties current;

  const std::string layer_name = vars.get_as_text("CLAYER").value_or("0");
  // An unknown layer name falls back to layer "0", and to an empty LayerId when that is missing
  // too.
  if (const Layer* layer = doc.layers().find(layer_name)) current.layer = layer->id;
  else if (const Layer* zero = doc.layers().find("0")) current.layer = zero->id;
  else current.layer = LayerId{};

  current.color = parse_current_color(vars.get_as_text("CECOLOR").value_or("ByLayer"));
  current.linetype = parse_current_linetype(vars.get_as_text("CELTYPE").value_or("ByLayer"));

  const auto weight = vars.get_int("CELWEIGHT");
  // CELWEIGHT is in hundredths, so 25 gives 0.25. A negative or missing value gives ByLayer.
  current.lineweight = weight && *weight >= 0 ? Lineweight::value(static_cast<double>(*weight) / 100.0)
                                              : Lineweight::by_layer();
  current.linetype_scale = vars.get_real("CELTSCALE").value_or(1.0);
  current.space = working_space(doc.layouts().space());
  return current;
}

void apply_to(EntityProperties& p, const CurrentProperties& current) {
  p.layer = current.layer;
  p.color = current.color;
  p.linetype = current.linetype;
  p.lineweight = current.lineweight;
  p.linetype_scale = current.linetype_scale;
  p.space = current.space;
}

}  // namespace cad
