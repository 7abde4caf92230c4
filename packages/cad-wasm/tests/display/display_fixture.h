// A small drawing builder for the display tests: entities with fixed ids on
// named layers, block definitions, and a decoder that reads CDB1 streams the
// way the page does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/display/display_context.h"

namespace cad::display::testing {

// "00000000-0000-4000-8000-0000000000nn": ids whose order and text are known.
inline EntityId fixed_id(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return *Uuid::parse(text);
}

class DisplayDrawing {
 public:
  Drawing drawing;

  Document& doc() { return drawing.doc(); }

  const LayerId& add_layer(const std::string& name, Color color = Color::aci(7), int lineweight = -3) {
    Layer layer;
    layer.id = Uuid::random_v4();
    layer.name = name;
    layer.color = color;
    layer.lineweight = lineweight;
    doc().change_layers().put(layer);
    return doc().layers().find(name)->id;
  }
  Layer& layer(const std::string& name) { return *doc().change_layers().find(name); }

  // Adds the entity with id fixed_id(n) on the named layer ("0" unless told).
  template <class E>
  EntityId add(E entity, int n, const std::string& layer_name = "0") {
    entity.props.id = fixed_id(n);
    const Layer* layer = doc().layers().find(layer_name);
    entity.props.layer = layer ? layer->id : Uuid::random_v4();
    return doc().add_entity(EntityRecord{std::move(entity)});
  }

  // A block definition whose members are the given entities.
  void define(const std::string& name, const std::vector<EntityId>& members, Point3D base = {}) {
    BlockDefinition block = BlockDefinition::named(name);
    block.base_point = base;
    block.members = members;
    doc().change_block_definitions().put(block);
    for (const EntityId& id : members) doc().set_block_member(id, true);
  }
};

// The page's CDB1 reading: header checks, then each entry's meta, `g` and
// numbers merged into one record over the defaults the reader supplies.
struct DecodedList {
  std::uint32_t magic = 0, count = 0, number_bytes = 0, json_bytes = 0;
  std::vector<double> numbers;
  Json entries;
  std::vector<Json> records;
};

inline std::uint32_t read_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline Json decoded_points(const std::vector<double>& n, std::size_t& at) {
  Json list = Json::array();
  const auto count = static_cast<std::size_t>(n.at(at++));
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back(Json{{"x", n.at(at)}, {"y", n.at(at + 1)}});
    at += 2;
  }
  return list;
}

inline DecodedList decode_cdb1(const std::vector<std::uint8_t>& bytes) {
  DecodedList out;
  if (bytes.size() < 16) {
    ADD_FAILURE() << "stream shorter than its header";
    return out;
  }
  out.magic = read_u32(bytes, 0);
  out.count = read_u32(bytes, 4);
  out.number_bytes = read_u32(bytes, 8);
  out.json_bytes = read_u32(bytes, 12);
  EXPECT_EQ(bytes.size(), 16u + out.number_bytes + out.json_bytes) << "stream length disagrees with its header";
  EXPECT_EQ(out.number_bytes % 8, 0u);
  out.numbers.resize(out.number_bytes / 8);
  std::memcpy(out.numbers.data(), bytes.data() + 16, out.number_bytes);
  const std::string text(bytes.begin() + 16 + out.number_bytes, bytes.end());
  out.entries = Json::parse(text);
  EXPECT_EQ(out.entries.size(), out.count) << "entry count disagrees with the header";

  static const std::map<int, std::vector<const char*>> kFixed = {
      {1, {"x1", "y1", "x2", "y2"}}, {2, {"cx", "cy", "r"}}, {3, {"cx", "cy", "r", "startAngle", "endAngle"}},
      {5, {"cx", "cy", "mx", "my", "ratio", "startParam", "endParam"}}, {7, {"x", "y"}},
      {8, {"ox", "oy", "dx", "dy"}}, {9, {"ox", "oy", "dx", "dy"}},
      {10, {"x", "y", "height", "rotation", "widthFactor", "alignmentH", "alignmentV", "referenceWidth"}}};
  static const char* const kTypes[] = {"", "Line", "Circle", "Arc", "Polyline", "Ellipse",
                                      "Spline", "Point", "XLine", "Ray", "Text"};
  std::size_t next = 0;  // where the numbers after the last entry read begin
  for (const Json& entry : out.entries) {
    Json record = Json::object();
    const int kind = entry.at("k").get<int>();
    // What an entry leaves out, the reader supplies: the type its kind code
    // names, and for a top-level entity the common keys at their defaults.
    if (kind >= 1 && kind <= 10) record["type"] = kTypes[kind];
    const Json& meta = entry.at("m");
    if (!meta.contains("insert_id")) {
      record["linetype"] = "continuous";
      record["lineweight"] = nullptr;
      record["visible"] = true;
    }
    std::size_t at = entry.contains("o") ? entry.at("o").get<std::size_t>() : next;
    if (entry.value("u", false)) record["id"] = std::to_string(static_cast<std::uint64_t>(out.numbers.at(at++)));
    for (const auto& [key, value] : meta.items()) record[key] = value;
    if (entry.contains("g"))
      for (const auto& [key, value] : entry.at("g").items()) record[key] = value;
    if (kind == 4) {
      record["closed"] = out.numbers.at(at++) != 0;
      const auto count = static_cast<std::size_t>(out.numbers.at(at++));
      Json vertices = Json::array();
      for (std::size_t i = 0; i < count; ++i, at += 3)
        vertices.push_back(Json{{"x", out.numbers.at(at)}, {"y", out.numbers.at(at + 1)}, {"bulge", out.numbers.at(at + 2)}});
      record["vertices"] = vertices;
    } else if (kind == 6) {
      record["degree"] = out.numbers.at(at++);
      record["controlPoints"] = decoded_points(out.numbers, at);
      record["fitPoints"] = decoded_points(out.numbers, at);
    } else if (auto it = kFixed.find(kind); it != kFixed.end()) {
      for (const char* key : it->second) record[key] = out.numbers.at(at++);
    }
    next = at;
    out.records.push_back(std::move(record));
  }
  return out;
}

// A record of the JSON list as the CDB1 reader gives it back: the binary
// road leaves out `geometry`, and for the kinds carried in numbers
// `linetype_scale` too; a Text without a reference width reads back 0.
inline Json as_cdb1_reads(Json record) {
  static const std::set<std::string> kInNumbers = {"Line",  "Circle", "Arc",   "Polyline", "Ellipse",
                                                  "Spline", "Point", "XLine", "Ray",      "Text"};
  const std::string type = record.value("type", "");
  record.erase("geometry");
  if (kInNumbers.count(type) != 0) {
    record.erase("linetype_scale");
    if (type == "Text" && !record.contains("referenceWidth")) record["referenceWidth"] = 0.0;
  }
  return record;
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

}  // namespace cad::display::testing
