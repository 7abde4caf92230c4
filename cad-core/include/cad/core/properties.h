// The properties every entity carries beside its geometry, and the encodings
// of colour, linetype, lineweight, space and extended data.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/core/uuid.h"

namespace cad {

using LayoutId = std::uint64_t;
using Handle = std::uint64_t;

struct Color {
  enum class Kind : std::uint8_t { ByLayer = 0, ByBlock = 1, Rgb = 2, Aci = 3 };
  Kind kind = Kind::ByLayer;
  std::uint8_t r = 0, g = 0, b = 0;  // Rgb: the components; Aci: r holds the index

  static constexpr Color by_layer() { return {}; }
  static constexpr Color by_block() { return {Kind::ByBlock, 0, 0, 0}; }
  static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Kind::Rgb, r, g, b}; }
  static constexpr Color aci(std::uint8_t index) { return {Kind::Aci, index, 0, 0}; }
  std::uint8_t aci_index() const { return r; }
  bool operator==(const Color&) const = default;
};

// An entity can name only these linetypes; the linetype table describes them.
enum class Linetype : std::uint8_t {
  ByLayer = 0, ByBlock, Continuous, Dashed, Dotted, Center, Hidden, Dashdot, Phantom
};
// Their names, as CELTYPE and the interchange form spell them.
inline constexpr std::array<std::pair<std::string_view, Linetype>, 9> kLinetypeNames = {{
    {"ByLayer", Linetype::ByLayer},
    {"ByBlock", Linetype::ByBlock},
    {"Continuous", Linetype::Continuous},
    {"Dashed", Linetype::Dashed},
    {"Dotted", Linetype::Dotted},
    {"Center", Linetype::Center},
    {"Hidden", Linetype::Hidden},
    {"Dashdot", Linetype::Dashdot},
    {"Phantom", Linetype::Phantom},
}};

// ByLayer (no value) or a width in millimetres (>= 0).
struct Lineweight {
  std::optional<double> millimetres;
  static Lineweight by_layer() { return {}; }
  static Lineweight value(double mm) { return {mm}; }
  bool is_by_layer() const { return !millimetres.has_value(); }
  bool operator==(const Lineweight&) const = default;
};

// Model space, or the paper space of one layout.
struct Space {
  std::optional<LayoutId> paper_layout;
  static Space model() { return {}; }
  static Space paper(LayoutId layout) { return {layout}; }
  bool is_model() const { return !paper_layout.has_value(); }
  bool operator==(const Space&) const = default;
};

using XDataValue = std::variant<std::string, double, std::int32_t, Handle, Point3D>;

struct EntityXData {
  std::map<std::string, std::vector<XDataValue>> apps;
  bool operator==(const EntityXData&) const = default;
};

struct ObjectRef {
  enum class Kind : std::uint8_t { SoftPointer, HardPointer, SoftOwner, HardOwner };
  Kind kind = Kind::SoftPointer;
  Handle handle = 0;
  bool operator==(const ObjectRef&) const = default;
};

struct EntityProperties {
  EntityId id;
  LayerId layer;
  Color color;
  Linetype linetype = Linetype::ByLayer;
  Lineweight lineweight;
  bool visible = true;
  bool locked = false;
  EntityXData xdata;
  std::optional<Handle> extension_dict;
  double linetype_scale = 1.0;
  std::optional<std::string> material_name;
  std::string plot_style_name = "ByLayer";
  Space space;

  // Fresh properties: a new random id and a layer id that names no layer
  // until the creating code applies the current properties.
  static EntityProperties fresh();
  bool operator==(const EntityProperties&) const = default;
};

}  // namespace cad
