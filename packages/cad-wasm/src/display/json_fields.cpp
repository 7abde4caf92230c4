/*
 * Writes the fields a JsonFields collects as JSON text. Each entry carries a type tag and either
 * inline numbers or a pointer to the value it stands for. write_value switches on the tag and
 * casts the pointer back to the type the matching JsonFields adder stored, so every pointed-to
 * value must outlive the write. sort orders entries by key, write_json_fields writes them in the
 * order they stand, and write_json_fields_merged interleaves two sorted sets into one object.
 */
#include "json_fields.h"

#include <charconv>

#include "cad/engine/json_text.h"

namespace cad::display {
namespace {

// Twenty-four characters hold any 64-bit value together with its sign.
void write_integer(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void write_unsigned(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void write_point(std::string& out, double x, double y) {
  out += "{\"x\":";
  write_json_real(out, x);
  out += ",\"y\":";
  write_json_real(out, y);
  out.push_back('}');
}

void write_points(std::string& out, std::span<const RecordPoint> points) {
  out.push_back('[');
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out.push_back(',');
    write_point(out, points[i].x, points[i].y);
  }
  out.push_back(']');
}

// A list of items, each written by `item`.
template <class List, class Item>
void write_list(std::string& out, const List& list, Item item) {
  out.push_back('[');
  bool first = true;
  for (const auto& value : list) {
    if (!first) out.push_back(',');
    first = false;
    item(value);
  }
  out.push_back(']');
}

void write_value(std::string& out, const JsonFields::Entry& e) {
  using Type = JsonFields::Type;
  switch (e.type) {
    case Type::Real: write_json_real(out, e.x); break;
    case Type::Integer: write_integer(out, e.integer); break;
    // Counts were stored cast to signed and are cast back here, so a count above the signed range
    // still prints as its unsigned value.
    case Type::Count: write_unsigned(out, static_cast<std::uint64_t>(e.integer)); break;
    case Type::Flag: out += e.integer ? "true" : "false"; break;
    case Type::Null: out += "null"; break;
    // A text entry points at the caller's characters, and the view is rebuilt from the stored data
    // and size.
    case Type::Text: write_json_string(out, std::string_view(static_cast<const char*>(e.data), e.size)); break;
    case Type::Point: write_point(out, e.x, e.y); break;
    // Points store both data and size; the list types below store only a pointer to the whole
    // vector.
    case Type::Points: write_points(out, {static_cast<const RecordPoint*>(e.data), e.size}); break;
    case Type::Loops:
      write_list(out, *static_cast<const std::vector<RecordLoop>*>(e.data),
                 [&out](const RecordLoop& loop) { write_points(out, loop); });
      break;
    case Type::Vertices:
      // The keys inside each item are spelt in ascending byte order by hand: bulge, x, y here; x1,
      // x2, y1, y2 for edges; and arrow, dogleg, vertices for leaders.
      write_list(out, *static_cast<const std::vector<BulgeVertex>*>(e.data), [&out](const BulgeVertex& v) {
        out += "{\"bulge\":";
        write_json_real(out, v.bulge);
        out += ",\"x\":";
        write_json_real(out, v.x);
        out += ",\"y\":";
        write_json_real(out, v.y);
        out.push_back('}');
      });
      break;
    case Type::Edges:
      write_list(out, *static_cast<const std::vector<RecordEdge>*>(e.data), [&out](const RecordEdge& edge) {
        out += "{\"x1\":";
        write_json_real(out, edge.x1);
        out += ",\"x2\":";
        write_json_real(out, edge.x2);
        out += ",\"y1\":";
        write_json_real(out, edge.y1);
        out += ",\"y2\":";
        write_json_real(out, edge.y2);
        out.push_back('}');
      });
      break;
    case Type::Texts:
      write_list(out, *static_cast<const std::vector<std::string>*>(e.data),
                 [&out](const std::string& text) { write_json_string(out, text); });
      break;
    case Type::Reals:
      write_list(out, *static_cast<const std::vector<double>*>(e.data),
                 [&out](double value) { write_json_real(out, value); });
      break;
    case Type::Counts:
      write_list(out, *static_cast<const std::vector<std::size_t>*>(e.data),
                 [&out](std::size_t value) { write_unsigned(out, value); });
      break;
    case Type::Leaders:
      write_list(out, *static_cast<const std::vector<LeaderKeys>*>(e.data), [&out](const LeaderKeys& leader) {
        out += "{\"arrow\":";
        write_point(out, leader.arrow.x, leader.arrow.y);
        out += ",\"dogleg\":";
        write_point(out, leader.dogleg.x, leader.dogleg.y);
        out += ",\"vertices\":";
        write_points(out, leader.vertices);
        out.push_back('}');
      });
      break;
    case Type::Clip: {
      const auto& clip = *static_cast<const ClipBoundary*>(e.data);
      out += clip.inverted ? "{\"inverted\":true" : "{\"inverted\":false";
      // Exactly four vertices are written as rectangular; any other count is written as polygonal.
      out += clip.vertices.size() == 4 ? ",\"type\":\"rectangular\"" : ",\"type\":\"polygonal\"";
      out += ",\"vertices\":";
      write_points(out, clip.vertices);
      out.push_back('}');
      break;
    }
    case Type::Id:
      out.push_back('"');
      append_uuid(out, *static_cast<const EntityId*>(e.data));
      out.push_back('"');
      break;
    case Type::AttributeId: {
      // A tag "NAME" gives "attrib-", the reference's id, "-NAME". The whole text goes through
      // write_json_string, so the tag is escaped.
      std::string id = "attrib-";
      append_uuid(id, *static_cast<const EntityId*>(e.data));
      id.push_back('-');
      id += *e.tag;
      write_json_string(out, id);
      break;
    }
    case Type::Color:
      out.push_back('"');
      // The colour was packed as r << 16 | g << 8 | b. Each cast to uint8 takes back the low byte
      // of the shifted value.
      append_color_hex(out, Rgb{static_cast<std::uint8_t>(e.integer >> 16), static_cast<std::uint8_t>(e.integer >> 8),
                                static_cast<std::uint8_t>(e.integer)});
      out.push_back('"');
      break;
    // A nested object is written in its stored order and is not sorted here.
    case Type::Object: write_json_fields(out, *static_cast<const JsonFields*>(e.data)); break;
  }
}

}  // namespace

void write_json_value(std::string& out, const JsonFields::Entry& e) { write_value(out, e); }

namespace {

void write_entry(std::string& out, const JsonFields::Entry& e) {
  // Keys are plain ASCII names: they need no escaping.
  out.push_back('"');
  out += e.key;
  out += "\":";
  write_value(out, e);
}

}  // namespace

// An entry moves left only past strictly greater keys, so entries with the same key keep their
// insertion order, and all of them are written.
void JsonFields::sort() {
  // A record has a few dozen keys at most: insertion sort beats the general one.
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    Entry moving = entries_[i];
    std::size_t j = i;
    for (; j > 0 && moving.key < entries_[j - 1].key; --j) entries_[j] = entries_[j - 1];
    entries_[j] = moving;
  }
}

void write_json_fields(std::string& out, const JsonFields& fields) {
  out.push_back('{');
  bool first = true;
  for (const JsonFields::Entry& e : fields.entries()) {
    if (!first) out.push_back(',');
    first = false;
    write_entry(out, e);
  }
  out.push_back('}');
}

// Both inputs must already be in ascending key order. The smaller key goes first, and on equal
// keys b's entry is written before a's. Duplicate keys are all written.
void write_json_fields_merged(std::string& out, const JsonFields& a, const JsonFields& b) {
  const auto x = a.entries(), y = b.entries();
  std::size_t i = 0, j = 0;
  out.push_back('{');
  while (i < x.size() || j < y.size()) {
    // The comma goes before every entry except the first.
    if (i + j > 0) out.push_back(',');
    if (j == y.size() || (i < x.size() && x[i].key < y[j].key)) write_entry(out, x[i++]);
    else write_entry(out, y[j++]);
  }
  out.push_back('}');
}

}  // namespace cad::display
