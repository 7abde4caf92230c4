// Building a CDB1 stream: the number section and the JSON text of the entries
// grow side by side, and finish() puts the header in front of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/engine/json_text.h"

namespace cad::display {

// 1 Line ... 10 Text; 0 for every kind whose geometry travels as JSON.
int cdb1_kind_code(std::string_view type);

// The entry text, kept in the stream's byte buffer: finish() then puts the
// header and the numbers in front of it in place instead of copying the text
// into a second buffer (the text is most of the stream).
class Cdb1Text {
 public:
  void push_back(char c) { bytes_.push_back(static_cast<std::uint8_t>(c)); }
  Cdb1Text& operator+=(char c) {
    push_back(c);
    return *this;
  }
  Cdb1Text& operator+=(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Appends `text` as a JSON string: `"` and `\` escaped, tab, line feed and
// carriage return as \t \n \r, other control characters as \u00xx, the rest
// unchanged (a byte that is not valid UTF-8 becomes U+FFFD, as the JSON
// writer does, so the page can always decode the section).
void append_json_string(std::string& out, std::string_view text);
void append_json_string(Cdb1Text& out, std::string_view text);

class Cdb1Stream {
 public:
  explicit Cdb1Stream(std::size_t expected_records);

  // One entry from a display record, as the normal writer encodes it.
  void add_record(const Json& record);

  // For writers that write an entry by hand: opens it (the separating comma
  // included) and gives the section sizes so far.
  Cdb1Text& begin_entry();
  std::vector<double>& numbers() { return numbers_; }

  // Header, numbers and JSON text; empty when a section outgrows the header's
  // 32-bit lengths (the page then rejects the stream and reads the JSON list).
  std::vector<std::uint8_t> finish();

 private:
  std::vector<double> numbers_;
  Cdb1Text text_;
  std::uint32_t entries_ = 0;
};

}  // namespace cad::display
