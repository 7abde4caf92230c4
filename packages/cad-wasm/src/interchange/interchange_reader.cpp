// Reads the interchange form strictly, walking the same field tables the
// writer writes from. A field the table requires must be there; a field it
// lets be absent keeps the record's default, which is the form's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "cad/engine/interchange.h"
#include "field_tables.h"
#include "json_tree.h"

namespace cad::interchange {
namespace {

using Type = JsonNode::Type;
using Index = std::uint32_t;

// Lists names for error messages, each in backticks and separated by commas: {"X", "Y"} gives
// "`X`, `Y`".
template <std::size_t N>
std::string one_of(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    out += "`" + std::string(name) + "`";
  }
  return out;
}

// Projects an EnumNames table onto its texts at compile time, so enumerations go through the same
// tag() and one_of as the other name lists.
template <class E>
constexpr auto enum_texts() {
  std::array<std::string_view, EnumNames<E>::names.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = EnumNames<E>::names[i].first;
  return texts;
}

// Ids already read, by their text. A copy names the same few layers over
// and over; each entity id comes once and only passes through. One slot per
// value of the text's first bytes, which are random digits in a v4 id.
class KnownIds {
 public:
  // A hit needs the slot's text to equal the query exactly. The emptiness check keeps an empty
  // query from matching a slot never filled, whose text is empty too.
  const Uuid* find(std::string_view text) const {
    const Slot& slot = slots_[slot_of(text)];
    return !text.empty() && slot.text == text ? &slot.id : nullptr;
  }
  // `text` must stay where it is while the ids are looked up.
  void remember(std::string_view text, const Uuid& id) { slots_[slot_of(text)] = {text, id}; }

 private:
  struct Slot {
    std::string_view text;
    Uuid id;
  };
  // Copies up to the first eight bytes into a zeroed 64-bit word, multiplies, and keeps the top
  // eight bits, giving 0 to 255. Two texts that share their first eight bytes always share a slot,
  // and the later one evicts the earlier.
  static std::size_t slot_of(std::string_view text) {
    std::uint64_t head = 0;
    std::memcpy(&head, text.data(), std::min<std::size_t>(sizeof head, text.size()));
    return static_cast<std::size_t>((head * 0x9E3779B97F4A7C15ull) >> 56);
  }
  // 256 slots, one per value of slot_of's eight-bit result. A slot holds one text, so a collision
  // only costs a fresh parse.
  std::array<Slot, 256> slots_{};
};

// Reads one entity from one parsed JSON tree. On any mismatch a read throws JsonFailure with a
// message and a text offset through fail, and read_entities turns that into a ReadError.
class Decoder {
 public:
  Decoder(const JsonTree& tree, KnownIds& ids) : tree_(tree), ids_(ids) {}

  // The kind is the one key found in kKindNames. Other keys in the object are skipped without
  // error, and a second kind key fails at its own key. For {"Circle": {...}}, found is 1 and the
  // Circle reader decodes that member's value.
  EntityRecord entity(Index at) {
    const JsonNode& n = expect(at, Type::Object, "an entity object");
    std::optional<Index> kind_member;
    std::size_t kind = 0;
    for (Index c = JsonTree::first_child(at); c < n.next; c = node(c).next) {
      const auto found = index_of(tree_.key(node(c)), kKindNames);
      if (!found) continue;
      if (kind_member) fail("more than one entity kind in one object", node(c).key_end);
      kind_member = c;
      kind = *found;
    }
    if (!kind_member) {
      // The object's subtree ends right after its own node, so it has no members at all. Otherwise
      // the error names the first key the object holds.
      if (n.next == at + 1) fail("expected an entity kind, one of " + one_of(kKindNames), n.end);
      const JsonNode& first = node(JsonTree::first_child(at));
      fail("unknown variant `" + std::string(tree_.key(first)) + "`, expected one of " + one_of(kKindNames),
           first.key_end);
    }
    return kind_readers()[kind](*this, *kind_member);
  }

 private:
  const JsonNode& node(Index at) const { return tree_.nodes[at]; }

  // Throws rather than returns, so a caller never goes on after a failed check; read_entities
  // catches the failure.
  [[noreturn]] void fail(std::string message, std::size_t offset) const {
    throw JsonFailure{std::move(message), offset};
  }
  [[noreturn]] void wrong_type(Index at, std::string_view expected) const {
    fail("invalid type: " + describe(tree_, node(at)) + ", expected " + std::string(expected), node(at).end);
  }
  const JsonNode& expect(Index at, Type type, std::string_view expected) const {
    if (node(at).type != type) wrong_type(at, expected);
    return node(at);
  }

  template <std::size_t N>
  static std::optional<std::size_t> index_of(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == name) return i;
    return std::nullopt;
  }

