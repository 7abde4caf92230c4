/*
 * Reads a JSON text that must be a single top-level array, one element at a time, and hands each
 * element to a callback. Reader scans the bytes with an explicit stack rather than recursion. It
 * builds each element into a flat JsonTree: nodes in document order, with `next` links that skip
 * over a container's contents, plus a string pool for text that had escapes. The tree is cleared
 * before each element, so the callback sees only the current element's nodes and text. Every
 * failure throws JsonFailure with a message and a byte offset, which position_text turns into a
 * line and column; describe names a node for such messages.
 */
#include "json_tree.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "cad/core/number_text.h"

namespace cad::interchange {
namespace {

using Type = JsonNode::Type;

// Type names used in "invalid type" failures; Int and Uint both read as "integer", so the sign of
// a whole number never shows in the message.
std::string type_name(Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Int:
    case Type::Uint: return "integer";
    case Type::Real: return "floating point";
    case Type::String: return "string";
    case Type::Array: return "sequence";
    case Type::Object: return "map";
  }
  return "value";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Only the four whitespace bytes JSON allows; a form feed or vertical tab is refused as an
// unexpected byte.
bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Bytes a string holds as they are: everything but the quote, the backslash,
// control characters (which must be escaped) and the bytes of multi-byte
// UTF-8 sequences (which are checked).
constexpr std::array<bool, 256> kPlainStringByte = [] {
  // True for 0x20 to 0x7F except the quote and the backslash; every byte below 0x20 or from 0x80
  // up stays false, so the string scanner stops on it and refuses it or validates it.
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// How a byte reads in an error text.
std::string shown(char c) {
  // Printable ASCII other than the space is shown quoted; anything else is shown in hex, so a tab
  // reads "byte 0x09".
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7f) return fmt::format("'{}'", c);
  return fmt::format("byte 0x{:02X}", byte);
}

// Holds the cursor over the input, the tree being built and the scratch stacks; one Reader reads
// one text and is then discarded.
class Reader {
 public:
  // The callback is held by reference and must outlive read(); `source` is set so that string
  // nodes kept as offsets can be resolved against the input.
  Reader(std::string_view text, const std::function<void(const JsonTree&)>& element)
      : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), element_(element) {
    tree_.source = text;
  }

  // Each element is read into an emptied tree, so node indexes start at 0 and the pool holds only
  // that element's text; nothing from the tree may be kept past the callback. An empty array never
  // calls the callback.
  void read() {
    // A byte-order mark is allowed before the text.
    if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    skip_space();
    if (at_ == end_) end_of_input("expected '['");
    if (*at_ != '[') refuse_top_level();
    ++at_;
    skip_space();
    if (at_ < end_ && *at_ == ']') {
      ++at_;
    } else {
      for (;;) {
        tree_.nodes.clear();
        tree_.pool.clear();
        read_element();
        element_(tree_);
        skip_space();
        if (at_ == end_) end_of_input("expected ',' or ']'");
        const char c = *at_++;
        if (c == ']') break;
        // A trailing comma leads back into read_element, which then refuses the ']' with "expected
        // a value".
        if (c != ',') unexpected(at_ - 1, "expected ',' or ']'");
      }
    }
    skip_space();
    // Only whitespace may follow the closing bracket.
    if (at_ != end_) unexpected(at_, "expected nothing after the array");
  }

 private:
  std::size_t offset() const { return static_cast<std::size_t>(at_ - begin_); }
  std::size_t offset(const char* p) const { return static_cast<std::size_t>(p - begin_); }

  [[noreturn]] void syntax(const std::string& what, std::size_t where) const {
    // The offset is a byte offset into the input, counted from its start and including any
    // byte-order mark.
    throw JsonFailure{"invalid JSON: " + what, where};
  }
  // The offset of an unexpected byte is just past it, where reading stopped.
  [[noreturn]] void unexpected(const char* p, std::string_view expected) const {
    syntax(fmt::format("unexpected {}; {}", shown(*p), expected), offset(p) + 1);
  }
  [[noreturn]] void end_of_input(std::string_view expected) const {
    // End-of-input failures point at the text's size, one past its last byte.
    syntax(fmt::format("unexpected end of input; {}", expected), offset(end_));
  }

  void skip_space() {
    while (at_ < end_ && is_space(*at_)) ++at_;
  }

