// DIVIDE of one line into 10,000 and into 100,000 segments through the
// command session as the page drives it: each is one step, one undo step and
// one display delta, so the time should grow with the number of points
// (ratio near 10); the delta's size is reported too. (A POLYLINE click in a
// large drawing is timed by command_step_bench.)
#include <time.h>

#include <cstdio>
#include <string>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/display/display_lists.h"
#include "kept_memory.h"

using namespace cad;

namespace {

double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct DivideRun {
  double milliseconds = 0;
  std::size_t undo_steps = 0;
  std::size_t delta_bytes = 0;
};

DivideRun divide(int segments) {
  Drawing drawing;
  const EntityId line = drawing.doc().add_entity(make::line({0, 0, 0}, {1000, 0, 0}));
  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  drawing.take_display_changes();
  const auto version = drawing.data_version();
  session.begin_command("DIVIDE " + line.to_string());
  const double start = processor_seconds();
  session.enter_text(std::to_string(segments));
  const double elapsed = processor_seconds() - start;
  DivideRun run;
  run.milliseconds = elapsed * 1e3;
  run.undo_steps = drawing.history().undo_stack().size();
  run.delta_bytes = display::display_list_delta(drawing, version).size();
  if (drawing.doc().entity_count() != static_cast<std::size_t>(segments)) std::printf("points were not added\n");
  return run;
}

// The fastest of a few runs in processor time: the machine is shared.
DivideRun best_of(int runs, int segments) {
  DivideRun best = divide(segments);
  for (int i = 1; i < runs; ++i) {
    const DivideRun run = divide(segments);
    if (run.milliseconds < best.milliseconds) best = run;
  }
  return best;
}

}  // namespace

int main() {
  keep_freed_memory();
  const DivideRun small = best_of(5, 10'000);
  const DivideRun large = best_of(5, 100'000);
  std::printf("%-34s %12s %12s %8s\n", "DIVIDE a line (ms)", "10,000", "100,000", "ratio");
  std::printf("%-34s %12.1f %12.1f %8.2f\n", "one step", small.milliseconds, large.milliseconds,
              large.milliseconds / small.milliseconds);
  std::printf("%-34s %12zu %12zu\n", "undo steps", small.undo_steps, large.undo_steps);
  std::printf("%-34s %12zu %12zu %8.2f\n", "display delta (bytes)", small.delta_bytes, large.delta_bytes,
              static_cast<double>(large.delta_bytes) / static_cast<double>(small.delta_bytes));
  return 0;
}