  // A linear scan over the object's members; when a key repeats, the first one wins.
  std::optional<Index> member(Index object, std::string_view name) const {
    for (Index c = JsonTree::first_child(object); c < node(object).next; c = node(c).next)
      if (tree_.key(node(c)) == name) return c;
    return std::nullopt;
  }
  // The same, looking first at `hint`, then moving it past what was found:
  // the writer puts the fields in table order, so a record read in that
  // order finds each one at the first look.
  std::optional<Index> member(Index object, std::string_view name, Index& hint) const {
    std::optional<Index> found;
    if (hint < node(object).next && tree_.key(node(hint)) == name) found = hint;
    else found = member(object, name);
    if (found) hint = node(*found).next;
    return found;
  }

  // A tagged value: a bare name, or an object whose one key names the value.
  struct Tag {
    std::size_t which;
    std::optional<Index> payload;
  };
  // "ByLayer" gives which 0 and no payload, while {"Aci": 7} gives which 3 with the payload at the
  // 7's node. An object with zero or several keys, or any other type, fails before the name is
  // looked up.
  template <std::size_t N>
  Tag tag(Index at, const std::array<std::string_view, N>& names, std::string_view what) const {
    const JsonNode& n = node(at);
    std::string_view name;
    std::optional<Index> payload;
    std::size_t name_end = n.end;
    if (n.type == Type::String) {
      name = tree_.text(n);
    } else if (n.type == Type::Object && children(at) == 1) {
      payload = JsonTree::first_child(at);
      name = tree_.key(node(*payload));
      name_end = node(*payload).key_end;
    } else if (n.type == Type::Object) {
      fail("invalid value: map with " + std::to_string(children(at)) + " keys, expected a map with one key naming " +
               std::string(what),
           n.end);
    } else {
      wrong_type(at, what);
    }
    const auto which = index_of(name, names);
    if (!which) fail("unknown variant `" + std::string(name) + "`, expected one of " + one_of(names), name_end);
    return {*which, payload};
  }
  Index needs_payload(const Tag& t, std::string_view name, Index at) const {
    if (!t.payload) fail("invalid type: unit variant `" + std::string(name) + "`, expected a map holding its value", node(at).end);
    return *t.payload;
  }
  void no_payload(const Tag& t, std::string_view name) const {
    if (t.payload) fail("invalid type: map, expected the bare name \"" + std::string(name) + "\"", node(*t.payload).key_end);
  }
  // Counts by walking next links, so its cost grows with the number of members.
  std::size_t children(Index at) const {
    std::size_t count = 0;
    for (Index c = JsonTree::first_child(at); c < node(at).next; c = node(c).next) ++count;
    return count;
  }

