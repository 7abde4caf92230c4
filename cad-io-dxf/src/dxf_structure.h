// Names of the file structure that the writer lays out and the reader looks
// for: the blocks that hold the entities of model and paper space, and the
// section in which this program keeps the tables no other reader knows.
#pragma once

#include <algorithm>
#include <string_view>

#include "cad/core/number_text.h"

namespace cad::dxf {

inline constexpr std::string_view kOwnTablesSection = "QUILLMAR_TABLES";

// The clip of a block reference: an extended record in the reference's
// extension dictionary under this entry, holding 290 inverted, 291 switched
// off (the boundary then kept aside) and 10/20/30 per boundary vertex.
inline constexpr std::string_view kReferenceClipEntry = "QUILLMAR_XCLIP";

enum class LayoutBlock { None, Model, Paper };

// *Model_Space, *Paper_Space and the numbered paper spaces (*Paper_Space0,
// ...), in any letter case.
inline LayoutBlock layout_block_kind(std::string_view name) {
  constexpr std::string_view model = "*Model_Space", paper = "*Paper_Space";
  if (equals_ignoring_ascii_case(name, model)) return LayoutBlock::Model;
  if (name.size() < paper.size() || !equals_ignoring_ascii_case(name.substr(0, paper.size()), paper))
    return LayoutBlock::None;
  const bool numbered = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(paper.size()), name.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
  return numbered ? LayoutBlock::Paper : LayoutBlock::None;
}

inline bool is_layout_block_name(std::string_view name) { return layout_block_kind(name) != LayoutBlock::None; }

}  // namespace cad::dxf
