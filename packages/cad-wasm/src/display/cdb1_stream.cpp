#include "cad/engine/display/cdb1_stream.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "cad/core/number_text.h"
#include "cad/engine/display/display_lists.h"

namespace cad::display {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// Length of the valid UTF-8 sequence starting at text[i], or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;        // no overlong forms
    else if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    else if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

double number_of(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  return 0.0;
}

double number_at(const Json& object, const char* key) {
  if (!object.is_object()) return 0.0;
  auto it = object.find(key);
  return it == object.end() ? 0.0 : number_of(*it);
}

const Json& list_at(const Json& record, const char* key) {
  static const Json kEmpty = Json::array();
  auto it = record.find(key);
  return it != record.end() && it->is_array() ? *it : kEmpty;
}

void push_points(std::vector<double>& numbers, const Json& points) {
  numbers.push_back(static_cast<double>(points.size()));
  for (const Json& p : points) {
    numbers.push_back(number_at(p, "x"));
    numbers.push_back(number_at(p, "y"));
  }
}

void push_kind_numbers(int kind, const Json& record, std::vector<double>& numbers) {
  static const char* const kFixed[11][8] = {
      {},
      {"x1", "y1", "x2", "y2"},
      {"cx", "cy", "r"},
      {"cx", "cy", "r", "startAngle", "endAngle"},
      {},
      {"cx", "cy", "mx", "my", "ratio", "startParam", "endParam"},
      {},
      {"x", "y"},
      {"ox", "oy", "dx", "dy"},
      {"ox", "oy", "dx", "dy"},
      {"x", "y", "height", "rotation", "widthFactor", "alignmentH", "alignmentV", "referenceWidth"},
  };
  if (kind == 4) {
    numbers.push_back(number_at(record, "closed"));
    const Json& vertices = list_at(record, "vertices");
    numbers.push_back(static_cast<double>(vertices.size()));
    for (const Json& v : vertices) {
      numbers.push_back(number_at(v, "x"));
      numbers.push_back(number_at(v, "y"));
      numbers.push_back(number_at(v, "bulge"));
    }
    return;
  }
  if (kind == 6) {
    numbers.push_back(number_at(record, "degree"));
    push_points(numbers, list_at(record, "controlPoints"));
    push_points(numbers, list_at(record, "fitPoints"));
    return;
  }
  for (const char* key : kFixed[kind]) {
    if (!key) break;
    numbers.push_back(number_at(record, key));
  }
}

// A record id made only of decimal digits travels as a number. Only values a
// binary64 holds exactly qualify: a larger one would come back as another id.
std::optional<double> numeric_id(const Json& record) {
  auto it = record.find("id");
  if (it == record.end() || !it->is_string()) return std::nullopt;
  std::string_view text = it->get_ref<const std::string&>();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value > (std::uint64_t{1} << 53)) return std::nullopt;
  return static_cast<double>(value);
}

bool is_meta_key(const std::string& key) {
  static const char* const kMeta[] = {"id",         "type",    "layer",     "color",    "handle",       "linetype",
                                      "lineweight", "visible", "insert_id", "geometry", "clip_boundary"};
  for (const char* meta : kMeta)
    if (key == meta) return true;
  return false;
}

Json g_object(int kind, const Json& record) {
  Json g = Json::object();
  if (kind == 0) {
    for (auto it = record.begin(); it != record.end(); ++it)
      if (!is_meta_key(it.key())) g[it.key()] = it.value();
  } else if (kind == 10) {
    for (const char* key : {"text", "styleName", "mirrorX", "isAttrib", "tag", "fontFile"})
      if (auto it = record.find(key); it != record.end()) g[key] = *it;
  }
  if (auto it = record.find("clip_boundary"); it != record.end()) g["clip_boundary"] = *it;
  return g;
}

void put_u32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

