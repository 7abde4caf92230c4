// The interchange form's JSON reader on its own: what strict JSON it takes
// and how each value comes out, what it refuses and where it says so.
#include "json_tree.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cad/core/number_text.h"

using cad::format_real;
using namespace cad::interchange;

namespace {

// A value as a short text: u:/i:/r: numbers, "decoded strings", keys before ':'.
std::string shown(const JsonTree& tree, std::uint32_t at) {
  // Node `at`'s children start at JsonTree::first_child(at) and follow each other through their
  // own `next`, while `n.next` is the index just past the whole subtree of `at`, so the loop stops
  // at the first node outside it.
  const JsonNode& n = tree.nodes[at];
  std::string out;
  // A comma goes before every child but the first, and object keys are printed bare before ':', so
  // an object reads like {a:u:1}.
  const auto children = [&](char open, char close, bool keys) {
    out += open;
    for (std::uint32_t c = JsonTree::first_child(at); c < n.next; c = tree.nodes[c].next) {
      if (c != JsonTree::first_child(at)) out += ',';
      if (keys) out += std::string(tree.key(tree.nodes[c])) + ':';
      out += shown(tree, c);
    }
    out += close;
  };
  // The trailing return covers a type not listed in this switch and gives an empty text.
  switch (n.type) {
    case JsonNode::Type::Null: return "null";
    case JsonNode::Type::Bool: return n.flag ? "true" : "false";
    // Non-negative integers come back as Uint and negative ones, including -0, as Int, which is
    // why expectations read u:0 but i:0 for "-0".
    case JsonNode::Type::Int: return "i:" + std::to_string(n.number.i);
    case JsonNode::Type::Uint: return "u:" + std::to_string(n.number.u);
    // Reals go through format_real, so expected reals are built with format_real on the same
    // double instead of written as literal text.
    case JsonNode::Type::Real: return "r:" + format_real(n.number.d);
    case JsonNode::Type::String: return "\"" + std::string(tree.text(n)) + "\"";
    case JsonNode::Type::Array: children('[', ']', false); return out;
    case JsonNode::Type::Object: children('{', '}', true); return out;
  }
  return out;
}

// Collects the shown text of each top-level element in the order the reader hands them over; on a
// JsonFailure it records a test failure and returns the elements read so far.
std::vector<std::string> elements(std::string_view text) {
  std::vector<std::string> out;
  try {
    // Each element arrives as its own tree with its root at index 0.
    read_array_elements(text, [&](const JsonTree& tree) { out.push_back(shown(tree, 0)); });
  } catch (const JsonFailure& failure) {
    ADD_FAILURE() << failure.message << " for " << text;
  }
  return out;
}

// Returns the message with the position text for its offset; a text that reads cleanly gives an
// empty string and a recorded test failure.
std::string failure(std::string_view text) {
  try {
    read_array_elements(text, [](const JsonTree&) {});
  } catch (const JsonFailure& failure) {
    return failure.message + " " + position_text(text, failure.offset);
  }
  ADD_FAILURE() << "read without failure: " << text;
  return "";
}

using Strings = std::vector<std::string>;

TEST(JsonReader, ReadsEveryKindOfValue) {
  const struct {
    std::string text;
    Strings values;
  } cases[] = {
      {"[]", {}},
      {" \t\r\n[ \n] \n", {}},
      {"\xEF\xBB\xBF[1]", {"u:1"}},
      {"[0,-0,7,-7]", {"u:0", "i:0", "u:7", "i:-7"}},
      {"[18446744073709551615,-9223372036854775808]", {"u:18446744073709551615", "i:-9223372036854775808"}},
      // Integers past 64 bits are reals.
      {"[18446744073709551616,-9223372036854775809]",
       {"r:" + format_real(18446744073709551616.0), "r:" + format_real(-9223372036854775809.0)}},
      {"[1.5,-2.5e-3,1E2,1e+2,0.1,1e-2]",
       {"r:1.5", "r:" + format_real(-2.5e-3), "r:100", "r:100", "r:" + format_real(0.1), "r:" + format_real(0.01)}},
      {"[true,false,null]", {"true", "false", "null"}},
      {R"(["a\"b\\c\/d\b\f\n\r\t",""])", {"\"a\"b\\c/d\b\f\n\r\t\"", "\"\""}},
      {R"(["\u00e9\u4E2D\ud83d\ude00\u0000x"])", {std::string("\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80") + '\0' + "x\""}},
      {"[\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"]", {"\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""}},
      {R"([{"\u0061":1,"b":{"c":[true,[],{}]}},[[1],2]])", {"{a:u:1,b:{c:[true,[],{}]}}", "[[u:1],u:2]"}},
      // An escaped string and a plain one in one element keep their own texts.
      {R"([{"k\n":"v\t","plain":"text"}])", {"{k\n:\"v\t\",plain:\"text\"}"}},
  };
  // Comparing whole vectors checks the number and order of elements as well as their texts.
  for (const auto& c : cases) EXPECT_EQ(elements(c.text), c.values) << c.text;
}

