// Memory a run gives back stays with the process, as it stays with the page's
// WebAssembly module, whose memory never shrinks. Without this, glibc hands
// every block above its mmap threshold (at most 32 MB) and the heap's free top
// back to the system at once: a large case then pays the first touch of fresh
// pages on every run while a small case reuses what the run before it freed,
// and on a virtual machine those faults can cost more than the work itself, so
// a ratio of the two measures the allocator rather than the code.
#pragma once

#include <malloc.h>

#include <limits>

// Built with em++ the module keeps its memory already, and mallopt has no
// such settings there.
inline void keep_freed_memory() {
#ifndef __EMSCRIPTEN__
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}