  // --- numbers, texts, ids ---------------------------------------------------------
  void read(Index at, double& out) const {
    const JsonNode& n = node(at);
    switch (n.type) {
      case Type::Real: out = n.number.d; return;
      case Type::Int: out = static_cast<double>(n.number.i); return;
      case Type::Uint: out = static_cast<double>(n.number.u); return;
      default: wrong_type(at, "f64");
    }
  }
  // Range-checks before narrowing. For u8, 300 fails as an invalid value, and for an unsigned
  // target any Int node fails too, since only the signed branch accepts one.
  template <class Int>
  Int integer(Index at, std::string_view name) const {
    const JsonNode& n = node(at);
    if (n.type == Type::Int) {
      if constexpr (std::is_signed_v<Int>) {
        if (n.number.i >= std::numeric_limits<Int>::min() && n.number.i <= std::numeric_limits<Int>::max())
          return static_cast<Int>(n.number.i);
      }
    } else if (n.type == Type::Uint) {
      if (n.number.u <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(n.number.u);
    } else {
      wrong_type(at, name);
    }
    fail("invalid value: " + describe(tree_, n) + ", expected " + std::string(name), n.end);
  }
  void read(Index at, std::int32_t& out) const { out = integer<std::int32_t>(at, "i32"); }
  void read(Index at, std::uint8_t& out) const { out = integer<std::uint8_t>(at, "u8"); }
  void read(Index at, std::uint32_t& out) const { out = integer<std::uint32_t>(at, "u32"); }
  void read(Index at, std::uint64_t& out) const { out = integer<std::uint64_t>(at, "u64"); }
  void read(Index at, bool& out) const { out = expect(at, Type::Bool, "a boolean").flag; }
  void read(Index at, std::string& out) const { out = tree_.text(expect(at, Type::String, "a string")); }
  // Looks the text up in the shared KnownIds before parsing, so a layer id repeated across
  // entities parses once; a text that fails to parse is never remembered.
  void read(Index at, Uuid& out) const {
    const JsonNode& n = expect(at, Type::String, "a UUID");
    const std::string_view text = tree_.text(n);
    if (const Uuid* known = ids_.find(text)) {
      out = *known;
      return;
    }
    const auto id = Uuid::parse(text);
    if (!id) fail("invalid value: " + describe(tree_, n) + ", expected a UUID", n.end);
    // A text decoded from escapes lives in the tree's pool, which the next entity reuses.
    if (!n.text_in_pool) ids_.remember(text, *id);
    out = *id;
  }

  // --- tagged values ---------------------------------------------------------------
  void read(Index at, Color& out) const {
    // Accepts "ByLayer", "ByBlock", {"Rgb": {"r": 255, "g": 0, "b": 0}} or {"Aci": 7}. Each
    // channel and the index are read as u8, so values above 255 fail.
    static constexpr std::array<std::string_view, 4> names = {"ByLayer", "ByBlock", "Rgb", "Aci"};
    const Tag t = tag(at, names, "a colour");
    switch (t.which) {
      case 0: no_payload(t, names[0]); out = Color::by_layer(); return;
      case 1: no_payload(t, names[1]); out = Color::by_block(); return;
      case 2: {
        const Index rgb = needs_payload(t, names[2], at);
        expect(rgb, Type::Object, "an object with r, g and b");
        std::uint8_t c[3] = {};
        for (int i = 0; i < 3; ++i) {
          const std::string_view key = std::array<std::string_view, 3>{"r", "g", "b"}[i];
          const auto m = member(rgb, key);
          if (!m) fail("missing field `" + std::string(key) + "`", node(rgb).end);
          read(*m, c[i]);
        }
        out = Color::rgb(c[0], c[1], c[2]);
        return;
      }
      // Only index 3, Aci, reaches here, since tag() rejects every name outside the four.
      default: {
        std::uint8_t index = 0;
        read(needs_payload(t, names[3], at), index);
        out = Color::aci(index);
      }
    }
  }
  // A bare name for "none", or {Name: value}: a lineweight, a space.
  template <class T>
  std::optional<T> name_or_value(Index at, const std::array<std::string_view, 2>& names, std::string_view what) const {
    // Index 0 is the bare name for none and yields nullopt, while index 1 must carry a payload:
    // "ByLayer" gives no lineweight, and {"Value": 0.25} gives 0.25.
    const Tag t = tag(at, names, what);
    if (t.which == 0) {
      no_payload(t, names[0]);
      return std::nullopt;
    }
    return decode<T>(needs_payload(t, names[1], at));
  }
  void read(Index at, Lineweight& out) const {
    out = Lineweight::from(name_or_value<double>(at, {"ByLayer", "Value"}, "a lineweight"));
  }
  void read(Index at, Space& out) const {
    out = Space::from(name_or_value<LayoutId>(at, {"Model", "Paper"}, "a space"));
  }
  void read(Index at, MLeaderContent& out) const {
    // MText carries a whole TextEntity object and Block an MLeaderContentBlock, while "None" must
    // stand alone.
    static constexpr std::array<std::string_view, 3> names = {"MText", "Block", "None"};
    const Tag t = tag(at, names, "leader content");
    if (t.which == 0) {
      out = MLeaderMText{decode<TextEntity>(needs_payload(t, names[0], at))};
    } else if (t.which == 1) {
      out = MLeaderBlockContent{decode<MLeaderContentBlock>(needs_payload(t, names[1], at))};
    } else {
      no_payload(t, names[2]);
      out = MLeaderNoContent{};
    }
  }
  void read(Index at, XDataValue& out) const { tagged_variant(at, out, kXDataValueNames, "an extended-data value"); }
  void read(Index at, DimensionType& out) const {
    tagged_variant(at, out, kDimensionTypeNames, "a dimension type");
  }
  void read(Index at, ClipShape& out) const { tagged_variant(at, out, kClipShapeNames, "a clip shape"); }

  template <class V, std::size_t N>
  void tagged_variant(Index at, V& out, const std::array<std::string_view, N>& names, std::string_view what) const {
    // Every alternative needs a payload. The fold runs over all indices but assigns only at the
    // one equal to which, decoding that alternative's type; for {"Real": 1.5} in an XDataValue
    // only I = 1 assigns.
    const Tag t = tag(at, names, what);
    const Index payload = needs_payload(t, names[t.which], at);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((t.which == I ? (void)(out = decode<std::variant_alternative_t<I, V>>(payload)) : void()), ...);
    }(std::make_index_sequence<N>{});
  }

  template <NamedEnum E>
  void read(Index at, E& out) const {
    // Enumeration values must be bare names; an object in their place fails in no_payload.
    static constexpr auto names = enum_texts<E>();
    const Tag t = tag(at, names, "a name");
    no_payload(t, names[t.which]);
    out = EnumNames<E>::names[t.which].second;
  }

