// A HATCH click in a floor plan of 1,000 and of 200,000 lines, through the
// command session as the page sends it (the boundary search, the hatch
// added as one undo step, the answer written as the page's JSON), reported
// with the ratio of the large to the small.
//
// The plan is a grid of rooms 4,000 × 3,000 drawn as a drafter draws one:
// each horizontal wall one line over two rooms, so that the walls between
// them end on its middle (T-junctions); in each room a column of four lines
// and four stubs standing from the wall into the room. Lines only, bulk
// loaded as a file load would load them. The click falls inside a room in
// the middle of the plan, beside its column (an island). The search asks
// the spatial index only about the rooms around the click, so the two sizes
// should cost about the same. Each figure is the best of several rounds in
// processor time: the machine is shared.
//
// Last, the price of a click that finds nothing inside the plan: a room on
// the plan's edge with a doorway in its outer wall, clicked beside the
// wall's stub. No outline closes round it short of the whole plan, so the
// search ends only when it has seen all of it.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/answer_json.h"
#include "cad/geom/boundary.h"

using namespace cad;

namespace {

constexpr double kRoomWidth = 4000, kRoomHeight = 3000;

double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// About `lines` lines in a square grid of rooms; answers the rooms a side.
// With `doorway`, the outer wall of the middle room of the left edge stops
// 1,000 above its floor.
int add_plan(Document& doc, std::size_t lines, bool doorway = false) {
  const int side = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(lines) / 9.5))));
  const auto line = [&](double x0, double y0, double x1, double y1) {
    doc.add_entity(make::line({x0, y0, 0}, {x1, y1, 0}));
  };
  DocumentLoading(doc).store().begin_bulk_load();
  for (int j = 0; j <= side; ++j)
    for (int i = 0; i < side; i += 2)
      line(i * kRoomWidth, j * kRoomHeight, std::min(i + 2, side) * kRoomWidth, j * kRoomHeight);
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j < side; ++j) {
      const bool door = doorway && i == 0 && j == side / 2;
      line(i * kRoomWidth, j * kRoomHeight, i * kRoomWidth, (j + (door ? 1.0 / 3 : 1.0)) * kRoomHeight);
    }
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const double x = i * kRoomWidth, y = j * kRoomHeight;
      line(x + 500, y + 500, x + 800, y + 500);
      line(x + 800, y + 500, x + 800, y + 800);
      line(x + 800, y + 800, x + 500, y + 800);
      line(x + 500, y + 800, x + 500, y + 500);
      for (int k = 0; k < 4; ++k) line(x + 1500 + 500 * k, y, x + 1500 + 500 * k, y + 600);
    }
  }
  DocumentLoading(doc).store().end_bulk_load();
  return side;
}

struct Figures {
  std::size_t lines = 0;
  double click_us = 0, trace_us = 0;
};

Figures measure(std::size_t lines) {
  Drawing drawing;
  Document& doc = drawing.doc();
  const int side = add_plan(doc, lines);
  Figures out;
  out.lines = doc.entity_count();
  const double x = (side / 2) * kRoomWidth + 1200, y = (side / 2) * kRoomHeight + 1700;

  // The room less its column: the walls' junctions and the stubs' feet add
  // points to the room's loop, not area.
  const auto loops = geom::trace_boundary(doc, {x, y}, true, Space::model());
  double area = 0;
  for (const auto& loop : loops)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Point3D& a = loop[i];
      const Point3D& b = loop[(i + 1) % loop.size()];
      area += (a.x * b.y - b.x * a.y) / 2;
    }
  if (loops.size() != 2 || std::abs(area - (kRoomWidth * kRoomHeight - 300 * 300)) > 1e-6)
    std::printf("the room was not found: %zu loops, area %g\n", loops.size(), area);
  constexpr int kRounds = 7, kTraces = 200;
  out.trace_us = INFINITY;
  for (int round = 0; round < kRounds; ++round) {
    const double start = processor_seconds();
    std::size_t found = 0;
    for (int i = 0; i < kTraces; ++i) found += geom::trace_boundary(doc, {x, y}, true, Space::model()).size();
    out.trace_us = std::min(out.trace_us, (processor_seconds() - start) * 1e6 / kTraces);
    if (found != 2 * kTraces) std::printf("a trace missed the room\n");
  }

  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  out.click_us = INFINITY;
  std::size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    session.begin_command("HATCH");
    const double start = processor_seconds();
    bytes += command_answer_text(session.click(x, y, false, 1.0)).size();
    out.click_us = std::min(out.click_us, (processor_seconds() - start) * 1e6);
  }
  if (doc.entity_count() != out.lines + kRounds || bytes == 0) std::printf("the hatches were not added\n");
  return out;
}

// The best time of a few searches by the doorway, which find nothing.
double open_room_us(std::size_t lines) {
  Drawing drawing;
  Document& doc = drawing.doc();
  const int side = add_plan(doc, lines, true);
  const double x = 1200, y = (side / 2) * kRoomHeight + 300;
  double best = INFINITY;
  for (int round = 0; round < 3; ++round) {
    const double start = processor_seconds();
    if (!geom::trace_boundary(doc, {x, y}, true, Space::model()).empty()) std::printf("the open room was closed\n");
    best = std::min(best, (processor_seconds() - start) * 1e6);
  }
  return best;
}

}  // namespace

int main() {
  const Figures small = measure(1'000);
  const Figures large = measure(200'000);
  std::printf("%-36s %12s %12s %8s\n", "operation (µs, best)", "small", "large", "ratio");
  std::printf("%-36s %12zu %12zu\n", "lines in the plan", small.lines, large.lines);
  std::printf("%-36s %12.1f %12.1f %8.2f\n", "boundary search (islands on)", small.trace_us, large.trace_us,
              large.trace_us / small.trace_us);
  std::printf("%-36s %12.1f %12.1f %8.2f\n", "HATCH click, hatch added", small.click_us, large.click_us,
              large.click_us / small.click_us);
  const double open_small = open_room_us(1'000), open_large = open_room_us(200'000);
  std::printf("%-36s %12.1f %12.1f %8.2f\n", "search by a doorway, nothing found", open_small, open_large,
              open_large / open_small);
  return 0;
}
