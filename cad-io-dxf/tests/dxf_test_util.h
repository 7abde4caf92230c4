// Helpers for the reader's tests: DXF text from group pairs, and reading it.
#pragma once

#include <filesystem>
#include <fstream>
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

inline DxfReadOutcome read_ok(const std::string& text) {
  auto read = read_dxf(text);
  if (auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << "read failed: " << *error;
    return DxfReadOutcome{};
  }
  return std::move(std::get<DxfReadOutcome>(read));
}

}  // namespace cad::dxf::testing