  // --- containers --------------------------------------------------------------------
  void read(Index at, std::pair<std::uint32_t, std::uint32_t>& out) const {
    // Exactly two elements, row then column, each read as u32.
    const JsonNode& n = expect(at, Type::Array, "[row, column]");
    if (children(at) != 2) fail("invalid length " + std::to_string(children(at)) + ", expected [row, column]", n.end);
    const Index row = JsonTree::first_child(at);
    read(row, out.first);
    read(node(row).next, out.second);
  }
  template <class T>
  void read(Index at, std::vector<T>& out) const {
    // Clears first, so a read never appends to what the target held, and each element is read into
    // a value-initialised slot.
    const JsonNode& n = expect(at, Type::Array, "a sequence");
    out.clear();
    out.reserve(children(at));
    for (Index c = JsonTree::first_child(at); c < n.next; c = node(c).next) read(c, out.emplace_back());
  }
  template <class T>
  void read(Index at, std::map<std::string, T>& out) const {
    // A repeated key reads again into the same entry, so the later value is read over the earlier
    // one.
    const JsonNode& n = expect(at, Type::Object, "a map");
    out.clear();
    for (Index c = JsonTree::first_child(at); c < n.next; c = node(c).next)
      read(c, out[std::string(tree_.key(node(c)))]);
  }
  template <class T>
  void read(Index at, std::optional<T>& out) const {
    // JSON null empties the optional; any other value is read into a freshly emplaced one.
    if (node(at).type == Type::Null) {
      out.reset();
      return;
    }
    read(at, out.emplace());
  }
  template <class T>
  void read(Index at, HeapOptional<T>& out) const {
    if (node(at).type == Type::Null) {
      out.reset();
      return;
    }
    read(at, out.emplace());
  }
  template <FieldRecord T>
  void read(Index at, T& out) const {
    // Tries the table's fields in order, with the hint starting at the first member. Keys that no
    // field names are never looked at, so they pass without error.
    expect(at, Type::Object, "an object");
    Index hint = JsonTree::first_child(at);
    std::apply([&](const auto&... field) { (read_field(at, hint, field, out), ...); }, Fields<T>::list);
  }
  template <class T, class Member>
  void read_field(Index object, Index& hint, const Field<T, Member>& field, T& out) const {
    // A field that is absent but not Required leaves the member untouched, which after decode's
    // value-initialisation is the record's default.
    const auto m = member(object, field.name, hint);
    if (m) read(*m, out.*(field.member));
    else if (field.presence == Presence::Required) fail("missing field `" + std::string(field.name) + "`", node(object).end);
  }
  // Read aside and handed to the setter, which keeps a default without taking room for it.
  template <class T, class Value>
  void read_field(Index object, Index& hint, const AccessedField<T, Value>& field, T& out) const {
    if (const auto m = member(object, field.name, hint)) (out.*(field.set))(decode<Value>(*m));
    else if (field.presence == Presence::Required) fail("missing field `" + std::string(field.name) + "`", node(object).end);
  }

  template <class T>
  T decode(Index at) const {
    // Value-initialises before reading, which is what gives absent optional fields their defaults.
    T value{};
    read(at, value);
    return value;
  }

  template <std::size_t I>
  static EntityRecord read_kind(Decoder& decoder, Index at) {
    return EntityRecord(decoder.decode<std::tuple_element_t<I, KindTypes>>(at));
  }
  using KindReader = EntityRecord (*)(Decoder&, Index);
  // Builds a table of readers in KindTypes order once, on first use, so an entity dispatches by
  // index with no chain of comparisons.
  static const std::array<KindReader, kEntityKindCount>& kind_readers() {
    static const auto readers = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<KindReader, kEntityKindCount>{&read_kind<I>...};
    }(std::make_index_sequence<kEntityKindCount>{});
    return readers;
  }

  const JsonTree& tree_;
  KnownIds& ids_;
};

}  // namespace

// read_array_elements hands over each element of the top-level array as its own tree, whose node 0
// is that element. One KnownIds serves every element, so an id text seen earlier is looked up
// rather than parsed again. Any failure drops the entities read so far and returns one ReadError,
// whose message ends with the text position of the failing offset.
std::variant<std::vector<EntityRecord>, ReadError> read_entities(std::string_view text) {
  std::vector<EntityRecord> entities;
  // The smallest entity the writer writes takes over 300 bytes: room for
  // every entity of an exported text at once, rarely much more.
  entities.reserve(text.size() / 300);
  try {
    KnownIds ids;
    read_array_elements(text, [&](const JsonTree& tree) { entities.push_back(Decoder(tree, ids).entity(0)); });
  } catch (const JsonFailure& failure) {
    return ReadError{failure.message + " " + position_text(text, failure.offset)};
  }
  return entities;
}

}  // namespace cad::interchange
