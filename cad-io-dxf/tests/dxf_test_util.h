// Helpers for the reader's tests: DXF text from group pairs, and reading it.
#pragma once

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "cad/io_dxf/dxf_reader.h"

namespace cad::dxf::testing {

// "code\nvalue\n" for each pair.
inline std::string pairs_text(std::initializer_list<std::pair<int, std::string>> pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

// A file with one section holding the given body text.
inline std::string section_text(const std::string& name, const std::string& body) {
  return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// The whole content of a file, as bytes.
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text handed to the reader a slice at a time, the way a caller that never
// holds it whole does: each slice runs from where it is asked for to the end
// of the line in which its `size`-th byte lies, copied into the reader's
// buffer (so a value the reader kept past the slice's reuse reads wrong).
class SlicedText final : public TextSource {
 public:
  SlicedText(std::string_view text, std::size_t size) : text_(text), size_(size) {}
  std::string_view read(std::size_t offset, std::string& buffer) override {
    if (offset >= text_.size()) return {};
    const std::size_t line_end = text_.find('\n', std::min(offset + size_, text_.size()) - 1);
    const std::size_t stop = line_end == std::string_view::npos ? text_.size() : line_end + 1;
    buffer.assign(text_.substr(offset, stop - offset));
    return buffer;
  }

 private:
  std::string_view text_;
  std::size_t size_;
};

inline DxfReadOutcome read_ok(const std::string& text) {
  auto read = read_dxf(text);
  if (auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << "read failed: " << *error;
    return DxfReadOutcome{};
  }
  return std::move(std::get<DxfReadOutcome>(read));
}

}  // namespace cad::dxf::testing