  // The top-level value is not an array: it is read (so that bad JSON is
  // reported as such), then refused by its type.
  [[noreturn]] void refuse_top_level() {
    // An object is refused as soon as its brace is seen, at the offset just past it; any other
    // value is read whole first, so a top-level `42` reports "invalid type: integer" and a
    // top-level `tru` reports a bad literal instead.
    Type type = Type::Object;
    if (*at_ == '{') {
      ++at_;
    } else {
      read_element();
      type = tree_.nodes.front().type;
    }
    throw JsonFailure{"invalid type: " + type_name(type) + ", expected an array of entities", offset()};
  }

  // One value and everything inside it, without recursion however deep.
  void read_element() {
    // `open_` holds the indexes of the containers still open. Each pass of the outer loop reads
    // one value. After '{' the first key is read at once, so the next pass reads that member's
    // value; after '[' the next pass reads the first element. An empty container is closed where
    // it opens and then treated as a completed value.
    open_.clear();
    for (;;) {
      skip_space();
      if (at_ == end_) end_of_input("expected a value");
      switch (*at_) {
        case '{':
          ++at_;
          open(Type::Object);
          skip_space();
          if (at_ < end_ && *at_ == '}') {
            ++at_;
            close();
            break;
          }
          read_key();
          continue;
        case '[':
          ++at_;
          open(Type::Array);
          skip_space();
          if (at_ < end_ && *at_ == ']') {
            ++at_;
            close();
            break;
          }
          continue;
        case '"': {
          const Text text = read_string();
          JsonNode& n = add(Type::String);
          n.text_in_pool = text.in_pool;
          n.text_at = text.at;
          n.text_size = text.size;
          break;
        }
        // Only `true` sets the flag; a node's flag stays false otherwise.
        case 't': add(Type::Bool, literal("true")).flag = true; break;
        case 'f': add(Type::Bool, literal("false")); break;
        case 'n': add(Type::Null, literal("null")); break;
        default:
          // A number has to begin with '-' or a digit, so a leading '+' or '.' is refused here.
          if (*at_ != '-' && !is_digit(*at_)) unexpected(at_, "expected a value");
          read_number();
      }
      // A value is complete: close what ends here, up to the next member.
      for (;;) {
        if (open_.empty()) return;
        const bool object = tree_.nodes[open_.back()].type == Type::Object;
        skip_space();
        if (at_ == end_) end_of_input(object ? "expected ',' or '}'" : "expected ',' or ']'");
        const char c = *at_++;
        if (c == ',') {
          if (object) read_key();
          break;
        }
        if (c == (object ? '}' : ']')) {
          close();
          continue;
        }
        unexpected(at_ - 1, object ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
  }

  // Nodes are appended in document order. `next` is first set to the following index, which is the
  // next sibling for a leaf; close() later moves a container's `next` past all its descendants.
  // Key fields are copied only for members of an object, from the key read_key stored just before
  // the value.
  JsonNode& add(Type type, std::size_t end) {
    JsonNode n;
    n.type = type;
    n.end = end;
    if (!open_.empty() && tree_.nodes[open_.back()].type == Type::Object) {
      n.key_in_pool = key_.in_pool;
      n.key_at = key_.at;
      n.key_size = key_.size;
      n.key_end = key_end_;
    }
    n.next = static_cast<std::uint32_t>(tree_.nodes.size() + 1);
    tree_.nodes.push_back(n);
    return tree_.nodes.back();
  }
  // At this point strings and numbers have already been consumed, so the offset lies past them;
  // for a container it lies past the opening bracket, and close() replaces it.
  JsonNode& add(Type type) { return add(type, offset()); }

  void open(Type type) {
    add(type);
    open_.push_back(static_cast<std::uint32_t>(tree_.nodes.size() - 1));
  }

  void close() {
    const std::uint32_t index = open_.back();
    // Duplicates are looked for once an object's members are all present, and before its own
    // `next` changes; the member walk relies only on the children's links.
    if (tree_.nodes[index].type == Type::Object) refuse_duplicate_keys(index);
    JsonNode& n = tree_.nodes[index];
    n.next = static_cast<std::uint32_t>(tree_.nodes.size());
    n.end = offset();
    open_.pop_back();
  }

  // A member's key and its colon; the value follows.
  void read_key() {
    skip_space();
    if (at_ == end_) end_of_input("expected a key");
    if (*at_ != '"') unexpected(at_, "expected a key");
    key_ = read_string();
    key_end_ = offset();
    skip_space();
    if (at_ == end_) end_of_input("expected ':'");
    if (*at_ != ':') unexpected(at_, "expected ':'");
    ++at_;
  }

  // Compares byte by byte and points a mismatch just past the wrong byte: `trve` fails one past
  // the 'v', and `tr` at the end of the text fails as end of input.
  std::size_t literal(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (at_ + i == end_) end_of_input(fmt::format("expected '{}'", word));
      if (at_[i] != word[i]) syntax(fmt::format("invalid literal; expected '{}'", word), offset(at_ + i) + 1);
    }
    at_ += word.size();
    return offset();
  }

  // --- numbers -----------------------------------------------------------------------
  void need_digit(const char* p, std::string_view where) const {
    if (p == end_) end_of_input(fmt::format("expected a digit {}", where));
    if (!is_digit(*p)) unexpected(p, fmt::format("expected a digit {}", where));
  }

  // Follows JSON's grammar. A leading '0' ends the integer part, so `01` reads as 0 and the caller
  // then refuses the '1'. A '.' needs a digit after it, and an exponent takes an optional sign and
  // then needs a digit.
  void read_number() {
    const char* start = at_;
    const char* p = at_;
    const bool negative = *p == '-';
    if (negative) ++p;
    need_digit(p, "in a number");
    const char* digits = p;
    if (*p == '0') ++p;
    else
      while (p < end_ && is_digit(*p)) ++p;
    const char* digits_end = p;
    bool real = false;
    if (p < end_ && *p == '.') {
      real = true;
      need_digit(++p, "after '.'");
      while (p < end_ && is_digit(*p)) ++p;
    }
    if (p < end_ && (*p == 'e' || *p == 'E')) {
      real = true;
      ++p;
      if (p < end_ && (*p == '+' || *p == '-')) ++p;
      need_digit(p, "in an exponent");
      while (p < end_ && is_digit(*p)) ++p;
    }
    at_ = p;
    const std::string_view written(start, static_cast<std::size_t>(p - start));
    // A non-negative whole number becomes Uint. A negative one becomes Int when its magnitude is
    // at most 2^63; the magnitude 2^63 itself is mapped to the minimum directly, since negating it
    // as a signed value would overflow. `-9223372036854775809` and anything past 2^64 fall through
    // to the real parser. `-0` becomes Int 0.
    if (!real) {
      // An integer too large for 64 bits is read as a real, as JSON allows.
      if (const auto magnitude = whole_number(digits, digits_end)) {
        constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;
        if (!negative) {
          add(Type::Uint).number.u = *magnitude;
          return;
        }
        if (*magnitude <= most_negative) {
          add(Type::Int).number.i = *magnitude == most_negative ? std::numeric_limits<std::int64_t>::min()
                                                               : -static_cast<std::int64_t>(*magnitude);
          return;
        }
      }
    }
    const auto value = parse_real(written);
    // An empty result from parse_real is reported as out of range, at the offset just past the
    // number.
    if (!value) syntax("number out of range: " + std::string(written), offset());
    add(Type::Real).number.d = *value;
  }

  // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so they need no
  // checks. Longer runs check each multiply and add with the GCC/Clang overflow builtins. Leading
  // zeros cannot pad the count, because read_number stops after a lone '0'.
  static std::optional<std::uint64_t> whole_number(const char* p, const char* end) {
    std::uint64_t value = 0;
    if (end - p <= 19) {  // nineteen digits cannot overflow
      for (; p < end; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
      return value;
    }
    for (; p < end; ++p)
      if (__builtin_mul_overflow(value, 10u, &value) ||
          __builtin_add_overflow(value, static_cast<std::uint64_t>(*p - '0'), &value))
        return std::nullopt;
    return value;
  }

  // --- strings -----------------------------------------------------------------------
  struct Text {
    bool in_pool = false;
    std::size_t at = 0;
    std::uint32_t size = 0;
  };

  // A string from its opening quote: a view of the input while it holds no
  // escape, decoded into the pool from the first one on.
  Text read_string() {
    const char* run = ++at_;
    const char* p = run;
    bool pooled = false;
    std::size_t pool_at = 0;
    std::string& pool = tree_.pool;
    for (;;) {
      while (p < end_ && kPlainStringByte[static_cast<unsigned char>(*p)]) ++p;
      if (p == end_) end_of_input("expected '\"' to end a string");
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        at_ = p + 1;
        if (!pooled) return {false, offset(run), static_cast<std::uint32_t>(p - run)};
        pool.append(run, p);
        return {true, pool_at, static_cast<std::uint32_t>(pool.size() - pool_at)};
      }
      if (c >= 0x80) {
        p = utf8_sequence(p);
        continue;
      }
      // Raw control bytes are refused, pointing just past the byte.
      if (c < 0x20) syntax(fmt::format("control character U+{:04X} must be escaped in a string", c), offset(p) + 1);
      if (!pooled) {
        pooled = true;
        pool_at = pool.size();
      }
      pool.append(run, p);
      p = escape(p);
      run = p;
    }
  }

  // Past one well-formed UTF-8 sequence (no overlong forms, no surrogates,
  // nothing above U+10FFFF), or a failure where it goes wrong.
  const char* utf8_sequence(const char* p) const {
    // The lead byte fixes the sequence length and the allowed range of the second byte. E0 needs
    // A0 or more (no overlong forms), ED at most 9F (no surrogates), F0 at least 90 (no overlong
    // forms) and F4 at most 8F (nothing above U+10FFFF). C0, C1, F5 and up, and stray continuation
    // bytes are refused.
    const auto lead = static_cast<unsigned char>(*p);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) {
      // A UTF-16 surrogate's three bytes: how the bindings hand over a lone
      // one, which stands for no character.
      const auto second = static_cast<unsigned char>(end_ - p >= 3 ? p[1] : 0);
      const auto third = static_cast<unsigned char>(end_ - p >= 3 ? p[2] : 0);
      // A complete encoded surrogate is named by its code point: ED A0 80 is reported as U+D800.
      if (second >= 0xA0 && second <= 0xBF && (third & 0xC0) == 0x80)
        syntax(fmt::format("unpaired surrogate U+{:04X} in a string", 0xD000 | ((second & 0x3F) << 6) | (third & 0x3F)),
               offset(p) + 1);
      length = 3, high = 0x9F;
    }
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else syntax("invalid UTF-8 in a string: " + shown(*p), offset(p) + 1);
    for (int i = 1; i < length; ++i) {
      if (p + i == end_) end_of_input("expected '\"' to end a string");
      const auto byte = static_cast<unsigned char>(p[i]);
      // Every continuation byte must be 80 to BF; only the second byte's range is narrowed by the
      // lead byte.
      if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
        syntax("invalid UTF-8 in a string: " + shown(p[i]), offset(p + i) + 1);
    }
    return p + length;
  }

  // Decodes the escape at `p` (a backslash) into the pool; answers what follows it.
  const char* escape(const char* p) {
    if (p + 1 == end_) end_of_input("expected an escape");
    std::string& pool = tree_.pool;
    switch (p[1]) {
      case '"': pool += '"'; return p + 2;
      case '\\': pool += '\\'; return p + 2;
      case '/': pool += '/'; return p + 2;
      case 'b': pool += '\b'; return p + 2;
      case 'f': pool += '\f'; return p + 2;
      case 'n': pool += '\n'; return p + 2;
      case 'r': pool += '\r'; return p + 2;
      case 't': pool += '\t'; return p + 2;
      case 'u': break;
      default: syntax("invalid escape \\" + std::string(1, p[1]) + " in a string", offset(p) + 2);
    }
    std::uint32_t code = hex4(p + 2);
    p += 6;
    if (code >= 0xDC00 && code <= 0xDFFF) syntax("unpaired surrogate in a \\u escape", offset(p));
    if (code >= 0xD800 && code <= 0xDBFF) {
      // With fewer than six bytes left, the failure names the unpaired surrogate rather than the
      // end of input.
      if (end_ - p < 6 || p[0] != '\\' || p[1] != 'u') syntax("unpaired surrogate in a \\u escape", offset(p));
      const std::uint32_t second = hex4(p + 2);
      p += 6;
      if (second < 0xDC00 || second > 0xDFFF) syntax("unpaired surrogate in a \\u escape", offset(p));
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    append_utf8(code);
    return p;
  }

  // Reads exactly four hex digits in either case, accumulating four bits per digit.
  std::uint32_t hex4(const char* p) const {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i, ++p) {
      if (p == end_) end_of_input("expected four hexadecimal digits after \\u");
      const char c = *p;
      std::uint32_t digit = 0;
      if (is_digit(c)) digit = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
      else unexpected(p, "expected four hexadecimal digits after \\u");
      code = code * 16 + digit;
    }
    return code;
  }

  void append_utf8(std::uint32_t code) {
    std::string& pool = tree_.pool;
    if (code < 0x80) {
      pool += static_cast<char>(code);
    } else if (code < 0x800) {
      pool += static_cast<char>(0xC0 | (code >> 6));
      pool += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      pool += static_cast<char>(0xE0 | (code >> 12));
      pool += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      pool += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      pool += static_cast<char>(0xF0 | (code >> 18));
      pool += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      pool += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      pool += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // --- keys given twice --------------------------------------------------------------
  void refuse_duplicate_keys(std::uint32_t object) {
    // Both paths report the same member: the earliest one whose key already appeared, at that
    // member's key_end. With up to 16 members, every pair is compared, and the strings are
    // compared only when the packed length and first and last bytes match. Empty keys all get mark
    // 0 and fall back to comparing strings. Beyond 16 members, a stable sort brings equal keys
    // together, and the smallest later index among adjacent equal pairs is kept.
    std::vector<std::uint32_t>& members = members_;
    members.clear();
    for (std::uint32_t c = JsonTree::first_child(object); c < tree_.nodes.size(); c = tree_.nodes[c].next)
      members.push_back(c);
    const auto key = [&](std::uint32_t i) { return tree_.key(tree_.nodes[i]); };
    const auto fail = [&](std::uint32_t later) {
      throw JsonFailure{"duplicate field `" + std::string(key(later)) + "`", tree_.nodes[later].key_end};
    };
    if (members.size() <= 16) {
      // Each pair is told apart first by the key's length and its first and
      // last bytes, which differ for nearly every pair of field names.
      std::array<std::uint64_t, 16> marks{};
      for (std::size_t a = 0; a < members.size(); ++a) {
        const std::string_view k = key(members[a]);
        if (k.empty()) continue;
        const auto first = static_cast<unsigned char>(k.front()), last = static_cast<unsigned char>(k.back());
        marks[a] = (std::uint64_t{k.size()} << 16) | (std::uint64_t{first} << 8) | last;
      }
      for (std::size_t a = 1; a < members.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
          if (marks[a] == marks[b] && key(members[a]) == key(members[b])) fail(members[a]);
      return;
    }
    // Many keys (a map of names): sorted, so a large object costs n log n.
    std::stable_sort(members.begin(), members.end(), [&](auto a, auto b) { return key(a) < key(b); });
    std::optional<std::uint32_t> first;
    for (std::size_t i = 1; i < members.size(); ++i)
      if (key(members[i]) == key(members[i - 1])) {
        const std::uint32_t later = std::max(members[i], members[i - 1]);
        if (!first || later < *first) first = later;
      }
    if (first) fail(*first);
  }

  const char* begin_;
  const char* at_;
  const char* end_;
  const std::function<void(const JsonTree&)>& element_;
  JsonTree tree_;
  std::vector<std::uint32_t> open_;     // the containers open in the element being read
  std::vector<std::uint32_t> members_;  // scratch of refuse_duplicate_keys
  Text key_;                            // the key of the member being read
  std::size_t key_end_ = 0;
};

}  // namespace

std::string position_text(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_newline = before.rfind('\n');
  const std::size_t column = last_newline == std::string_view::npos ? offset : offset - last_newline - 1;
  return "at line " + std::to_string(line) + " column " + std::to_string(column);
}

void read_array_elements(std::string_view text, const std::function<void(const JsonTree&)>& element) {
  // All failures surface here as a thrown JsonFailure; elements read before a failure have already
  // been passed to the callback.
  Reader(text, element).read();
}

std::string describe(const JsonTree& tree, const JsonNode& node) {
  // String text is shown as stored, decoded and unescaped, inside plain quotes.
  switch (node.type) {
    case JsonNode::Type::Null: return "null";
    case JsonNode::Type::Bool: return node.flag ? "boolean `true`" : "boolean `false`";
    case JsonNode::Type::Int: return "integer `" + std::to_string(node.number.i) + "`";
    case JsonNode::Type::Uint: return "integer `" + std::to_string(node.number.u) + "`";
    case JsonNode::Type::Real: return "floating point `" + format_real(node.number.d) + "`";
    case JsonNode::Type::String: return "string \"" + std::string(tree.text(node)) + "\"";
    case JsonNode::Type::Array: return "sequence";
    case JsonNode::Type::Object: return "map";
  }
  return "value";
}

}  // namespace cad::interchange
