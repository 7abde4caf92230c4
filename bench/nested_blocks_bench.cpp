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

namespace {

std::string nested_file(int levels, bool users_first) {
  std::string blocks;
  for (int k = 0; k < levels; ++k) {
    const int i = users_first ? levels - 1 - k : k;
    blocks += fmt::format("0\nBLOCK\n2\nB{}\n70\n0\n10\n0\n20\n0\n", i);
    if (i == 0) blocks += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    else blocks += fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n1\n20\n0\n", i - 1);
    blocks += "0\nENDBLK\n";
  }
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n0\n20\n0\n", levels - 1) + "0\nENDSEC\n0\nEOF\n";
}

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
      const double seconds = load_seconds(nested_file(levels, users_first));
      if (levels == 250) base = seconds;
      std::printf("  %5d levels: %8.3f ms  (%.1f x the 250-level load)\n", levels, seconds * 1e3, seconds / base);
    }
  }
}
