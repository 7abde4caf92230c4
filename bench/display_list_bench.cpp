// Display-list benchmark: the full JSON list, the normal and the fast CDB1
// writers, a delta after one entity changed, and the JSON and the binary
// (CDD1) delta after a step moved M lines, over a drawing of mixed entities,
// or of lines only ("lines"), with the bytes each list takes per record. A
// plain timed main: run it by hand, natively or built with emscripten and run
// under Node (scripts/bench-wasm.sh display_list_bench, then
// node build/wasm/bench/display_list_bench.js [N] [RUNS] [mixed|lines] [M]).
// Times are medians of RUNS runs (5 by default); N is 100,000 by default, M
// 17% of N (34,000 of 200,000, a window selection moved).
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
  const std::size_t moved = argc > 4 ? static_cast<std::size_t>(std::atol(argv[4])) : static_cast<std::size_t>(n) * 17 / 100;
  Drawing d;
  Document& doc = d.doc();
  DocumentLoading(doc).store().begin_bulk_load();
  EntityId last;
  std::vector<EntityId> lines;  // the lines the step moves
  for (int i = 0; i < n; ++i) {
    const double x = i % 1000, y = i / 1000;
    EntityRecord e = lines_only ? EntityRecord{make::line({x, y, 0}, {x + 1, y + 1, 0})} : mixed_entity(i, x, y);
    props(e).layer = LayerId{};
    const bool is_line = entity_if<Line>(e) != nullptr;
    const EntityId id = doc.add_entity(std::move(e));
    if (i == n / 2 - (n / 2) % 6) last = id;
    if (is_line && lines.size() < moved) lines.push_back(id);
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

  // Each run moves the lines in one step and takes its delta, in JSON and in
  // binary by turns: every answer takes the changes it describes.
  const auto move_lines = [&] {
    const std::uint64_t before = d.data_version();
    RecordedStep move(d, StepRecord::OneStep);
    for (const EntityId& id : lines) {
      EntityRecord moved_line = *doc.get_entity(id);
      entity_as<Line>(moved_line).start.x += 1;
      entity_as<Line>(moved_line).end.x += 1;
      doc.replace_entity(id, moved_line);
    }
    move.commit();
    return before;
  };
  std::vector<double> json_times, binary_times;
  std::size_t json_delta_bytes = 0, binary_delta_bytes = 0;
  bool full = false;
  for (int i = 0; i < runs; ++i) {
    std::uint64_t since = move_lines();
    t = SteadyClock::now();
    const std::string json_delta = display::display_list_delta(d, since);
    json_times.push_back(ms_since(t));
    json_delta_bytes = json_delta.size();
    full = full || json_delta.find("\"fullResync\":true") != std::string::npos;
    since = move_lines();
    t = SteadyClock::now();
    const std::vector<std::uint8_t> binary_delta = display::display_list_delta_binary(d, since);
    binary_times.push_back(ms_since(t));
    binary_delta_bytes = binary_delta.size();
    full = full || binary_delta.size() < 8 || (binary_delta[4] & 1) != 0;
  }
  const double t_json_delta = median(json_times), t_binary_delta = median(binary_times);

  const double per = n > 0 ? 1.0 / n : 0.0;
  std::printf("n=%d (%s, median of %d) json=%.1fms (%zu B, %.1f B/record) cdb1=%.1fms (%zu B, %.1f B/record) "
              "fast=%.1fms (%zu B, %.1f B/record) fast-speedup=%.1fx delta=%.3fms (%zu B)\n",
              n, lines_only ? "lines" : "mixed", runs, t_json, json_bytes, json_bytes * per, t_normal, normal_bytes,
              normal_bytes * per, t_fast, fast_bytes, fast_bytes * per, t_json / t_fast, t_delta, delta.size());
  std::printf("moved %zu lines: json delta=%.1fms (%zu B) binary delta=%.1fms (%zu B) binary-speedup=%.1fx%s\n",
              lines.size(), t_json_delta, json_delta_bytes, t_binary_delta, binary_delta_bytes,
              t_json_delta / t_binary_delta, full ? " (a full resync: no delta measured)" : "");
}
