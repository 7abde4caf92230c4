// A pick (the one pick rule: what is drawn nearest the click within PICKBOX
// pixels) on drawings of 1,000 and 1,000,000 entities of the same density:
// lines, circles, arcs, closed polylines with a bulge and texts on a grid,
// 20,000 clicks at the same places in the cells. Timed twice: a click as the
// engine answers it (with no command running, PICKADD 0, so the selection
// stays one entity), and the picker alone, with the spatial index's answers
// alone beside it. The spatial index hands over the few candidates near the
// click, so a pick should cost about the same in both drawings; the ratios
// are printed. A plain timed main: run it by hand (scripts/bench.sh).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "cad/geom/pick.h"
#include "cad/geom/pick_reach.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr double kCell = 20.0;
constexpr int kClicks = 20000;

// One entity per cell, the kinds in turn, on a square grid.
void build(Document& doc, std::size_t count, std::size_t& side) {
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
}

// A drawing with the clicks made on it.
struct Case {
  Engine engine;
  Document& doc = engine.drawing().doc();
  double click_ms = 1e300;  // the engine's answer to the click
  std::vector<Point2D> clicks;
  double best_ms = 1e300;
  double query_ms = 1e300;  // the spatial index's answer alone
  int picked = 0;
};

void prepare(Case& c, std::size_t count) {
  std::size_t side = 0;
  build(c.doc, count, side);
  c.engine.set_sysvar("PICKADD", "0");
  c.engine.view().set_view(2.0, 0, 0);
  // The same offsets within a cell, in 32 × 32 cells spread over the drawing.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> within(0.0, kCell);
  std::uniform_int_distribution<std::size_t> cell(0, std::min(side, std::size_t{32}) - 1);
  const double spread = static_cast<double>(side) / 32.0;
  for (int i = 0; i < kClicks; ++i)
    c.clicks.push_back({kCell * std::floor(static_cast<double>(cell(random)) * spread) + within(random),
                        kCell * std::floor(static_cast<double>(cell(random)) * spread) + within(random)});
}

// One round of the clicks; the best round is kept.
void time_round(Case& c) {
  const geom::PickReachScope reach(geom::pickbox_reach(c.doc.sysvars(), 2.0));
  int picked = 0;
  const auto t0 = SteadyClock::now();
  for (const Point2D& p : c.clicks)
    if (geom::pick_edit_entity(c.doc, p)) ++picked;
  c.best_ms = std::min(c.best_ms, std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  c.picked = picked;
  std::size_t found = 0;
  const double r = geom::pickbox_reach(c.doc.sysvars(), 2.0);
  const auto t1 = SteadyClock::now();
  for (const Point2D& p : c.clicks) found += c.doc.store().views_intersecting({p.x - r, p.y - r, p.x + r, p.y + r}).size();
  c.query_ms = std::min(c.query_ms, std::chrono::duration<double, std::milli>(SteadyClock::now() - t1).count());
  if (found == 0) std::printf("no candidates\n");
  const auto t2 = SteadyClock::now();
  for (const Point2D& p : c.clicks) c.engine.click(p.x, p.y, false);
  c.click_ms = std::min(c.click_ms, std::chrono::duration<double, std::milli>(SteadyClock::now() - t2).count());
}

}  // namespace

int main() {
  Case small, large;
  prepare(small, 1000);
  prepare(large, 1000000);
  // Rounds taken in turn, so a busy moment of the machine falls on both.
  for (int round = 0; round < 15; ++round) {
    time_round(small);
    time_round(large);
  }
  std::printf("%d picks at 2 px a unit, PICKBOX 3, best of 15 rounds\n", kClicks);
  std::printf("clicks answered by the engine:\n");
  std::printf("  1,000 entities:     %8.2f ms\n", small.click_ms);
  std::printf("  1,000,000 entities: %8.2f ms\n", large.click_ms);
  std::printf("  ratio 1,000,000 / 1,000: %.2f\n", large.click_ms / small.click_ms);
  std::printf("the picker alone:\n");
  std::printf("  1,000 entities:     %8.2f ms (%d picked; the index's answers alone %.2f ms)\n", small.best_ms,
              small.picked, small.query_ms);
  std::printf("  1,000,000 entities: %8.2f ms (%d picked; the index's answers alone %.2f ms)\n", large.best_ms,
              large.picked, large.query_ms);
  std::printf("  ratio 1,000,000 / 1,000: %.2f\n", large.best_ms / small.best_ms);
  return 0;
}
