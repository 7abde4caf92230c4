// Cost of one interactive TRIM pick with every entity a cutting edge (the
// pick found, the edges that can cross the target gathered, the piece cut
// off, one undo step committed) in a 1,000-entity and a 1,000,000-entity
// drawing. A pick touches one target and its neighbours, so the two should
// cost about the same; the ratio is what this reports.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

double nanoseconds_per_pick(std::size_t entities, int picks) {
  Drawing drawing;
  Document& doc = drawing.doc();
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < entities; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0}));
  }
  DocumentLoading(doc).store().end_bulk_load();

  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  session.begin_command("TRIM");
  session.right_click(0, 0);  // no edge chosen: every entity cuts

  SteadyClock::duration spent{};
  for (int i = 0; i < picks; ++i) {
    // A fresh cross beside the drawing for each pick: the target and its cutter.
    const double y = 20'000.0 + 10.0 * i;
    doc.add_entity(make::line({0, y, 0}, {10, y, 0}));
    doc.add_entity(make::line({5, y - 1, 0}, {5, y + 1, 0}));
    const auto start = SteadyClock::now();
    session.click(8, y, false, 1.0);
    spent += SteadyClock::now() - start;
  }
  if (doc.entity_count() != entities + 2u * static_cast<std::size_t>(picks))
    std::printf("the picks did not trim\n");
  return std::chrono::duration<double, std::nano>(spent).count() / picks;
}

}  // namespace

int main(int argc, char** argv) {
  // A count on the command line shortens the run (a walk of the drawing per
  // pick makes 2,000 picks take minutes).
  const int picks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
  const double small = nanoseconds_per_pick(1'000, picks);
  const double large = nanoseconds_per_pick(1'000'000, picks);
  std::printf("%-34s %12s %12s %8s\n", "operation (ns)", "1,000", "1,000,000", "ratio");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "TRIM pick, every entity an edge", small, large, large / small);
  return 0;
}
