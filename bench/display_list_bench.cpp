// Display-list benchmark: the full JSON list, the normal and the fast CDB1
// writers, and a delta after one entity changed, over a drawing of mixed
// entities, or of lines only ("lines"), with the bytes each list takes per
// record. A plain timed main: run it by hand, natively or built with
// emscripten and run under Node (scripts/bench-wasm.sh display_list_bench,
// then node build/wasm/bench/display_list_bench.js [N] [RUNS] [mixed|lines]).
// Times are medians of RUNS runs (5 by default); N is 100,000 by default.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/display/display_lists.h"
using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

double ms_since(SteadyClock::time_point a) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - a).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median time of `runs` calls of `make`, and the size of what it made.
template <class Make>
std::pair<double, std::size_t> timed(int runs, Make make) {
  std::vector<double> times;
  std::size_t size = 0;
  for (int i = 0; i < runs; ++i) {
    const auto t = SteadyClock::now();
    size = make().size();
    times.push_back(ms_since(t));
  }
  return {median(times), size};
}

EntityRecord mixed_entity(int i, double x, double y) {
  switch (i % 6) {
    case 0: return make::line({x, y, 0}, {x + 1, y + 1, 0});
    case 1: return make::circle({x, y, 0}, 0.5);
    case 2: return make::arc({x, y, 0}, 0.5, 0, 1);
    case 3: return make::polyline({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}, true);
    case 4: return make::text({x, y, 0}, "Label " + std::to_string(i), 0.25);
    default: return make::point({x, y, 0});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const bool lines_only = argc > 3 && std::strcmp(argv[3], "lines") == 0;
  Drawing d;
  Document& doc = d.doc();
  DocumentLoading(doc).store().begin_bulk_load();
  EntityId last;
  for (int i = 0; i < n; ++i) {
    const double x = i % 1000, y = i / 1000;
    EntityRecord e = lines_only ? EntityRecord{make::line({x, y, 0}, {x + 1, y + 1, 0})} : mixed_entity(i, x, y);
    props(e).layer = LayerId{};
    const EntityId id = doc.add_entity(std::move(e));
    if (i == n / 2 - (n / 2) % 6) last = id;
  }
  DocumentLoading(doc).store().end_bulk_load();
  d.take_display_changes();
  const auto [t_json, json_bytes] = timed(runs, [&] { return display::display_list_json(d); });
  const auto [t_normal, normal_bytes] = timed(runs, [&] { return display::display_list_binary(d); });
  const auto [t_fast, fast_bytes] = timed(runs, [&] { return display::display_list_binary_fast(d); });
  // One entity changes; the delta since the version before must not grow with the drawing.
  const std::uint64_t v = d.data_version();
  EntityRecord after = *doc.get_entity(last);
  entity_as<Line>(after).end.x += 1;
  RecordedStep step(d, StepRecord::OneStep);
  doc.replace_entity(last, after);
  step.commit();
  auto t = SteadyClock::now();
  std::string delta = display::display_list_delta(d, v);
  const double t_delta = ms_since(t);
  const double per = n > 0 ? 1.0 / n : 0.0;
  std::printf("n=%d (%s, median of %d) json=%.1fms (%zu B, %.1f B/record) cdb1=%.1fms (%zu B, %.1f B/record) "
              "fast=%.1fms (%zu B, %.1f B/record) fast-speedup=%.1fx delta=%.3fms (%zu B)\n",
              n, lines_only ? "lines" : "mixed", runs, t_json, json_bytes, json_bytes * per, t_normal, normal_bytes,
              normal_bytes * per, t_fast, fast_bytes, fast_bytes * per, t_json / t_fast, t_delta, delta.size());
}
