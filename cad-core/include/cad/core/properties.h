// The properties every entity carries beside its geometry, and the encodings
// of colour, linetype, lineweight, space and extended data.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/core/indirect.h"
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

// The linetypes an entity names by value; the linetype table describes them.
// Named: any other linetype of the table (CENTER2, a file's own), whose name
// the entity keeps beside it (see linetype_names.h).
enum class Linetype : std::uint8_t {
  ByLayer = 0, ByBlock, Continuous, Dashed, Dotted, Center, Hidden, Dashdot, Phantom, Named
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
// Every entity carries one, so it is kept in a double's eight bytes: ByLayer
// is a NaN whose bits no width is stored as (a width of exactly those bits
// is kept as a plain NaN, so every width reads back as given).
class Lineweight {
 public:
  Lineweight() = default;
  static Lineweight by_layer() { return {}; }
  static Lineweight value(double mm) {
    Lineweight w;
    w.bits_ = bits_of(mm);
    if (w.bits_ == kByLayerBits) w.bits_ = bits_of(std::numeric_limits<double>::quiet_NaN());
    return w;
  }
  static Lineweight from(std::optional<double> mm) { return mm ? value(*mm) : by_layer(); }

  bool is_by_layer() const { return bits_ == kByLayerBits; }
  std::optional<double> millimetres() const {
    if (is_by_layer()) return std::nullopt;
    double mm;
    std::memcpy(&mm, &bits_, sizeof mm);
    return mm;
  }
  friend bool operator==(const Lineweight& a, const Lineweight& b) { return a.millimetres() == b.millimetres(); }

 private:
  static constexpr std::uint64_t kByLayerBits = 0x7ffc'b1a7'e500'0000;  // a quiet NaN with its own payload
  // No std::bit_cast in the WebAssembly build's library.
  static std::uint64_t bits_of(double mm) {
    std::uint64_t bits;
    std::memcpy(&bits, &mm, sizeof bits);
    return bits;
  }
  std::uint64_t bits_ = kByLayerBits;
};

// Model space, or the paper space of one layout. Kept as a layout number and
// a flag rather than an optional so that a record holding it
// [[no_unique_address]] can place its small fields in the flag's padding.
class Space {
 public:
  Space() = default;
  static Space model() { return {}; }
  static Space paper(LayoutId layout) {
    Space s;
    s.layout_ = layout;
    s.on_paper_ = true;
    return s;
  }
  static Space from(std::optional<LayoutId> paper_layout) {
    return paper_layout ? paper(*paper_layout) : model();
  }

  bool is_model() const { return !on_paper_; }
  // The layout whose paper space holds the entity; none for model space.
  std::optional<LayoutId> paper_layout() const {
    return on_paper_ ? std::optional<LayoutId>(layout_) : std::nullopt;
  }
  friend bool operator==(const Space& a, const Space& b) { return a.paper_layout() == b.paper_layout(); }

 private:
  LayoutId layout_ = 0;
  bool on_paper_ = false;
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

// The properties few entities set. Their defaults: no extended data, no
// extension dictionary, no material, the "ByLayer" plot style.
struct RareEntityProperties {
  EntityXData xdata;
  std::optional<Handle> extension_dict;
  std::optional<std::string> material_name;
  std::string plot_style_name = "ByLayer";
  // The linetype's name as the drawing spells it, when the value alone does
  // not say it: every Named linetype, and "DOT" for Dotted.
  std::string linetype_name;
  bool operator==(const RareEntityProperties&) const = default;
};

struct EntityProperties {
  EntityId id;
  LayerId layer;
  // Every entity carries these: the small fields after the space fill the
  // padding behind its flag, so together they take sixteen bytes.
  [[no_unique_address]] Space space;
  Color color;
  Linetype linetype = Linetype::ByLayer;
  bool visible = true;
  bool locked = false;
  Lineweight lineweight;
  double linetype_scale = 1.0;

  // The rare properties, read as their defaults until one is set; an entity
  // that sets none of them pays one pointer for them all.
  const EntityXData& xdata() const { return rare_.get().xdata; }
  EntityXData& edit_xdata() { return rare_.edit().xdata; }
  void set_xdata(EntityXData xdata) { rare_.set(&RareEntityProperties::xdata, std::move(xdata)); }
  const std::optional<Handle>& extension_dict() const { return rare_.get().extension_dict; }
  void set_extension_dict(std::optional<Handle> dict) { rare_.set(&RareEntityProperties::extension_dict, dict); }
  const std::optional<std::string>& material_name() const { return rare_.get().material_name; }
  void set_material_name(std::optional<std::string> name) {
    rare_.set(&RareEntityProperties::material_name, std::move(name));
  }
  const std::string& plot_style_name() const { return rare_.get().plot_style_name; }
  void set_plot_style_name(std::string name) { rare_.set(&RareEntityProperties::plot_style_name, std::move(name)); }
  const std::string& linetype_name() const { return rare_.get().linetype_name; }
  void set_linetype_name(std::string name) { rare_.set(&RareEntityProperties::linetype_name, std::move(name)); }

  // Fresh properties: a new random id and a layer id that names no layer
  // until the creating code applies the current properties.
  static EntityProperties fresh();
  bool operator==(const EntityProperties&) const = default;

 private:
  HeapDefaulted<RareEntityProperties> rare_;
};

}  // namespace cad
