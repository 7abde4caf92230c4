// Window selection benchmark: select about 100,000 of 1,000,000 lines with a
// window and with a crossing rectangle, through the spatial index, in draw
// order. A plain timed main: run it by hand.
#include <chrono>
#include <cstdio>
#include <random>

#include "cad/command/selection/selection_controller.h"
#include "cad/core/entity_factory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

int main() {
  const std::size_t n = 1'000'000;
  Drawing drawing;
  Document& doc = drawing.doc();
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0), len(-2.0, 2.0);
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + len(rng), a.y + len(rng), 0}));
  }
  DocumentLoading(doc).store().end_bulk_load();
  doc.change_sysvars().set_int("PICKADD", 0);  // each window replaces the selection

  SelectionController selection;
  for (bool crossing : {false, true}) {
    double best_ms = 1e9;
    std::size_t count = 0;
    for (int round = 0; round < 5; ++round) {
      const auto t0 = SteadyClock::now();
      // A 3162 x 3162 window covers a tenth of the drawing.
      selection.select_window(drawing, {1000, 1000}, {4162, 4162}, crossing);
      const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
      best_ms = std::min(best_ms, ms);
      count = selection.selection().ids().size();
    }
    std::printf("%-9s %7zu of %zu entities selected in %7.1f ms (best of 5)\n", crossing ? "crossing" : "window",
                count, n, best_ms);
  }
  return 0;
}
