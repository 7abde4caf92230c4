#include "cad/core/heap_reserve.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace cad {

void reserve_heap([[maybe_unused]] std::size_t bytes) {
#ifdef __EMSCRIPTEN__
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
