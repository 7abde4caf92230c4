// The DWG versions this reader accepts. Every accepted version is decoded
// the same way; they differ only in where the section records begin.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cad::dwg {

struct DwgVersion {
  std::string_view text;        // the six characters at the start of the file
  std::string_view name;        // what answers and log lines call it
  std::size_t records_begin;    // byte where the section records start
};

// The row for the six characters, or nothing when the version is refused.
std::optional<DwgVersion> find_dwg_version(std::string_view six_characters);

}  // namespace cad::dwg
