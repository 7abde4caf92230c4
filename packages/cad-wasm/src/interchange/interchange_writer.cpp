// Writes entities in the interchange form, walking the field tables. The
// text is streamed into one buffer (a drawing of 100,000 entities is tens of
// megabytes), spelled exactly as the engine's ordered JSON would spell it.
// Each key, name and tag goes in as one piece with its quotes and
// punctuation: most of the text is such small pieces.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cad/engine/interchange.h"
#include "field_tables.h"

namespace cad::interchange {
namespace {

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void value(double v) { write_json_real(out_, v); }
  void value(bool v) {
    if (v) out_.append("true", 4);
    else out_.append("false", 5);
  }
  void value(std::int32_t v) { integer(v); }
  void value(std::uint8_t v) { integer(v); }
  void value(std::uint32_t v) { integer(v); }
  void value(std::uint64_t v) { integer(v); }
  void value(const std::string& v) { write_json_string(out_, v); }
  void value(const Uuid& id) { quoted({}, id.to_string(), {}); }

  void value(const Color& c) {
    switch (c.kind) {
      case Color::Kind::ByLayer: name("ByLayer"); return;
      case Color::Kind::ByBlock: name("ByBlock"); return;
      case Color::Kind::Rgb:
        out_ += R"({"Rgb":{"r":)";
        value(c.r);
        out_ += R"(,"g":)";
        value(c.g);
        out_ += R"(,"b":)";
        value(c.b);
        out_ += "}}";
        return;
      case Color::Kind::Aci: tagged("Aci", c.aci_index()); return;
    }
  }
  void value(const Lineweight& w) {
    if (const auto mm = w.millimetres()) tagged("Value", *mm);
    else name("ByLayer");
  }
  void value(const Space& s) {
    if (s.paper_layout()) tagged("Paper", *s.paper_layout());
    else name("Model");
  }
  void value(const XDataValue& v) {
    std::visit([&](const auto& x) { tagged(kXDataValueNames[v.index()], x); }, v);
  }
  void value(const DimensionType& t) {
    std::visit([&](const auto& x) { tagged(kDimensionTypeNames[t.index()], x); }, t);
  }
  void value(const ClipShape& s) {
    std::visit([&](const auto& x) { tagged(kClipShapeNames[s.index()], x); }, s);
  }
  void value(const MLeaderContent& c) {
    if (const auto* text = std::get_if<MLeaderMText>(&c))
      tagged("MText", text->text ? *text->text : TextEntity{});
    else if (const auto* block = std::get_if<MLeaderBlockContent>(&c))
      tagged("Block", block->block ? *block->block : MLeaderContentBlock{});
    else
      name("None");
  }
  void value(const std::pair<std::uint32_t, std::uint32_t>& cell) {
    out_.push_back('[');
    value(cell.first);
    out_.push_back(',');
    value(cell.second);
    out_.push_back(']');
  }

  template <NamedEnum E>
  void value(E e) {
    for (const auto& [text, v] : EnumNames<E>::names)
      if (v == e) return name(text);
    name(EnumNames<E>::names.front().first);
  }
  template <class T>
  void value(const std::vector<T>& list) {
    out_.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_.push_back(',');
      value(list[i]);
    }
    out_.push_back(']');
  }
  template <class T>
  void value(const std::map<std::string, T>& map) {
    out_.push_back('{');
    bool first = true;
    for (const auto& [key, item] : map) {
      if (!first) out_.push_back(',');
      first = false;
      write_json_string(out_, key);
      out_.push_back(':');
      value(item);
    }
    out_.push_back('}');
  }
  template <class T>
  void value(const std::optional<T>& v) {
    if (v) value(*v);
    else out_ += "null";
  }
  template <class T>
  void value(const HeapOptional<T>& v) {
    if (v) value(*v);
    else out_ += "null";
  }
  template <FieldRecord T>
  void value(const T& record) {
    static_assert(std::tuple_size_v<decltype(Fields<T>::list)> > 0);
    bool first = true;
    const auto write = [&](const auto& field) {
      if (field.presence == Presence::WrittenWhenSet) {
        static const T defaults{};
        if (field_value(record, field) == field_value(defaults, field)) return;
      }
      quoted(first ? "{" : ",", field.name, ":");
      first = false;
      value(field_value(record, field));
    };
    std::apply([&](const auto&... field) { (write(field), ...); }, Fields<T>::list);
    if (first) out_.push_back('{');
    out_.push_back('}');
  }

  // {"Name":value}
  template <class T>
  void tagged(std::string_view tag, const T& payload) {
    quoted("{", tag, ":");
    value(payload);
    out_.push_back('}');
  }

  void entity(const EntityRecord& e) {
    visit_entity([&](const auto& kind) { tagged(kKindNames[static_cast<std::size_t>(kind_of(e))], kind); }, e);
  }

 private:
  // Names and field names are plain ASCII: no escaping needed.
  void name(std::string_view text) { quoted({}, text, {}); }

  // before "text" after, appended at once; `before` and `after` are a
  // character or two of punctuation.
  void quoted(std::string_view before, std::string_view text, std::string_view after) {
    char piece[64];
    const std::size_t size = before.size() + text.size() + after.size() + 2;
    if (size > sizeof piece) {
      out_ += before;
      out_.push_back('"');
      out_ += text;
      out_.push_back('"');
      out_ += after;
      return;
    }
    char* at = piece;
    for (char c : before) *at++ = c;
    *at++ = '"';
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
    for (char c : after) *at++ = c;
    out_.append(piece, size);
  }
  template <class Int>
  void integer(Int v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out_.append(buffer, end);
  }

  std::string& out_;
};

}  // namespace

OrderedJson entity_json(const EntityRecord& entity) {
  std::string text;
  Writer(text).entity(entity);
  return OrderedJson::parse(text);
}

std::string write_entities(std::span<const EntityRecord* const> entities) {
  std::string out;
  out.reserve(entities.size() * 512);
  out.push_back('[');
  Writer writer(out);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (i > 0) out.push_back(',');
    writer.entity(*entities[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace cad::interchange
