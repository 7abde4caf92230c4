#include "cad/core/heap_reserve.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace cad {

void reserve_heap([[maybe_unused]] std::size_t bytes) {
#ifdef __EMSCRIPTEN__
  // What an earlier drawing gave back is handed out first (the allocator
  // walks its blocks to count it: a moment against a load's seconds).
  const auto given_back = static_cast<std::size_t>(mallinfo().fordblks);
  if (bytes <= given_back) return;
  bytes -= given_back;
  // The break is where the allocator takes fresh memory from.
  const auto in_use = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (bytes > SIZE_MAX - in_use) return;
  const std::size_t wanted = in_use + bytes;
  // Refused beyond the memory's maximum: the load then grows as it goes and
  // fails where it would have failed anyway.
  if (wanted > emscripten_get_heap_size()) emscripten_resize_heap(wanted);
#endif
}

}  // namespace cad
