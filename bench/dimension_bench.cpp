// Cost of the dimension operations against the size of the drawing:
// regen_dimensions over 1,000 and 100,000 associative dimensions (each
// re-derived from a line that moved, so the work grows with their number:
// the ratio should be near 100), and one whole DIMLINEAR (three clicks as the
// page sends them) in an empty and a 1,000,000-entity drawing (it touches
// one entity, so the ratio should be near 1). Runs natively and, built with
// em++, in WebAssembly under Node (scripts/bench-wasm.sh dimension_bench). Times
// are processor time. "dimension_bench regen N" times one regen size alone,
// for a profiler.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "cad/engine/engine.h"
#include "followed_lines.h"
#include "kept_memory.h"
#include "random_lines.h"

using namespace cad;

namespace {

// Processor time, not wall time: the machine may be shared.
struct Clock {
  using time_point = std::clock_t;
  static time_point now() { return std::clock(); }
};

double milliseconds_since(Clock::time_point start) {
  return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Best of a few regens, every referenced line moved before each.
double regen_milliseconds(std::size_t dimensions) {
  Engine engine;
  Document& doc = engine.drawing().doc();
  const std::vector<EntityId> lines = bench::add_followed_lines(doc, dimensions, 0.0);

  double best = 1e300;
  for (int round = 1; round <= 5; ++round) {
    for (const EntityId& id : lines) {
      Line moved = entity_as<Line>(*doc.get_entity(id));
      moved.end.x = 10.0 + round;
      doc.replace_entity(id, moved);
    }
    const auto start = Clock::now();
    const std::string answer = engine.regen_dimensions();
    best = std::min(best, milliseconds_since(start));
    if (answer.find("\"updated\":" + std::to_string(dimensions)) == std::string::npos)
      std::printf("regen answered %s\n", answer.c_str());
    // Every dimension must have changed: one already in step costs no
    // store or undo work, and the figure would flatter the regen.
    const std::vector<EntityId> followers = doc.store().followers_of(lines.back());
    const auto* dim = followers.empty() ? nullptr : entity_if<DimensionEntity>(*doc.get_entity(followers.front()));
    if (!dim || dim->actual_measurement != 10.0 + round) std::printf("regen left a dimension behind its line\n");
  }
  return best;
}

// Mean of many whole DIMLINEAR commands in a drawing of `entities` lines.
double dimlinear_microseconds(std::size_t entities, int commands) {
  Engine engine;
  bench::add_random_lines(engine.drawing().doc(), entities, 7);

  const std::size_t before = engine.entity_count();
  const auto start = Clock::now();
  for (int i = 0; i < commands; ++i) {
    const double x = 20'000.0 + i * 10.0;  // away from the lines: no snap lands on them
    engine.begin_command("DIMLINEAR");
    engine.click(x, 0, false);
    engine.click(x + 5, 0, false);
    engine.click(x + 2, 3, false);
  }
  const double elapsed = milliseconds_since(start);
  if (engine.entity_count() != before + static_cast<std::size_t>(commands)) std::printf("dimensions missing\n");
  return elapsed * 1000.0 / commands;
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory();
  if (argc == 3 && std::string(argv[1]) == "regen") {
    const std::size_t dimensions = std::stoul(argv[2]);
    std::printf("regen_dimensions, %zu dims: %.3f ms\n", dimensions, regen_milliseconds(dimensions));
    return 0;
  }
  // Smallest first: memory a larger case gives back stays with the process,
  // and a smaller case run after it would reuse it without the first touch
  // of fresh pages the larger case paid.
  const double regen_small = regen_milliseconds(1'000);
  const double regen_middle = regen_milliseconds(10'000);
  const double regen_large = regen_milliseconds(100'000);
  const int commands = 2000;
  const double dim_empty = dimlinear_microseconds(0, commands);
  const double dim_large = dimlinear_microseconds(1'000'000, commands);
  std::printf("%-40s %14s %14s %8s\n", "operation", "small", "large", "ratio");
  std::printf("%-40s %11.3f ms %11.3f ms %8.1f\n", "regen_dimensions, 1,000 / 100,000 dims", regen_small, regen_large,
              regen_large / regen_small);
  // The ratio from 10,000 leaves out the smallest case, which runs from the
  // processor's caches.
  std::printf("%-40s %11.3f ms %11.3f ms %8.1f\n", "regen_dimensions, 10,000 / 100,000 dims", regen_middle, regen_large,
              regen_large / regen_middle);
  std::printf("%-40s %11.1f us %11.1f us %8.2f\n", "DIMLINEAR, empty / 1,000,000 entities", dim_empty, dim_large,
              dim_large / dim_empty);
  return 0;
}
