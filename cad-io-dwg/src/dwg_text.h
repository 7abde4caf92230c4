// Names and texts in the file are UTF-8; a damaged file may hold anything.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cad::dwg {

// The bytes as UTF-8 text, each invalid sequence (its longest valid start,
// or one byte) replaced by U+FFFD.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);

bool is_valid_utf8(std::span<const std::uint8_t> bytes);

}  // namespace cad::dwg
