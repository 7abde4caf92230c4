// Times an engine's load_dxf of blocks nested 250, 1,000, 2,000 and 6,000
// deep (block Bi holds a reference to B(i-1); the drawing inserts the
// deepest), with each block written before and after the block it inserts,
// then the display list of what loaded. Reports each time and its ratio to
// the 250-level time of the same order in this run: linear loading gives
// ratios near 4, 8 and 24.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "cad/engine/engine.h"
#include "../packages/cad-wasm/tests/nested_blocks_file.h"

namespace {

using cad::test_files::nested_blocks_file;

// The best of a few runs, in seconds.
double load_seconds(const std::string& text) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    cad::Engine engine;
    const auto start = std::chrono::steady_clock::now();
    engine.load_dxf(text);
    engine.display_list();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  for (const bool users_first : {false, true}) {
    std::printf("%s\n", users_first ? "each block before the block it inserts" : "each block after the block it inserts");
    double base = 0;
    for (const int levels : {250, 1000, 2000, 6000}) {
      const double seconds = load_seconds(nested_blocks_file(levels, users_first));
      if (levels == 250) base = seconds;
      std::printf("  %5d levels: %8.3f ms  (%.1f x the 250-level load)\n", levels, seconds * 1e3, seconds / base);
    }
  }
}
