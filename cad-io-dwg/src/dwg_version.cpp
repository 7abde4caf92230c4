/*
 * Looks up a six-character version text in a fixed table of seven accepted versions and answers
 * that entry, or nothing for any other text.
 */
#include "cad/io_dwg/dwg_version.h"

#include <array>

namespace cad::dwg {

namespace {
constexpr std::array<DwgVersion, 7> kVersions{{
    {"AC1014", "AC1014", 13},
    {"AC1015", "AC1015", 13},
    {"AC1018", "AC1018", 13},
    {"AC1021", "AC1021", 13},
    {"AC1024", "AC1024", 13},
    {"AC1027", "AC1027", 11},
    {"AC1032", "AC1032", 13},
}};
}  // namespace

std::optional<DwgVersion> find_dwg_version(std::string_view six_characters) {
  for (const DwgVersion& version : kVersions)
    if (version.text == six_characters) return version;
  return std::nullopt;
}

}  // namespace cad::dwg
