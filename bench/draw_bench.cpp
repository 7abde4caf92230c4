// Drawing commands at scale, through the command session as the page drives
// them:
// - DIVIDE of one line into 10,000 and into 100,000 segments: each is one
//   step, one undo step and one display delta, so the time should grow with
//   the number of points (ratio near 10); the delta's size is reported too.
// - one POLYLINE click in a 1,000,000-entity drawing against one in an empty
//   drawing: a click that only collects a point should not feel the
//   drawing's size (ratio under 1.5).
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/display/display_lists.h"

using namespace cad;
using Clock = std::chrono::steady_clock;

namespace {

void fill(Drawing& drawing, std::size_t entities) {
  Document& doc = drawing.doc();
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  doc.store_for_loading().begin_bulk_load();
  for (std::size_t i = 0; i < entities; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0}));
  }
  doc.store_for_loading().end_bulk_load();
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
  const auto start = Clock::now();
  session.enter_text(std::to_string(segments));
  const auto elapsed = Clock::now() - start;
  DivideRun run;
  run.milliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
  run.undo_steps = drawing.history().undo_stack().size();
  run.delta_bytes = display::display_list_delta(drawing, version).size();
  if (drawing.doc().entity_count() != static_cast<std::size_t>(segments)) std::printf("points were not added\n");
  return run;
}

double nanoseconds_per_polyline_click(std::size_t entities, int clicks) {
  Drawing drawing;
  fill(drawing, entities);
  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  session.begin_command("POLYLINE");
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  const auto start = Clock::now();
  for (int i = 0; i < clicks; ++i) session.click(coord(rng), coord(rng), false, 1.0);
  const auto elapsed = Clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / clicks;
}

}  // namespace

int main() {
  const DivideRun small = divide(10'000);
  const DivideRun large = divide(100'000);
  std::printf("%-34s %12s %12s %8s\n", "DIVIDE a line (ms)", "10,000", "100,000", "ratio");
  std::printf("%-34s %12.1f %12.1f %8.2f\n", "one step", small.milliseconds, large.milliseconds,
              large.milliseconds / small.milliseconds);
  std::printf("%-34s %12zu %12zu\n", "undo steps", small.undo_steps, large.undo_steps);
  std::printf("%-34s %12zu %12zu %8.2f\n", "display delta (bytes)", small.delta_bytes, large.delta_bytes,
              static_cast<double>(large.delta_bytes) / static_cast<double>(small.delta_bytes));

  // Short runs: every click adds a vertex, which the preview then carries.
  const int clicks = 2'000;
  const double empty = nanoseconds_per_polyline_click(0, clicks);
  const double full = nanoseconds_per_polyline_click(1'000'000, clicks);
  std::printf("%-34s %12s %12s %8s\n", "operation (ns)", "empty", "1,000,000", "ratio");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "POLYLINE click", empty, full, full / empty);
  return 0;
}
