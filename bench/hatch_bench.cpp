// Boundary tracing and hatch pattern expansion at two sizes each, reported
// as the ratio of the large to the small.
//
// A HATCH pick inside a 10 × 10 square of four lines among N short slanted
// lines on a grid (N = 1,000 and 1,000,000): the search asks the spatial
// index about a square around the pick that grows until the region lies in
// it, and the rays it first casts from the pick cross a row and a column of
// the grid, so the larger drawing costs more by the square root of N at
// worst, not by N.
//
// ANSI31 (45°) at a fine spacing over a polygon of 100 and of 10,000
// vertices of the same size, so both have the same lines: each line asks
// only the edges near it, so the vertex count barely shows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "cad/geom/boundary.h"
#include "cad/geom/hatch_pattern.h"

using namespace cad;
using Clock = std::chrono::steady_clock;

namespace {

template <class Work>
double best_microseconds(int rounds, Work work) {
  double best = INFINITY;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return best;
}

double pick_microseconds(std::size_t lines) {
  Document doc;
  const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(lines)));
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < side; ++i)
    for (std::size_t j = 0; j < side; ++j) {
      const double x = 2.0 * i, y = 2.0 * j;
      doc.add_entity(make::line({x, y, 0}, {x + 1, y + 1, 0}));
    }
  DocumentLoading(doc).store().end_bulk_load();
  // The square in the middle of the grid, its corners off the grid's ends;
  // the pick inside it, level with the middle of a row of the grid.
  const double c = static_cast<double>(side) + 0.5;
  const Point2D pick{c + 5.1, 2 * std::floor((c + 5) / 2) + 0.5};
  doc.add_entity(make::line({c, c, 0}, {c + 10, c, 0}));
  doc.add_entity(make::line({c + 10, c, 0}, {c + 10, c + 10, 0}));
  doc.add_entity(make::line({c + 10, c + 10, 0}, {c, c + 10, 0}));
  doc.add_entity(make::line({c, c + 10, 0}, {c, c, 0}));
  std::size_t found = 0;
  const double us = best_microseconds(200, [&] {
    found += geom::trace_boundary(doc, pick, true, Space::model()).size();
  });
  if (found != 200) std::printf("the square was not found (%zu loops)\n", found);
  return us;
}

double hatch_microseconds(int vertices) {
  std::vector<Point3D> loop;
  for (int k = 0; k < vertices; ++k) {
    const double a = 2 * std::numbers::pi * (k + 0.5) / vertices;
    loop.push_back({100 * std::cos(a), 100 * std::sin(a), 0});
  }
  Hatch hatch = make::hatch("ANSI31", {loop});
  hatch.pattern_defs.push_back({.angle = std::numbers::pi / 4, .offset_x = -2.245, .offset_y = 2.245, .spacing = 3.175});
  hatch.pattern_scale = 0.01;  // lines 0.03175 apart: about 6,300 of them
  std::size_t segments = 0;
  const double us = best_microseconds(5, [&] { segments = geom::hatch_pattern_lines(hatch).segments.size(); });
  std::printf("  %d vertices: %zu segments\n", vertices, segments);
  return us;
}

}  // namespace

int main() {
  const double small_pick = pick_microseconds(1'000);
  const double large_pick = pick_microseconds(1'000'000);
  const double few = hatch_microseconds(100);
  const double many = hatch_microseconds(10'000);
  std::printf("%-40s %12s %12s %8s\n", "operation (µs, best)", "small", "large", "ratio");
  std::printf("%-40s %12.1f %12.1f %8.2f\n", "HATCH pick, 1,000 vs 1,000,000 lines", small_pick, large_pick,
              large_pick / small_pick);
  std::printf("%-40s %12.1f %12.1f %8.2f\n", "ANSI31 lines, 100 vs 10,000 vertices", few, many, many / few);
  return 0;
}
