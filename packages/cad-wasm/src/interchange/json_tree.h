// A JSON array read one element at a time into a small tree that remembers
// where each value ends in the text, so that a reader above it can say where
// a field is missing or of the wrong type. The text is read in place: keys and
// strings without escapes stay views of it, numbers are converted straight
// from it. The reader is strict JSON (RFC 8259: UTF-8 checked, no trailing
// commas, nothing after the array), refuses a key given twice in one object,
// and keeps only one element in memory however long the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cad::interchange {

struct JsonNode {
  enum class Type : std::uint8_t { Null, Bool, Int, Uint, Real, String, Array, Object };
  Type type = Type::Null;
  bool flag = false;
  // Where the key and a String's value are: in the input, or, for a text
  // written with escapes, decoded into the tree's pool.
  bool key_in_pool = false, text_in_pool = false;
  std::uint32_t next = 0;  // the index just past this value's subtree
  std::uint32_t key_size = 0, text_size = 0;
  std::size_t key_at = 0, text_at = 0;
  std::size_t end = 0;      // offset in the input just past the value
  std::size_t key_end = 0;  // offset just past the key
  union {
    std::int64_t i;
    std::uint64_t u;
    double d;
  } number{};
};

// One element: nodes in document order, a container followed by its subtree.
struct JsonTree {
  std::vector<JsonNode> nodes;
  std::string_view source;  // the whole input
  std::string pool;

  std::string_view key(const JsonNode& n) const { return {base(n.key_in_pool) + n.key_at, n.key_size}; }
  std::string_view text(const JsonNode& n) const { return {base(n.text_in_pool) + n.text_at, n.text_size}; }
  const char* base(bool in_pool) const { return in_pool ? pool.data() : source.data(); }
  // Children of a container: first_child(i) up to nodes[i].next, stepping by next.
  static std::uint32_t first_child(std::uint32_t index) { return index + 1; }
};

// A failure at an offset of the input.
struct JsonFailure {
  std::string message;
  std::size_t offset = 0;
};

// "at line L column C" for an offset: lines from 1, columns counting the
// bytes of the line read up to the offset.
std::string position_text(std::string_view text, std::size_t offset);

// Reads `text` as one JSON array and calls `element` with the tree of each
// element in turn (root at index 0). Throws JsonFailure for text that is not
// JSON, a top-level value that is not an array, a key given twice; whatever
// `element` throws passes through.
void read_array_elements(std::string_view text, const std::function<void(const JsonTree&)>& element);

// How a value reads in an error text: null, boolean `true`, integer `5`,
// floating point `1.5`, string "abc", sequence, map.
std::string describe(const JsonTree& tree, const JsonNode& node);

}  // namespace cad::interchange
