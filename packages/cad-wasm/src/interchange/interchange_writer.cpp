// Writes entities in the interchange form, walking the field tables.
#include <cstdint>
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

OrderedJson tagged(std::string_view name, OrderedJson payload) {
  OrderedJson o = OrderedJson::object();
  o[std::string(name)] = std::move(payload);
  return o;
}

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

struct Writer {
  // Reals keep their type (json_text writes 1.0 and null); integers their sign.
  static OrderedJson value(double v) { return OrderedJson(v); }
  static OrderedJson value(bool v) { return OrderedJson(v); }
  static OrderedJson value(std::int32_t v) { return OrderedJson(static_cast<std::int64_t>(v)); }
  static OrderedJson value(std::uint8_t v) { return OrderedJson(static_cast<std::uint64_t>(v)); }
  static OrderedJson value(std::uint32_t v) { return OrderedJson(static_cast<std::uint64_t>(v)); }
  static OrderedJson value(std::uint64_t v) { return OrderedJson(v); }
  static OrderedJson value(const std::string& v) { return OrderedJson(v); }
  static OrderedJson value(const Uuid& id) { return OrderedJson(id.to_string()); }

  static OrderedJson value(const Color& c) {
    switch (c.kind) {
      case Color::Kind::ByLayer: return "ByLayer";
      case Color::Kind::ByBlock: return "ByBlock";
      case Color::Kind::Rgb: {
        OrderedJson rgb = OrderedJson::object();
        rgb["r"] = value(c.r);
        rgb["g"] = value(c.g);
        rgb["b"] = value(c.b);
        return tagged("Rgb", std::move(rgb));
      }
      case Color::Kind::Aci: return tagged("Aci", value(c.aci_index()));
    }
    return "ByLayer";
  }
  static OrderedJson value(const Lineweight& w) {
    return w.millimetres ? tagged("Value", value(*w.millimetres)) : OrderedJson("ByLayer");
  }
  static OrderedJson value(const Space& s) {
    return s.paper_layout ? tagged("Paper", value(*s.paper_layout)) : OrderedJson("Model");
  }
  static OrderedJson value(const XDataValue& v) {
    return tagged(kXDataValueNames[v.index()], std::visit([](const auto& x) { return value(x); }, v));
  }
  static OrderedJson value(const DimensionType& t) {
    return tagged(kDimensionTypeNames[t.index()], std::visit([](const auto& x) { return value(x); }, t));
  }
  static OrderedJson value(const ClipShape& s) {
    return tagged(kClipShapeNames[s.index()], std::visit([](const auto& x) { return value(x); }, s));
  }
  static OrderedJson value(const MLeaderContent& c) {
    if (const auto* text = std::get_if<MLeaderMText>(&c))
      return tagged("MText", value(text->text ? *text->text : TextEntity{}));
    if (const auto* block = std::get_if<MLeaderBlockContent>(&c))
      return tagged("Block", value(block->block ? *block->block : MLeaderContentBlock{}));
    return "None";
  }
  static OrderedJson value(const std::pair<std::uint32_t, std::uint32_t>& cell) {
    return OrderedJson::array({value(cell.first), value(cell.second)});
  }

  template <NamedEnum E>
  static OrderedJson value(E e) {
    for (const auto& [name, v] : EnumNames<E>::names)
      if (v == e) return OrderedJson(name);
    return OrderedJson(EnumNames<E>::names.front().first);
  }
  template <class T>
  static OrderedJson value(const std::vector<T>& list) {
    OrderedJson a = OrderedJson::array();
    for (const T& item : list) a.push_back(value(item));
    return a;
  }
  template <class T>
  static OrderedJson value(const std::map<std::string, T>& map) {
    OrderedJson o = OrderedJson::object();
    for (const auto& [key, item] : map) o[key] = value(item);
    return o;
  }
  template <class T>
  static OrderedJson value(const std::optional<T>& v) {
    return v ? value(*v) : OrderedJson(nullptr);
  }
  template <class T>
  static OrderedJson value(const HeapOptional<T>& v) {
    return v ? value(*v) : OrderedJson(nullptr);
  }
  template <FieldRecord T>
  static OrderedJson value(const T& record) {
    OrderedJson o = OrderedJson::object();
    std::apply([&](const auto&... field) { (o.push_back(OrderedJson::object_t::value_type(std::string(field.name), value(record.*(field.member)))), ...); },
               Fields<T>::list);
    return o;
  }
};

}  // namespace

OrderedJson entity_json(const EntityRecord& entity) {
  return tagged(kKindNames[static_cast<std::size_t>(kind_of(entity))],
                visit_entity([](const auto& e) { return Writer::value(e); }, entity));
}

std::string write_entities(std::span<const EntityRecord* const> entities) {
  OrderedJson list = OrderedJson::array();
  for (const EntityRecord* entity : entities) list.push_back(entity_json(*entity));
  return json_text(list);
}

}  // namespace cad::interchange
