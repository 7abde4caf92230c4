// Making room in the heap before a large build. In WebAssembly the module's
// memory grows step by step as it fills, each step a fresh stretch of memory
// and a new view of it on the page; a file load that knows its size asks for
// the room once. Natively the system allocator needs no such help.
#pragma once

#include <cstddef>

namespace cad {

// Grows the memory so that at least `bytes` lie free above what is in use
// (nothing when they already do, or outside WebAssembly).
void reserve_heap(std::size_t bytes);

}  // namespace cad
