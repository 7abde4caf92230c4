/*
 * Applies one key/value edit to a copy of an entity record and returns either the edited copy or
 * an error message; the caller's record is left as it was. edit_entity_property dispatches on the
 * key. Layer, color, visibility, linetype and lineweight change the shared properties, geometry
 * keys go to edit_geometry, and clip_boundary goes to edit_clip_boundary. Layer names are resolved
 * against the document, numbers go through parse_real, handles through a decimal parser and colors
 * through a hex parser.
 */
#include "cad/core/entity_property_edit.h"

#include "cad/core/number_text.h"

namespace cad {
namespace {

using Result = std::variant<EntityRecord, PropertyEditError>;

PropertyEditError fail(std::string message) { return {std::move(message)}; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts an optional leading '+' and then digits only. Before each step value * 10 + d, it checks
// that value is at most (all-ones - d) / 10. For example, with an 8-bit handle, value 25 and d 6
// give (255 - 6) / 10 = 24, so 256 is rejected.
std::optional<Handle> parse_decimal_handle(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Handle value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const Handle d = static_cast<Handle>(c - '0');
    if (value > (~Handle{0} - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

// The number is parsed before the key is matched to the entity type, so a bad number reports "bad
// number" even when the key would not apply. Line keys need a Line; cx, cy and r need a Circle or
// an Arc.
Result edit_geometry(EntityRecord entity, std::string_view key, std::string_view value) {
  const bool line_key = key == "x1" || key == "y1" || key == "x2" || key == "y2";
  const bool center_key = key == "cx" || key == "cy";
  const auto number = parse_real(value);
  if (!number) return fail("bad number");
  const double v = *number;

  if (line_key) {
    Line* line = entity_if<Line>(entity);
    if (!line) return fail("geometry key not applicable");
    if (key == "x1") line->start.x = v;
    else if (key == "y1") line->start.y = v;
    else if (key == "x2") line->end.x = v;
    else line->end.y = v;
    return entity;
  }
  Point3D* center = nullptr;
  double* radius = nullptr;
  if (auto* c = entity_if<Circle>(entity)) center = &c->center, radius = &c->radius;
  if (auto* a = entity_if<Arc>(entity)) center = &a->center, radius = &a->radius;
  if (!center) return fail("geometry key not applicable");
  if (center_key) {
    (key == "cx" ? center->x : center->y) = v;
    return entity;
  }
  // Only a strictly positive radius is taken. A NaN also fails here, because every comparison with
  // NaN is false.
  if (!(v > 0)) return fail("geometry key not applicable");
  *radius = v;
  return entity;
}

// A viewport takes an entity handle, or "null" to clear both its boundary and its clip shape. A
// block or underlay takes the outline already carried in the edit, or "null" to empty its
// boundary. An outline that holds an error returns that error.
Result edit_clip_boundary(EntityRecord entity, std::string_view value, const ClipOutline& outline) {
  if (auto* viewport = entity_if<ViewportEntity>(entity)) {
    if (value == "null") {
      viewport->clip_boundary.reset();
      viewport->clip_shape.reset();
      return entity;
    }
    const auto handle = parse_decimal_handle(value);
    if (!handle) return fail("viewport clip_boundary expects entity handle id");
    viewport->clip_boundary = *handle;
    return entity;
  }
  std::vector<Point3D>* boundary = nullptr;
  if (auto* block = entity_if<BlockEntity>(entity)) boundary = &block->clip_boundary;
  if (auto* underlay = entity_if<UnderlayEntity>(entity)) boundary = &underlay->clip_boundary;
  if (!boundary) return fail("clip_boundary not applicable to this entity type");
  if (value == "null") {
    boundary->clear();
    return entity;
  }
  if (const auto* error = std::get_if<PropertyEditError>(&outline)) return *error;
  *boundary = std::get<std::vector<Point3D>>(outline);
  return entity;
}

}  // namespace

// Any number of leading '#' characters are stripped, and exactly six hex digits of either case
// must remain, read as red, green and blue pairs. For example, "#ff8000" gives 255, 128, 0.
std::optional<Color> parse_hex_color(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint8_t c[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color::rgb(c[0], c[1], c[2]);
}

std::variant<EntityRecord, PropertyEditError> edit_entity_property(const Document& doc, const EntityRecord& original,
                                                                   const PropertyEdit& edit) {
  const std::string_view key = edit.key;
  const std::string_view value = edit.value;
  // The edit works on this copy, and p refers into the copy, so a failed edit leaves nothing
  // changed.
  EntityRecord entity = original;
  EntityProperties& p = props(entity);

  if (key == "layer") {
    const Layer* layer = doc.layers().find(std::string(value));
    if (!layer) return fail("layer not found");
    p.layer = layer->id;
    return entity;
  }
  if (key == "color") {
    const auto color = parse_hex_color(value);
    if (!color) return fail("bad color");
    p.color = *color;
    return entity;
  }
  if (key == "visible") {
    // Only "true" or "1" make the entity visible. Any other value, "TRUE" included, hides it
    // without reporting an error.
    p.visible = value == "true" || value == "1";
    return entity;
  }
  if (key == "linetype") {
    const std::string lower = to_lower_ascii(value);
    if (lower == "bylayer") p.linetype = Linetype::ByLayer;
    else if (lower == "continuous") p.linetype = Linetype::Continuous;
    else if (lower == "dashed") p.linetype = Linetype::Dashed;
    else if (lower == "dotted") p.linetype = Linetype::Dotted;
    else return fail("unknown linetype");
    return entity;
  }
  if (key == "lineweight") {
    // "bylayer" is matched case-insensitively. Any other value must parse as a number that is not
    // negative.
    if (to_lower_ascii(value) == "bylayer") {
      p.lineweight = Lineweight::by_layer();
      return entity;
    }
    const auto mm = parse_real(value);
    if (!mm || *mm < 0) return fail("bad lineweight");
    p.lineweight = Lineweight::value(*mm);
    return entity;
  }
  if (key == "x1" || key == "y1" || key == "x2" || key == "y2" || key == "cx" || key == "cy" || key == "r")
    return edit_geometry(std::move(entity), key, value);
  if (key == "clip_boundary") return edit_clip_boundary(std::move(entity), value, edit.clip_outline);
  return fail("unknown key");
}

}  // namespace cad
