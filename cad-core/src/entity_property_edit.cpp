#include "cad/core/entity_property_edit.h"

#include <nlohmann/json.hpp>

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

// Reads the clip boundary of a block reference or underlay from its JSON
// forms: {"vertices":[{x,y,z?}...]}, {minX,minY,maxX,maxY} or [{x,y,z?}...].
std::variant<std::vector<Point3D>, PropertyEditError> parse_clip_boundary(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("invalid clip_boundary JSON: ") + e.what());
  }
  const auto vertex_list = [](const nlohmann::json& list) -> std::variant<std::vector<Point3D>, PropertyEditError> {
    std::vector<Point3D> points;
    for (const auto& v : list) {
      if (!v.is_object() || !v.contains("x") || !v["x"].is_number()) return fail("vertex.x");
      if (!v.contains("y") || !v["y"].is_number()) return fail("vertex.y");
      const double z = v.contains("z") && v["z"].is_number() ? v["z"].get<double>() : 0.0;
      points.push_back({v["x"].get<double>(), v["y"].get<double>(), z});
    }
    return points;
  };
  if (doc.is_array()) return vertex_list(doc);
  if (doc.is_object() && doc.contains("vertices") && doc["vertices"].is_array()) return vertex_list(doc["vertices"]);
  if (doc.is_object()) {
    for (const char* key : {"minX", "minY", "maxX", "maxY"})
      if (!doc.contains(key) || !doc[key].is_number())
        return fail(std::string("invalid clip_boundary JSON: missing number ") + key);
    const double x0 = doc["minX"], y0 = doc["minY"], x1 = doc["maxX"], y1 = doc["maxY"];
    return std::vector<Point3D>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  }
  return fail("invalid clip_boundary JSON: expected an object or an array");
}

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
  if (!(v > 0)) return fail("geometry key not applicable");
  *radius = v;
  return entity;
}

Result edit_clip_boundary(EntityRecord entity, std::string_view value) {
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
  auto parsed = parse_clip_boundary(value);
  if (auto* error = std::get_if<PropertyEditError>(&parsed)) return *error;
  *boundary = std::get<std::vector<Point3D>>(std::move(parsed));
  return entity;
}

}  // namespace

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
                                                                   std::string_view key, std::string_view value) {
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
  if (key == "clip_boundary") return edit_clip_boundary(std::move(entity), value);
  return fail("unknown key");
}

}  // namespace cad
