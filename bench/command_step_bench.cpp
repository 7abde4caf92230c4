// Cost of a click that adds a line through the command session (step opened,
// LINE run, journal committed as an undo step, next LINE chained, the answer
// written as the page's JSON) in an empty
// drawing and in a 1,000,000-entity drawing, and of a POLYLINE click that
// collects a vertex. A step records only what it touched, so the two should
// cost about the same; the ratio is what this reports. Each figure is the
// best of five rounds in processor time: the machine is shared.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string_view>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/answer_json.h"
#include "random_lines.h"

using namespace cad;

namespace {

double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double nanoseconds_per_click(std::size_t entities, int clicks, const char* command = "LINE") {
  Drawing drawing;
  Document& doc = drawing.doc();
  bench::add_random_lines(doc, entities, 11);
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);

  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  session.begin_command(command);
  session.click(0, 0, false, 1.0);

  constexpr int kRounds = 5;
  const bool restarts = std::string_view(command) != "LINE";
  std::size_t bytes = 0;
  double best = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double start = processor_seconds();
    for (int i = 1; i <= clicks; ++i) {
      // A polyline starts afresh every 20 vertices, so that the preview each
      // answer carries stays short.
      if (restarts && i % 20 == 0) session.begin_command(command);
      bytes += command_answer_text(session.click(coord(rng), coord(rng), false, 1.0)).size();
    }
    const double elapsed = processor_seconds() - start;
    best = round == 0 ? elapsed : std::min(best, elapsed);
  }
  const std::size_t added = std::string_view(command) == "LINE" ? std::size_t{kRounds} * clicks : 0;
  if (doc.entity_count() != entities + added || bytes == 0)
    std::printf("lines were not added\n");
  return best * 1e9 / clicks;
}

}  // namespace

int main() {
  const int clicks = 20'000;
  const double empty = nanoseconds_per_click(0, clicks);
  const double large = nanoseconds_per_click(1'000'000, clicks);
  std::printf("%-34s %12s %12s %8s\n", "operation (ns)", "empty", "1,000,000", "ratio");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "click that adds a line", empty, large, large / empty);
  const double polyline_empty = nanoseconds_per_click(0, clicks, "POLYLINE");
  const double polyline_large = nanoseconds_per_click(1'000'000, clicks, "POLYLINE");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "POLYLINE click", polyline_empty, polyline_large,
              polyline_large / polyline_empty);
  return 0;
}
