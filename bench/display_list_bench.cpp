// Display-list benchmark: the full JSON list, the normal and the fast CDB1
// writers, and a delta after one entity changed, over a drawing of mixed
// entities (100,000 by default; pass the count). A plain timed main: run it
// by hand, natively or built with emscripten and run under Node.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/display/display_lists.h"
using namespace cad;
using SteadyClock = std::chrono::steady_clock;
static double ms(SteadyClock::time_point a) { return std::chrono::duration<double, std::milli>(SteadyClock::now() - a).count(); }

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  Drawing d;
  Document& doc = d.doc();
  DocumentLoading(doc).store().begin_bulk_load();
  EntityId last;
  for (int i = 0; i < n; ++i) {
    const double x = i % 1000, y = i / 1000;
    EntityRecord e;
    switch (i % 6) {
      case 0: e = make::line({x, y, 0}, {x + 1, y + 1, 0}); break;
      case 1: e = make::circle({x, y, 0}, 0.5); break;
      case 2: e = make::arc({x, y, 0}, 0.5, 0, 1); break;
      case 3: e = make::polyline({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}, true); break;
      case 4: e = make::text({x, y, 0}, "Label " + std::to_string(i), 0.25); break;
      default: e = make::point({x, y, 0});
    }
    props(e).layer = LayerId{};
    const EntityId id = doc.add_entity(std::move(e));
    if (i == n / 2 - (n / 2) % 6) last = id;
  }
  DocumentLoading(doc).store().end_bulk_load();
  d.take_display_changes();
  auto t = SteadyClock::now();
  std::string json = display::display_list_json(d);
  const double t_json = ms(t);
  t = SteadyClock::now();
  auto normal = display::display_list_binary(d);
  const double t_normal = ms(t);
  t = SteadyClock::now();
  auto fast = display::display_list_binary_fast(d);
  const double t_fast = ms(t);
  // One entity changes; the delta since the version before must not grow with the drawing.
  const std::uint64_t v = d.data_version();
  EntityRecord after = *doc.get_entity(last);
  entity_as<Line>(after).end.x += 1;
  RecordedStep step(d, StepRecord::OneStep);
  doc.replace_entity(last, after);
  step.commit();
  t = SteadyClock::now();
  std::string delta = display::display_list_delta(d, v);
  const double t_delta = ms(t);
  std::printf("n=%d json=%.1fms (%zu B) cdb1=%.1fms (%zu B) fast=%.1fms (%zu B) fast-speedup=%.1fx delta=%.3fms (%zu B)\n", n,
              t_json, json.size(), t_normal, normal.size(), t_fast, fast.size(), t_json / t_fast, t_delta, delta.size());
}