int cdb1_kind_code(std::string_view type) {
  static constexpr std::pair<std::string_view, int> kCodes[] = {
      {"Line", 1}, {"Circle", 2}, {"Arc", 3}, {"Polyline", 4}, {"Ellipse", 5},
      {"Spline", 6}, {"Point", 7}, {"XLine", 8}, {"Ray", 9}, {"Text", 10}};
  for (const auto& [name, code] : kCodes)
    if (name == type) return code;
  return 0;
}

namespace {

template <class Out>
void append_json_string_to(Out& out, std::string_view text) {
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8_sequence_length(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out += text.substr(i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHexDigits[c >> 4]);
          out.push_back(kHexDigits[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) { append_json_string_to(out, text); }
void append_json_string(Cdb1Text& out, std::string_view text) { append_json_string_to(out, text); }

Cdb1Stream::Cdb1Stream(std::size_t expected_records) {
  // An entry's text is mostly its id, colour and meta keys: a little over 200
  // bytes; the header and numbers join the text's buffer at the end.
  numbers_.reserve(expected_records * 6);
  text_.bytes().reserve(16 + expected_records * (256 + 6 * 8) + 2);
  text_.push_back('[');
}

Cdb1Text& Cdb1Stream::begin_entry() {
  if (entries_ > 0) text_.push_back(',');
  ++entries_;
  return text_;
}

void Cdb1Stream::add_record(const Json& record) {
  if (!record.is_object()) return;
  auto type = record.find("type");
  const int kind = type != record.end() && type->is_string() ? cdb1_kind_code(type->get_ref<const std::string&>()) : 0;
  const std::size_t first = numbers_.size();
  const auto id_number = numeric_id(record);
  if (id_number) numbers_.push_back(*id_number);
  const std::size_t geometry_start = numbers_.size();
  push_kind_numbers(kind, record, numbers_);
  const std::size_t count = numbers_.size() - geometry_start;

  Cdb1Text& out = begin_entry();
  out += "{\"m\":{";
  bool first_key = true;
  auto key = [&](std::string_view name) {
    if (!first_key) out.push_back(',');
    first_key = false;
    out.push_back('"');
    out += name;
    out += "\":";
  };
  for (const char* name : {"type", "layer", "color", "handle", "linetype", "lineweight", "visible", "insert_id"}) {
    if (auto it = record.find(name); it != record.end()) {
      key(name);
      out += json_text(*it);
    }
  }
  if (!id_number) {
    if (auto it = record.find("id"); it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
      key("id");
      out += json_text(*it);
    }
  }
  out += "},\"g\":";
  out += json_text(g_object(kind, record));
  out += ",\"k\":" + std::to_string(kind);
  out += ",\"o\":" + std::to_string(first);
  out += ",\"n\":" + std::to_string(count);
  out += id_number ? ",\"u\":true}" : ",\"u\":false}";
}

std::vector<std::uint8_t> Cdb1Stream::finish() {
  text_.push_back(']');
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t number_bytes = std::uint64_t{8} * numbers_.size();
  const std::size_t text_bytes = text_.size();
  if (number_bytes > kMax || text_bytes > kMax) return {};

  std::vector<std::uint8_t> out = std::move(text_.bytes());
  out.insert(out.begin(), static_cast<std::size_t>(16 + number_bytes), std::uint8_t{0});
  put_u32(out.data(), kCdb1Magic);
  put_u32(out.data() + 4, entries_);
  put_u32(out.data() + 8, static_cast<std::uint32_t>(number_bytes));
  put_u32(out.data() + 12, static_cast<std::uint32_t>(text_bytes));
  std::uint8_t* at = out.data() + 16;
  if constexpr (std::endian::native == std::endian::little) {
    if (!numbers_.empty()) std::memcpy(at, numbers_.data(), number_bytes);
  } else {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
      std::uint64_t bits;
      std::memcpy(&bits, &numbers_[i], sizeof bits);
      for (int b = 0; b < 8; ++b) at[8 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
  }
  return out;
}

}  // namespace cad::display
