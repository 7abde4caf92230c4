#include "cad/engine/display/cdb1_stream.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "cad/engine/json_text.h"
#include "cad/core/number_text.h"
#include "cad/engine/display/display_lists.h"
#include "json_fields.h"
#include "record_fields.h"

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


// Where a record's keys go in its entry: the kind's numbers into the number
// section, every other key into the `g` object.
class Cdb1Fields {
 public:
  // `as_stored`: a real the record leaves out still travels as it is stored
  // (the fast writer's entries), instead of as 0.
  Cdb1Fields(std::vector<double>& numbers, JsonFields& extra, bool carries_numbers, bool as_stored)
      : n_(numbers), extra_(extra), numbers_(carries_numbers), as_stored_(as_stored) {}

  void real(std::string_view key, double value) {
    if (numbers_) n_.push_back(value);
    else extra_.real(key, value);
  }
  void integer(std::string_view key, std::int64_t value) {
    if (numbers_) n_.push_back(static_cast<double>(value));
    else extra_.integer(key, value);
  }
  void count(std::string_view key, std::uint64_t value) {
    if (numbers_) n_.push_back(static_cast<double>(value));
    else extra_.count(key, value);
  }
  void flag(std::string_view key, bool value) {
    if (numbers_) n_.push_back(value ? 1.0 : 0.0);
    else extra_.flag(key, value);
  }
  void real_if(bool carried, std::string_view key, double value) {
    if (numbers_) n_.push_back(carried || as_stored_ ? value : 0.0);
    else extra_.real_if(carried, key, value);
  }
  void points(std::string_view key, std::span<const RecordPoint> list) {
    if (!numbers_) return extra_.points(key, list);
    n_.push_back(static_cast<double>(list.size()));
    for (const RecordPoint& p : list) n_.insert(n_.end(), {p.x, p.y});
  }
  void vertices(std::string_view key, const std::vector<BulgeVertex>& list) {
    if (!numbers_) return extra_.vertices(key, list);
    n_.push_back(static_cast<double>(list.size()));
    for (const BulgeVertex& v : list) n_.insert(n_.end(), {v.x, v.y, v.bulge});
  }
  void text(std::string_view key, std::string_view value) { extra_.text(key, value); }
  void point(std::string_view key, RecordPoint p) { extra_.point(key, p); }
  void loops(std::string_view key, const std::vector<RecordLoop>& list) { extra_.loops(key, list); }
  void edges(std::string_view key, const std::vector<RecordEdge>& list) { extra_.edges(key, list); }
  void texts(std::string_view key, const std::vector<std::string>& list) { extra_.texts(key, list); }
  void reals(std::string_view key, const std::vector<double>& list) { extra_.reals(key, list); }
  void counts(std::string_view key, const std::vector<std::size_t>& list) { extra_.counts(key, list); }
  void leaders(std::string_view key, const std::vector<LeaderKeys>& list) { extra_.leaders(key, list); }
  void clip(std::string_view key, const ClipBoundary& clip) { extra_.clip(key, clip); }
  void rest() { numbers_ = false; }

 private:
  std::vector<double>& n_;
  JsonFields& extra_;
  bool numbers_;
  bool as_stored_;
};

template <class Out>
void append_unsigned(Out& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out += std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// Plain decimal, never an exponent; a whole number keeps ".0" as the JSON
// writer prints reals.
void append_plain_real(std::string& out, double value) {
  std::string text = format_real_fixed(value);
  if (text.find('.') == std::string::npos) text += ".0";
  out += text;
}

// ,"k":…,"o":…,"n":…,"u":false}
template <class Out>
void append_entry_tail(Out& out, int kind, std::size_t first, std::size_t count) {
  out += ",\"k\":";
  append_unsigned(out, static_cast<std::uint64_t>(kind));
  out += ",\"o\":";
  append_unsigned(out, first);
  out += ",\"n\":";
  append_unsigned(out, count);
  out += ",\"u\":false}";
}

constexpr std::string_view kDefaultLinetype = "continuous";

// A record's dash pattern as the meta key "dashes".
void append_dashes(std::string& out, const std::vector<double>& dashes) {
  out += ",\"dashes\":[";
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    if (i > 0) out.push_back(',');
    write_json_real(out, dashes[i]);
  }
  out.push_back(']');
}

}  // namespace

void put_le(std::uint8_t* out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void append_json_string(std::string& out, std::string_view text) { append_json_string_to(out, text); }

Cdb1Stream::Cdb1Stream(std::size_t expected_records, Cdb1Entry form)
    : extra_(std::make_unique<JsonFields>()), clip_(std::make_unique<JsonFields>()) {
  // A listed entry's text is mostly its id, colour and common keys: a little
  // over 200 bytes; a direct one leaves most of them out: about 100. The
  // header and numbers join the text's buffer at the end. Room made and not
  // used still grows the module's memory: a million direct entries reserved
  // as listed ones took 130 MB more than they needed.
  const std::size_t entry_bytes = form == Cdb1Entry::Direct ? 128 : 256;
  numbers_.reserve(expected_records * 6);
  text_.reserve(16 + expected_records * (entry_bytes + 6 * 8) + 2);
  text_.push_back('[');
}

Cdb1Stream::~Cdb1Stream() = default;

void Cdb1Stream::add_record(const DisplayRecord& record, Cdb1Entry form) {
  const int kind = cdb1_kind_code(record.kind);
  if (entries_ > 0) text_.push_back(',');
  ++entries_;
  // An entry is written into a string of its own and joins the text in one
  // copy: growing the text a byte at a time cost more than writing it.
  entry_.clear();
  if (form == Cdb1Entry::Direct && kind != 0 && record.look && !record.insert_id && !record.clip) write_direct(record, kind);
  else write_listed(record, kind);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry_.data());
  text_.insert(text_.end(), bytes, bytes + entry_.size());
}

