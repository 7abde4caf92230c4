// OVERKILL on 10,000 and 100,000 lines, one in ten a copy (some reversed) or
// a piece lying on the line before it, over an area that grows with the count
// (the same density): the duplicate search alone, bucketed and pairwise, and
// the whole command (search, removals, one undo step). The bucketed search
// grows with the count; comparing every pair grows with its square, so it is
// timed on the smaller drawing only.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/duplicates.h"
#include "kept_memory.h"

using namespace cad;

namespace {

void add_lines(Document& doc, std::size_t count) {
  std::mt19937_64 rng(11);
  const double side = 30.0 * std::sqrt(static_cast<double>(count));
  std::uniform_real_distribution<double> coord(0.0, side), unit(0.0, 1.0);
  DocumentLoading(doc).store().begin_bulk_load();
  Point3D a, b;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 10 == 9) {
      const double s = 0.3 * unit(rng), e = 0.6 + 0.4 * unit(rng);
      if (i % 20 == 9) doc.add_entity(make::line(b, a));
      else doc.add_entity(make::line({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), 0},
                                     {a.x + e * (b.x - a.x), a.y + e * (b.y - a.y), 0}));
      continue;
    }
    const double angle = std::numbers::pi * unit(rng), length = 1 + 19 * unit(rng);
    a = {coord(rng), coord(rng), 0};
    b = {a.x + length * std::cos(angle), a.y + length * std::sin(angle), 0};
    doc.add_entity(make::line(a, b));
  }
  DocumentLoading(doc).store().end_bulk_load();
}

// Processor time: the machine may be shared, and waiting is not work.
double cpu_milliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Run>
double best_milliseconds(int rounds, Run run) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const double start = cpu_milliseconds();
    run();
    best = std::min(best, cpu_milliseconds() - start);
  }
  return best;
}

double search(std::size_t count, bool pairwise, std::size_t& found) {
  Document doc;
  add_lines(doc, count);
  const std::vector<EntityId> ids = geom::drawn_entities(doc);
  return best_milliseconds(pairwise ? 1 : 9, [&] {
    found = pairwise ? geom::duplicate_entities_pairwise(doc, ids, 1e-4).size()
                     : geom::duplicate_entities(doc, ids, 1e-4).size();
  });
}

double command(std::size_t count, std::size_t& left) {
  const CommandRegistry registry = build_command_registry();
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    Drawing drawing;
    add_lines(drawing.doc(), count);
    CommandSession session(drawing, registry);
    best = std::min(best, best_milliseconds(1, [&] {
      session.begin_command("OVERKILL");
      session.enter_text("");
    }));
    left = drawing.doc().entity_count();
  }
  return best;
}

}  // namespace

int main() {
  keep_freed_memory();
  std::size_t small_found = 0, large_found = 0, pair_found = 0, small_left = 0, large_left = 0;
  const double small = search(10'000, false, small_found);
  const double large = search(100'000, false, large_found);
  const double pairs = search(10'000, true, pair_found);
  const double small_command = command(10'000, small_left);
  const double large_command = command(100'000, large_left);
  std::printf("%-44s %10s %10s %8s\n", "operation (processor ms, best run)", "10,000", "100,000", "ratio");
  std::printf("%-44s %10.2f %10.2f %8.2f\n", "duplicate search, buckets", small, large, large / small);
  std::printf("%-44s %10.2f %10s %8s\n", "duplicate search, every pair", pairs, "-", "-");
  std::printf("%-44s %10.2f %10.2f %8.2f\n", "OVERKILL command (search, removal, undo step)", small_command,
              large_command, large_command / small_command);
  std::printf("removed: %zu and %zu (pairwise %zu); left after the command: %zu and %zu\n", small_found, large_found,
              pair_found, small_left, large_left);
  if (small_found != pair_found) std::printf("the buckets and the pairs disagree\n");
  return 0;
}