TEST(JsonReader, RefusesWhatIsNotStrictJson) {
  const struct {
    std::string text;
    std::string message;  // the start of the message; every message ends with its position
  } cases[] = {
      {"", "invalid JSON: unexpected end of input; expected '[' at line 1 column 0"},
      {"[1,]", "invalid JSON: unexpected ']'; expected a value at line 1 column 4"},
      {"[1 2]", "invalid JSON: unexpected '2'; expected ',' or ']' at line 1 column 4"},
      {"[{\"a\":1,}]", "invalid JSON: unexpected '}'; expected a key at line 1 column 9"},
      {"[{\"a\" 1}]", "invalid JSON: unexpected '1'; expected ':' at line 1 column 7"},
      {"[] []", "invalid JSON: unexpected '['; expected nothing after the array at line 1 column 4"},
      {"[\n  tru]", "invalid JSON: invalid literal; expected 'true' at line 2 column 6"},
      {"[1e999]", "invalid JSON: number out of range: 1e999 at line 1 column 6"},
      {"[\"a\x01\"]", "invalid JSON: control character U+0001 must be escaped in a string at line 1 column 4"},
      {"[", "invalid JSON: unexpected end of input"},
      {"[1", "invalid JSON: unexpected end of input"},
      {"[{", "invalid JSON: unexpected end of input"},
      {"[\"abc", "invalid JSON: unexpected end of input"},
      {"[\"\\", "invalid JSON: unexpected end of input"},
      {"[\"\\u12", "invalid JSON: unexpected end of input"},
      {"[01]", "invalid JSON: "},
      {"[1.]", "invalid JSON: "},
      {"[.5]", "invalid JSON: "},
      {"[+1]", "invalid JSON: "},
      {"[-]", "invalid JSON: "},
      {"[-a]", "invalid JSON: "},
      {"[1e]", "invalid JSON: "},
      {"[1e+]", "invalid JSON: "},
      {"[-1e999]", "invalid JSON: "},
      {"[NaN]", "invalid JSON: "},
      {"[True]", "invalid JSON: "},
      {"[nul]", "invalid JSON: "},
      {"[{1:2}]", "invalid JSON: "},
      {"[{,}]", "invalid JSON: "},
      {"['a']", "invalid JSON: "},
      {"[/*c*/1]", "invalid JSON: "},
      {"[\"\\x\"]", "invalid JSON: "},
      {"[\"\\u12G4\"]", "invalid JSON: "},
      {"[\"\\ud800\"]", "invalid JSON: "},
      {"[\"\\udc00\"]", "invalid JSON: "},
      {"[\"\\ud800\\u0041\"]", "invalid JSON: "},
      {"[\"\xFF\"]", "invalid JSON: "},
      {"[\"\xC0\xAF\"]", "invalid JSON: "},          // overlong
      {"[\"\xE0\x80\xAF\"]", "invalid JSON: "},      // overlong
      {"[\"\xED\xA0\x80\"]", "invalid JSON: unpaired surrogate U+D800 in a string at line 1 column 3"},
      {"[\"ab\xED\xBF\xBF\"]", "invalid JSON: unpaired surrogate U+DFFF in a string at line 1 column 5"},
      {"[\"\xED\xA0\"]", "invalid JSON: invalid UTF-8 in a string: "},  // a surrogate cut short
      {"[\"\xF4\x90\x80\x80\"]", "invalid JSON: "},  // past U+10FFFF
      {"[\"\xE4\xB8\"]", "invalid JSON: "},          // cut short
      {std::string("[1]\0", 4), "invalid JSON: "},
      {"[1]]", "invalid JSON: "},
      {"{", "invalid type: map, expected an array of entities at line 1 column 1"},
      {"\"abc\"", "invalid type: string, expected an array of entities at line 1 column 5"},
      {"-2.5", "invalid type: floating point, expected an array of entities"},
      {"null", "invalid type: null, expected an array of entities"},
      {"\"abc", "invalid JSON: unexpected end of input"},
      {"[{\"a\":1,\"\\u0061\":2}]", "duplicate field `a` at line 1 column 16"},
  };
  // Every message, the prefix-only ones included, must end with a position; the empty text reports
  // column 0.
  const std::regex ends_with_position(".* at line [0-9]+ column [0-9]+$");
  for (const auto& c : cases) {
    const std::string message = failure(c.text);
    // rfind with start 0 can only match at 0, so this is a starts-with test.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message << "\n  for " << c.text;
    EXPECT_TRUE(std::regex_match(message, ends_with_position)) << message;
  }
}

// 200000 nested brackets exercise a reader that must not use one stack frame per level.
TEST(JsonReader, DeepNestingNeitherOverflowsNorFails) {
  const std::size_t depth = 200000;
  const std::string text = "[" + std::string(depth, '[') + std::string(depth, ']') + ",{\"a\":" +
                           std::string(depth, '[') + std::string(depth, ']') + "}]";
  std::vector<std::size_t> sizes;
  read_array_elements(text, [&](const JsonTree& tree) { sizes.push_back(tree.nodes.size()); });
  // The first element is depth nested arrays, giving depth nodes; the second is an object holding
  // the same, giving depth + 1, so a key takes no node of its own.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{depth, depth + 1}));
}

TEST(JsonReader, AnElementIsHandedOverBeforeTheTextAfterItIsRead) {
  std::vector<std::string> seen;
  try {
    // The first two elements reach the callback before the reader meets `oops` and throws, and
    // their callbacks' effects are kept after the throw.
    read_array_elements(R"([{"a":"x"},{"b":1}, oops])", [&](const JsonTree& tree) { seen.push_back(shown(tree, 0)); });
    ADD_FAILURE() << "read without failure";
  } catch (const JsonFailure& failure) {
    EXPECT_EQ(failure.message.rfind("invalid JSON: unexpected 'o'", 0), 0u) << failure.message;
  }
  EXPECT_EQ(seen, (Strings{"{a:\"x\"}", "{b:u:1}"}));
}

}  // namespace
