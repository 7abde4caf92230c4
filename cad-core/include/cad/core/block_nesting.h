// How deep the drawing's block definitions nest: a reference inside a
// definition that holds a reference, and so on. Drawing, measuring and
// picking follow references only to kMaxBlockDepth levels; a file that nests
// deeper is told so when it loads.
#pragma once

#include <cstddef>
#include <string>

#include "cad/core/document.h"

namespace cad {

// The most levels of definitions any chain of references passes through (a
// block holding only lines is 1, a block inserting it 2); 0 without blocks.
// Walked with a stack of its own, in time linear in the definitions and
// their members, however deep they nest.
std::size_t deepest_block_nesting(const Document& doc);

// The load warning of a drawing whose blocks nest deeper than what is drawn.
std::string block_nesting_warning(std::size_t depth);

}  // namespace cad
