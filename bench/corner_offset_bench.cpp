// Cost of one interactive FILLET of two lines (command started, both lines
// picked through the spatial index, the fillet made and recorded) in a
// 1,000-entity and a 1,000,000-entity drawing: the picks look near the
// click only, so the two should cost about the same. And one modify_offset
// of a polyline of 1,000 and of 100,000 vertices: the offset is linear in
// the vertices, so the ratio should be near 100. Each edit is undone
// outside the timing, so every round starts from the same drawing. Each
// figure is the best round's processor time: on a machine shared with other
// work the wall clock and the average measure the others too.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "random_lines.h"

using namespace cad;

namespace {

double cpu_nanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e9 + static_cast<double>(t.tv_nsec);
}

void fill(Engine& engine, std::size_t entities) { bench::add_random_lines(engine.drawing().doc(), entities, 7); }

double nanoseconds_per_fillet(std::size_t entities, int rounds) {
  Engine engine;
  fill(engine, entities);
  // A corner outside the random lines, at the same place in both drawings.
  engine.drawing().doc().add_entity(make::line({-100, -100, 0}, {-80, -100, 0}));
  engine.drawing().doc().add_entity(make::line({-100, -100, 0}, {-100, -80, 0}));
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < rounds; ++i) {
    const double start = cpu_nanoseconds();
    engine.begin_command("FILLET");
    engine.click(-82, -100.5, false);
    engine.click(-100.5, -82, false);
    best = std::min(best, cpu_nanoseconds() - start);
    if (!engine.can_undo()) std::printf("nothing filleted\n");
    while (engine.can_undo()) engine.undo();
  }
  return best;
}

double nanoseconds_per_offset(std::size_t vertices, int rounds) {
  Engine engine;
  fill(engine, 1'000);
  std::vector<Point3D> points;
  for (std::size_t i = 0; i < vertices; ++i)
    points.push_back({static_cast<double>(i), (i % 2) ? 10.0 : 0.0, 0});
  const EntityId id = engine.drawing().doc().add_entity(make::polyline(points, false));
  const std::string ids = "[\"" + id.to_string() + "\"]";
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < rounds; ++i) {
    const double start = cpu_nanoseconds();
    const std::string answer = engine.modify_offset(ids, 1, 0.5, 100);
    best = std::min(best, cpu_nanoseconds() - start);
    if (answer.find("\"count\":1") == std::string::npos) std::printf("nothing offset: %s\n", answer.c_str());
    engine.undo();
  }
  return best;
}

}  // namespace

int main() {
  const double fillet_small = nanoseconds_per_fillet(1'000, 200);
  const double fillet_large = nanoseconds_per_fillet(1'000'000, 200);
  const double offset_small = nanoseconds_per_offset(1'000, 200);
  const double offset_large = nanoseconds_per_offset(100'000, 50);
  std::printf("%-40s %12s %12s %8s\n", "operation (ns)", "small", "large", "ratio");
  std::printf("%-40s %12.0f %12.0f %8.2f\n", "FILLET of two lines (1,000 / 1,000,000)", fillet_small, fillet_large,
              fillet_large / fillet_small);
  std::printf("%-40s %12.0f %12.0f %8.2f\n", "modify_offset (1,000 / 100,000 vertices)", offset_small, offset_large,
              offset_large / offset_small);
  return 0;
}
