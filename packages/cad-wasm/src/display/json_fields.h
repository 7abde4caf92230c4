// Record keys written as a JSON object whose keys come out in ascending byte
// order, as every engine answer's do: a field sink (record_fields.h) that
// collects the keys of a record, sorts them and writes them, with the
// spellings of json_text (reals shortest with ".0" on whole numbers).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/engine/display/display_record.h"

namespace cad::display {

class JsonFields {
 public:
  enum class Type : std::uint8_t {
    Real, Integer, Count, Flag, Null, Text, Point, Points, Loops, Vertices, Edges, Texts, Reals, Counts, Leaders,
    Clip, Id, AttributeId, Color, Object
  };
  struct Entry {
    std::string_view key;
    Type type;
    double x = 0.0, y = 0.0;
    std::int64_t integer = 0;
    const void* data = nullptr;
    std::size_t size = 0;
    const std::string* tag = nullptr;
  };

  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::span<const Entry> entries() const { return entries_; }
  void sort();

  // The field sink.
  void real(std::string_view key, double value) { add(key, Type::Real).x = value; }
  void integer(std::string_view key, std::int64_t value) { add(key, Type::Integer).integer = value; }
  void count(std::string_view key, std::uint64_t value) {
    add(key, Type::Count).integer = static_cast<std::int64_t>(value);
  }
  void flag(std::string_view key, bool value) { add(key, Type::Flag).integer = value; }
  void real_if(bool carried, std::string_view key, double value) {
    if (carried) real(key, value);
  }
  void text(std::string_view key, std::string_view value) { with(add(key, Type::Text), value.data(), value.size()); }
  void point(std::string_view key, RecordPoint p) {
    Entry& e = add(key, Type::Point);
    e.x = p.x;
    e.y = p.y;
  }
  void points(std::string_view key, std::span<const RecordPoint> list) {
    with(add(key, Type::Points), list.data(), list.size());
  }
  void loops(std::string_view key, const std::vector<RecordLoop>& list) { with(add(key, Type::Loops), &list, 0); }
  void vertices(std::string_view key, const std::vector<BulgeVertex>& list) {
    with(add(key, Type::Vertices), &list, 0);
  }
  void edges(std::string_view key, const std::vector<RecordEdge>& list) { with(add(key, Type::Edges), &list, 0); }
  void texts(std::string_view key, const std::vector<std::string>& list) { with(add(key, Type::Texts), &list, 0); }
  void reals(std::string_view key, const std::vector<double>& list) { with(add(key, Type::Reals), &list, 0); }
  void counts(std::string_view key, const std::vector<std::size_t>& list) {
    with(add(key, Type::Counts), &list, 0);
  }
  void leaders(std::string_view key, const std::vector<LeaderKeys>& list) {
    with(add(key, Type::Leaders), &list, 0);
  }
  void clip(std::string_view key, const ClipBoundary& clip) { with(add(key, Type::Clip), &clip, 0); }
  void rest() {}

  // The keys a record has beside its kind's.
  void null(std::string_view key) { add(key, Type::Null); }
  void id(std::string_view key, const EntityId& id) { with(add(key, Type::Id), &id, 0); }
  // "attrib-" + the reference's id + "-" + the tag.
  void attribute_id(std::string_view key, const EntityId& reference, const std::string& tag) {
    with(add(key, Type::AttributeId), &reference, 0).tag = &tag;
  }
  void color(std::string_view key, Rgb rgb) {
    add(key, Type::Color).integer = std::int64_t{rgb.r} << 16 | std::int64_t{rgb.g} << 8 | rgb.b;
  }
  // A nested object of fields, written as they stand (sort them first).
  void object(std::string_view key, const JsonFields& fields) { with(add(key, Type::Object), &fields, 0); }

 private:
  Entry& add(std::string_view key, Type type) {
    entries_.push_back(Entry{key, type});
    return entries_.back();
  }
  static Entry& with(Entry& e, const void* data, std::size_t size) {
    e.data = data;
    e.size = size;
    return e;
  }

  std::vector<Entry> entries_;
};

// One field's value as JSON text.
void write_json_value(std::string& out, const JsonFields::Entry& e);
// `fields` as a JSON object, in the order they stand.
void write_json_fields(std::string& out, const JsonFields& fields);
// Two sets of fields, each in ascending key order, as one object.
void write_json_fields_merged(std::string& out, const JsonFields& a, const JsonFields& b);

// The lower-case hyphenated text of an id, without quotes. Written into a
// buffer and appended once: a list of a million records appends ids and
// colours for each, and growing the text a character at a time cost a fifth
// of writing the list.
template <class Out>
void append_uuid(Out& out, const EntityId& id) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto& bytes = id.bytes();
  char text[36];
  std::size_t at = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
    text[at++] = kHex[bytes[i] >> 4];
    text[at++] = kHex[bytes[i] & 0x0F];
  }
  out.insert(out.end(), text, text + at);
}

// "#rrggbb", without quotes.
template <class Out>
void append_color_hex(Out& out, Rgb rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char text[7] = {'#', kHex[rgb.r >> 4], kHex[rgb.r & 0x0F], kHex[rgb.g >> 4], kHex[rgb.g & 0x0F], kHex[rgb.b >> 4], kHex[rgb.b & 0x0F]};
  out.insert(out.end(), text, text + 7);
}

}  // namespace cad::display
