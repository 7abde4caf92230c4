// Object-snap benchmark: the snap work of one pointer move during a command
// (constrain the pointer, resolve snap and tracking, write the answer's JSON)
// with the default OSMODE, over lines spread on a grid, for a 1,000-line and
// a 1,000,000-line drawing at the same density. The snap scene comes from
// the spatial index, so the two should cost about the same. A plain timed
// main: run it by hand.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/answer_json.h"
#include "cad/snap/pointer_constraint.h"
#include "cad/snap/snap_engine.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr double kCell = 10.0;

// side × side cells, one line per cell, leaning alternately so that
// neighbouring lines cross.
void fill_grid(Document& doc, std::size_t side) {
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      const double x = kCell * static_cast<double>(i), y = kCell * static_cast<double>(j);
      Line line = (i + j) % 2 == 0 ? make::line({x, y, 0}, {x + 12, y + 7, 0}) : make::line({x, y + 7, 0}, {x + 12, y, 0});
      line.props.layer = LayerId{};
      doc.add_entity(std::move(line));
    }
  }
  DocumentLoading(doc).store().end_bulk_load();
}

struct Figures {
  std::size_t lines = 0;
  double us_per_move = 0;
  double us_per_candidates = 0;
  double scene_size = 0;
  double snapped_share = 0;
};

Figures run(std::size_t side, std::size_t moves) {
  Document doc;
  fill_grid(doc, side);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(0.0, kCell * static_cast<double>(side));
  std::vector<Point2D> pointer(moves);
  for (Point2D& p : pointer) p = {coord(rng), coord(rng)};

  SnapEngine snaps;
  std::optional<Point2D> last_point = Point2D{0, 0};
  std::size_t scene_total = 0, snapped = 0, bytes = 0;
  // One untimed pass warms the caches the timed pass will also see.
  for (std::size_t i = 0; i < std::min<std::size_t>(moves, 1000); ++i) snaps.resolve_point(doc, pointer[i]);

  auto t0 = SteadyClock::now();
  for (const Point2D& raw : pointer) {
    const ConstrainedPoint constrained = constrain_pointer(doc.sysvars(), raw, last_point);
    const PointResolution resolved = snaps.resolve_point(doc, constrained.point);
    bytes += pointer_move_text(
                 PointerMoveAnswer{constrained, std::nullopt, resolved.snap, snaps.tracker().lines(), resolved.point})
                 .size();
    scene_total += snaps.scene().size();
    snapped += resolved.snap.has_value();
  }
  const double move_us = std::chrono::duration<double, std::micro>(SteadyClock::now() - t0).count();

  std::size_t listed = 0;
  t0 = SteadyClock::now();
  for (const Point2D& p : pointer) listed += snap_candidates_text(snaps.query_snap_candidates(doc, p)).size();
  const double list_us = std::chrono::duration<double, std::micro>(SteadyClock::now() - t0).count();
  if (bytes == 0 || listed == 0) std::puts("(no output?)");

  const double n = static_cast<double>(moves);
  return {side * side, move_us / n, list_us / n, static_cast<double>(scene_total) / n, static_cast<double>(snapped) / n};
}

void print(const Figures& f) {
  std::printf("%9zu lines: pointer move %7.2f us, query_snap_candidates %7.2f us (scene %.1f entities, %.0f%% snapped)\n",
              f.lines, f.us_per_move, f.us_per_candidates, f.scene_size, 100.0 * f.snapped_share);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t moves = argc > 1 ? std::stoul(argv[1]) : 20'000;
  const Figures small = run(32, moves);     // 1,024 lines
  const Figures large = run(1000, moves);   // 1,000,000 lines
  print(small);
  print(large);
  std::printf("ratio 1,000,000 / 1,000: pointer move %.2f, candidates %.2f\n", large.us_per_move / small.us_per_move,
              large.us_per_candidates / small.us_per_candidates);
  return 0;
}
