#include "json_tree.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "cad/core/number_text.h"

namespace cad::interchange {
namespace {

// Hands nlohmann the text a character at a time and publishes how far it has
// read, which is where the value just reported ends.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    *reached_ = at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  const char** reached_ = nullptr;
};

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

std::string type_name(JsonNode::Type type) {
  switch (type) {
    case JsonNode::Type::Null: return "null";
    case JsonNode::Type::Bool: return "boolean";
    case JsonNode::Type::Int:
    case JsonNode::Type::Uint: return "integer";
    case JsonNode::Type::Real: return "floating point";
    case JsonNode::Type::String: return "string";
    case JsonNode::Type::Array: return "sequence";
    case JsonNode::Type::Object: return "map";
  }
  return "value";
}

class TreeBuilder {
 public:
  TreeBuilder(std::string_view text, const char** reached, const std::function<void(const JsonTree&)>& element)
      : text_(text), reached_(reached), element_(element) {}

  bool null() { return scalar(add(JsonNode::Type::Null, offset())); }
  bool boolean(bool value) {
    JsonNode& n = add(JsonNode::Type::Bool, offset());
    n.flag = value;
    return scalar(n);
  }
  bool number_integer(std::int64_t value) {
    JsonNode& n = add(JsonNode::Type::Int, number_end());
    n.number.i = value;
    return scalar(n);
  }
  bool number_unsigned(std::uint64_t value) {
    JsonNode& n = add(JsonNode::Type::Uint, number_end());
    n.number.u = value;
    return scalar(n);
  }
  bool number_float(double, const std::string& written) {
    const std::size_t end = number_end();
    const auto value = parse_real(written);
    if (!value) throw JsonFailure{"invalid number " + written, end};
    JsonNode& n = add(JsonNode::Type::Real, end);
    n.number.d = *value;
    return scalar(n);
  }
  bool string(std::string& value) {
    const auto at = static_cast<std::uint32_t>(tree_.pool.size());
    tree_.pool += value;
    JsonNode& n = add(JsonNode::Type::String, offset());
    n.text_at = at;
    n.text_size = static_cast<std::uint32_t>(value.size());
    return scalar(n);
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // never produced by JSON text

  bool start_object(std::size_t) { return open(JsonNode::Type::Object); }
  bool start_array(std::size_t) {
    if (depth_ == 0 && open_.empty() && !started_) {
      started_ = true;
      depth_ = 1;
      return true;
    }
    return open(JsonNode::Type::Array);
  }
  bool key(std::string& key) {
    key_at_ = static_cast<std::uint32_t>(tree_.pool.size());
    key_size_ = static_cast<std::uint32_t>(key.size());
    key_end_ = offset();
    tree_.pool += key;
    return true;
  }
  bool end_object() {
    refuse_duplicate_keys(open_.back());
    return close();
  }
  bool end_array() {
    if (open_.empty()) {  // the outer array
      depth_ = 0;
      return true;
    }
    return close();
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    // nlohmann says "[json.exception.parse_error.101] parse error at line 1,
    // column 2: syntax error ..."; the position is added in our own words.
    std::string_view what = error.what();
    if (const auto column = what.find("column "); column != std::string_view::npos) {
      if (const auto colon = what.find(": ", column); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    } else if (const auto colon = what.find("] "); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    }
    throw JsonFailure{"invalid JSON: " + std::string(what), position};
  }

 private:
  std::size_t offset() const { return static_cast<std::size_t>(*reached_ - text_.data()); }
  // nlohmann reads one character past a number before it reports it.
  std::size_t number_end() const {
    std::size_t end = offset();
    if (end > 0 && end <= text_.size() && !is_number_char(text_[end - 1])) --end;
    return end;
  }

  // A value at the top must be the array itself.
  void refuse_top_level(JsonNode::Type type, std::size_t end) {
    if (depth_ != 0) return;
    throw JsonFailure{"invalid type: " + type_name(type) + ", expected an array of entities", end};
  }

  JsonNode& add(JsonNode::Type type, std::size_t end) {
    refuse_top_level(type, end);
    if (open_.empty()) tree_.nodes.clear();  // a new element of the outer array
    JsonNode n;
    n.type = type;
    n.end = end;
    if (!open_.empty() && tree_.nodes[open_.back()].type == JsonNode::Type::Object) {
      n.key_at = key_at_;
      n.key_size = key_size_;
      n.key_end = key_end_;
    }
    n.next = static_cast<std::uint32_t>(tree_.nodes.size() + 1);
    tree_.nodes.push_back(n);
    return tree_.nodes.back();
  }

  bool scalar(const JsonNode&) {
    if (open_.empty()) finish_element();
    return true;
  }

  bool open(JsonNode::Type type) {
    add(type, offset());
    open_.push_back(static_cast<std::uint32_t>(tree_.nodes.size() - 1));
    return true;
  }

  bool close() {
    JsonNode& n = tree_.nodes[open_.back()];
    n.next = static_cast<std::uint32_t>(tree_.nodes.size());
    n.end = offset();
    open_.pop_back();
    if (open_.empty()) finish_element();
    return true;
  }

  void finish_element() {
    element_(tree_);
    tree_.pool.clear();
  }

  void refuse_duplicate_keys(std::uint32_t object) {
    std::vector<std::uint32_t>& members = members_;
    members.clear();
    for (std::uint32_t c = JsonTree::first_child(object); c < tree_.nodes.size(); c = tree_.nodes[c].next)
      members.push_back(c);
    const auto key = [&](std::uint32_t i) { return tree_.key(tree_.nodes[i]); };
    const auto fail = [&](std::uint32_t later) {
      throw JsonFailure{"duplicate field `" + std::string(key(later)) + "`", tree_.nodes[later].key_end};
    };
    if (members.size() <= 16) {
      for (std::size_t a = 1; a < members.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
          if (key(members[a]) == key(members[b])) fail(members[a]);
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

  std::string_view text_;
  const char** reached_;
  const std::function<void(const JsonTree&)>& element_;
  JsonTree tree_;
  std::vector<std::uint32_t> open_;
  std::vector<std::uint32_t> members_;  // scratch of refuse_duplicate_keys
  int depth_ = 0;
  bool started_ = false;
  std::uint32_t key_at_ = 0, key_size_ = 0;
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
  const char* reached = text.data();
  TreeBuilder builder(text, &reached, element);
  CountingIterator first(text.data(), &reached);
  CountingIterator last(text.data() + text.size(), &reached);
  nlohmann::json::sax_parse(first, last, &builder);
}

std::string describe(const JsonTree& tree, const JsonNode& node) {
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