void Cdb1Stream::write_listed(const DisplayRecord& record, int kind) {
  const std::size_t first = numbers_.size();
  JsonFields& extra = *extra_;
  extra.clear();
  Cdb1Fields fields(numbers_, extra, kind != 0, false);
  describe_keys(record.keys, fields);
  const std::size_t count = numbers_.size() - first;
  if (kind == 0 && record.look) extra.real("linetype_scale", record.look->linetype_scale);
  extra.sort();
  JsonFields& clip = *clip_;
  clip.clear();
  if (record.clip) clip.clip("clip_boundary", *record.clip);

  std::string& out = entry_;
  out += "{\"m\":{\"type\":";
  write_json_string(out, entity_kind_name(record.kind));
  out += ",\"layer\":";
  write_json_string(out, record.layer);
  out += ",\"color\":\"";
  append_color_hex(out, record.color);
  out += '"';
  if (const EntityLook* look = record.look ? &*record.look : nullptr) {
    out += ",\"handle\":";
    if (look->handle) append_unsigned(out, *look->handle);
    else out += "null";
    out += ",\"linetype\":";
    write_json_string(out, look->linetype);
    if (look->dashes) append_dashes(out, look->dashes->dashes);
    out += ",\"lineweight\":";
    if (look->lineweight) write_json_real(out, *look->lineweight);
    else out += "null";
    out += look->visible ? ",\"visible\":true" : ",\"visible\":false";
  }
  if (record.insert_id) {
    out += ",\"insert_id\":\"";
    append_uuid(out, *record.insert_id);
    out += '"';
  }
  out += ",\"id\":";
  if (const std::string* tag = attribute_tag(record)) {
    std::string id = "attrib-";
    append_uuid(id, record.id);
    id.push_back('-');
    id += *tag;
    write_json_string(out, id);
  } else {
    out += '"';
    append_uuid(out, record.id);
    out += '"';
  }
  out += "},\"g\":";
  write_json_fields_merged(out, extra, clip);
  append_entry_tail(out, kind, first, count);
}

void Cdb1Stream::write_direct(const DisplayRecord& record, int kind) {
  JsonFields& extra = *extra_;
  extra.clear();
  Cdb1Fields fields(numbers_, extra, true, true);
  describe_keys(record.keys, fields);
  const EntityLook& look = *record.look;

  // What the reader supplies is left out: the type (the kind code names
  // it), the common keys at their defaults, and o, n and u (the numbers
  // follow the previous entry's, and no id travels as a number).
  std::string& out = entry_;
  out += "{\"m\":{\"id\":\"";
  append_uuid(out, record.id);
  out += "\",\"layer\":";
  append_json_string_to(out, record.layer);
  out += ",\"color\":\"";
  append_color_hex(out, record.color);
  out += '"';
  if (look.handle) {
    out += ",\"handle\":";
    append_unsigned(out, *look.handle);
  }
  if (look.linetype != kDefaultLinetype) {
    out += ",\"linetype\":";
    append_json_string_to(out, look.linetype);
  }
  if (look.dashes) append_dashes(out, look.dashes->dashes);
  if (look.lineweight) {
    out += ",\"lineweight\":";
    append_plain_real(out, *look.lineweight);
  }
  if (!look.visible) out += ",\"visible\":false";
  out += '}';
  // A spline's drawn curve follows its numbers as a key of its own.
  if (kind == 6) {
    out += ",\"g\":";
    write_json_fields(out, extra);
  }
  // Text has keys beyond its numbers: its texts and flags, in the order
  // they are described.
  if (kind == 10) {
    out += ",\"g\":{";
    bool first_key = true;
    for (const JsonFields::Entry& e : extra.entries()) {
      if (!first_key) out.push_back(',');
      first_key = false;
      out.push_back('"');
      out += e.key;
      out += "\":";
      if (e.type == JsonFields::Type::Text)
        append_json_string_to(out, std::string_view(static_cast<const char*>(e.data), e.size));
      else
        out += e.integer ? "true" : "false";
    }
    out += '}';
  }
  out += ",\"k\":";
  append_unsigned(out, static_cast<std::uint64_t>(kind));
  out += '}';
}

std::vector<std::uint8_t> Cdb1Stream::finish(std::size_t front) {
  text_.push_back(']');
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t number_bytes = std::uint64_t{8} * numbers_.size();
  const std::size_t text_bytes = text_.size();
  if (number_bytes > kMax || text_bytes > kMax) return {};

  std::vector<std::uint8_t> out = std::move(text_);
  out.insert(out.begin(), front + static_cast<std::size_t>(16 + number_bytes), std::uint8_t{0});
  std::uint8_t* header = out.data() + front;
  put_le(header, kCdb1Magic, 4);
  put_le(header + 4, entries_, 4);
  put_le(header + 8, number_bytes, 4);
  put_le(header + 12, text_bytes, 4);
  std::uint8_t* at = header + 16;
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
