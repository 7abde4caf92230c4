// Picks and selection windows on block references against the same on
// lines: 100,000 references of a 50-member block, placed where 100,000 lines
// of the other drawing lie, clicked and window-selected the same way. A
// reference is met by its drawn shapes, so each candidate costs more than a
// line; the spatial index keeps the candidates few. Also times the end of a
// bulk load, where every reference is boxed from its definition (measured
// once). A plain timed main: run it by hand; it prints the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "cad/command/selection/selection.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kSide = 317;  // kSide² ≈ 100,000 placements
constexpr double kCell = 10.0;
constexpr int kMembers = 50;

double ms_since(SteadyClock::time_point t0) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

double best_of(int rounds, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = SteadyClock::now();
    work();
    best = std::min(best, ms_since(t0));
  }
  return best;
}

// Lines from (x, y) to (x + 4, y + 3) on a grid, or references there to a
// block of 50 lines stacked across the same 4 × 3 box.
Document build(bool references, double& load_ms) {
  Document doc;
  if (references) {
    std::vector<EntityId> members;
    for (int i = 0; i < kMembers; ++i) {
      const double y = 3.0 * i / (kMembers - 1);
      members.push_back(doc.add_entity(make::line({0, y, 0}, {4, 3 - y, 0})));
    }
    define_block(doc, "SYMBOL", members);
  }
  const auto t0 = SteadyClock::now();
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < kSide; ++i)
    for (std::size_t j = 0; j < kSide; ++j) {
      const double x = kCell * static_cast<double>(i), y = kCell * static_cast<double>(j);
      if (references) doc.add_entity(make::block_reference("SYMBOL", {x, y, 0}, {}));
      else doc.add_entity(make::line({x, y, 0}, {x + 4, y + 3, 0}));
    }
  DocumentLoading(doc).store().end_bulk_load();
  load_ms = ms_since(t0);
  return doc;
}

struct Figures {
  double load_ms, click_us, window_ms, crossing_ms;
  std::size_t picked, windowed, crossed;
};

Figures measure(bool references) {
  Figures f{};
  const Document doc = build(references, f.load_ms);
  constexpr int kClicks = 20'000;
  f.click_us = best_of(5, [&] {
                 f.picked = 0;
                 for (int k = 0; k < kClicks; ++k) {
                   // Every other click on the middle of a drawn shape, the rest between placements.
                   const double x = kCell * (k % kSide) + (k % 2 == 0 ? 2.0 : 7.0);
                   const double y = kCell * ((k * 7) % kSide) + 1.5;
                   if (pick_entity(doc, {x, y}, 0.2)) ++f.picked;
                 }
               }) * 1000.0 / kClicks;
  // A window over a tenth of the placements, its edges through some of them.
  const Point2D a{1000.5, 1000.5}, b{1000.5 + 1002.0, 1000.5 + 1002.0};
  f.window_ms = best_of(5, [&] { f.windowed = window_selection(doc, a, b, false).size(); });
  f.crossing_ms = best_of(5, [&] { f.crossed = window_selection(doc, a, b, true).size(); });
  return f;
}

}  // namespace

int main() {
  const Figures lines = measure(false);
  const Figures refs = measure(true);
  std::printf("%-28s %12s %12s %8s\n", "", "100k lines", "100k refs", "ratio");
  std::printf("%-28s %10.1f ms %10.1f ms %7.2fx\n", "bulk load (ends boxing)", lines.load_ms, refs.load_ms,
              refs.load_ms / lines.load_ms);
  std::printf("%-28s %10.2f us %10.2f us %7.2fx   (%zu / %zu picked of 20000)\n", "click pick", lines.click_us,
              refs.click_us, refs.click_us / lines.click_us, lines.picked, refs.picked);
  std::printf("%-28s %10.2f ms %10.2f ms %7.2fx   (%zu / %zu)\n", "window selection", lines.window_ms, refs.window_ms,
              refs.window_ms / lines.window_ms, lines.windowed, refs.windowed);
  std::printf("%-28s %10.2f ms %10.2f ms %7.2fx   (%zu / %zu)\n", "crossing selection", lines.crossing_ms,
              refs.crossing_ms, refs.crossing_ms / lines.crossing_ms, lines.crossed, refs.crossed);
  return 0;
}
