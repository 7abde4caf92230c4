// Cost of the annotation commands through the command session: one TEXT
// (five inputs: a point, height, rotation, content, and the step that adds
// it) in an empty drawing against a 1,000,000-entity drawing, which should
// cost about the same since a step records only what it changed; and TABLE
// of 1000 × 1000 cells against 10 × 10, which should grow with the cells
// (about 10,000 times).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "cad/command/command_session.h"
#include "random_lines.h"

using namespace cad;
using Steady = std::chrono::steady_clock;

namespace {

double ns_since(Steady::time_point start) {
  return std::chrono::duration<double, std::nano>(Steady::now() - start).count();
}

// Best of `rounds` TEXT commands, each typed as the page sends it.
double text_ns(std::size_t entities, int rounds) {
  Drawing drawing;
  bench::add_random_lines(drawing.doc(), entities, 11);
  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Steady::now();
    session.begin_command("TEXT");
    session.enter_text(std::to_string(i) + ",5");
    session.enter_text("3");
    session.enter_text("30");
    session.enter_text("Note " + std::to_string(i));
    best = std::min(best, ns_since(start));
  }
  if (drawing.doc().entity_count() != entities + static_cast<std::size_t>(rounds)) std::printf("texts were not added\n");
  return best;
}

double table_ns(int size, int rounds) {
  const CommandRegistry registry = build_command_registry();
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    Drawing drawing;
    CommandSession session(drawing, registry);
    const auto start = Steady::now();
    session.begin_command("TABLE");
    session.enter_text("R" + std::to_string(size));
    session.enter_text("C" + std::to_string(size));
    session.click(0, 0, false, 1.0);
    best = std::min(best, ns_since(start));
    if (drawing.doc().entity_count() != 1) std::printf("the table was not added\n");
  }
  return best;
}

}  // namespace

int main() {
  const double text_empty = text_ns(0, 2000);
  const double text_large = text_ns(1'000'000, 2000);
  const double table_small = table_ns(10, 200);
  const double table_mid = table_ns(100, 50);
  const double table_large = table_ns(1000, 5);
  std::printf("%-36s %14s %14s %10s\n", "operation (ns)", "base", "large", "ratio");
  std::printf("%-36s %14.0f %14.0f %10.2f\n", "TEXT: empty / 1,000,000 entities", text_empty, text_large,
              text_large / text_empty);
  std::printf("%-36s %14.0f %14.0f %10.0f\n", "TABLE: 10x10 / 1000x1000 cells", table_small, table_large,
              table_large / table_small);
  // Where the per-cell cost settles: 100x100 to 1000x1000 holds 100 times the cells.
  std::printf("%-36s %14.0f %14.0f %10.0f\n", "TABLE: 100x100 / 1000x1000 cells", table_mid, table_large,
              table_large / table_mid);
  return 0;
}
