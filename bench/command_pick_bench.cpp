// A pick inside a command (the one pick rule: what is drawn nearest the
// click within PICKBOX pixels) on drawings of 1,000 and 1,000,000 entities
// of the same density: lines, circles, arcs, closed polylines with a bulge
// and texts on a grid, 20,000 clicks at the same places in the cells. The
// spatial index hands over the few candidates near the click, so a pick
// should cost about the same in both; the ratio is printed. A plain timed
// main: run it by hand (scripts/bench.sh).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/geom/pick.h"
#include "cad/geom/pick_reach.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr double kCell = 20.0;
constexpr int kClicks = 20000;

double best_of(int rounds, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = SteadyClock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  return best;
}

// One entity per cell, the kinds in turn, on a square grid.
Document build(std::size_t count, std::size_t& side) {
  Document doc;
  side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t k = 0; k < count; ++k) {
    const double x = kCell * static_cast<double>(k % side), y = kCell * static_cast<double>(k / side);
    switch (k % 5) {
      case 0: doc.add_entity(make::line({x, y, 0}, {x + 12, y + 9, 0})); break;
      case 1: doc.add_entity(make::circle({x + 6, y + 6, 0}, 5)); break;
      case 2: doc.add_entity(make::arc({x + 6, y + 6, 0}, 6, 0, std::numbers::pi)); break;
      case 3: {
        Polyline p = make::polyline({{x, y, 0}, {x + 12, y, 0}, {x + 12, y + 10, 0}, {x, y + 10, 0}}, true);
        p.bulges = {0, 0.4, 0, 0};
        doc.add_entity(std::move(p));
        break;
      }
      default: doc.add_entity(make::text({x, y, 0}, "A12", 4)); break;
    }
  }
  DocumentLoading(doc).store().end_bulk_load();
  return doc;
}

struct Figures {
  double ms = 0;
  int picked = 0;
};

Figures time_picks(std::size_t count) {
  std::size_t side = 0;
  const Document doc = build(count, side);
  // The same offsets within a cell, in cells spread over the drawing.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> within(0.0, kCell);
  std::uniform_int_distribution<std::size_t> cell(0, std::min(side, std::size_t{31}) - 1);
  std::vector<Point2D> clicks;
  for (int i = 0; i < kClicks; ++i) {
    const double spread = static_cast<double>(side) / 32.0;
    clicks.push_back({kCell * std::floor(static_cast<double>(cell(random)) * spread) + within(random),
                      kCell * std::floor(static_cast<double>(cell(random)) * spread) + within(random)});
  }
  Figures f;
  const geom::PickReachScope reach(geom::pickbox_reach(doc.sysvars(), 2.0));
  f.ms = best_of(5, [&] {
    f.picked = 0;
    for (const Point2D& p : clicks)
      if (geom::pick_edit_entity(doc, p)) ++f.picked;
  });
  return f;
}

}  // namespace

int main() {
  const Figures small = time_picks(1000);
  const Figures large = time_picks(1000000);
  std::printf("%d picks at 2 px a unit, PICKBOX 3\n", kClicks);
  std::printf("  1,000 entities:     %8.2f ms (%d picked)\n", small.ms, small.picked);
  std::printf("  1,000,000 entities: %8.2f ms (%d picked)\n", large.ms, large.picked);
  std::printf("  ratio 1,000,000 / 1,000: %.2f\n", large.ms / small.ms);
  return 0;
}
