// Cost of LISP runs through the engine: a loop of 100,000 and of 1,000,000
// rounds of (setq i (+ i 1)) (time should grow with the rounds, about ten
// times; the memory a run takes is given back when it ends), and run_lisp of
// "(+ 1 2)" in an empty drawing and in a 1,000,000-entity drawing (a run
// never walks the drawing, so the two should cost about the same), and
// 10,000 lines made by one run of (repeat 10000 (command "LINE" ...))
// against 10,000 execute_command("LINE", ...) calls (target: under 2), the
// display delta after the run having to carry all 10,000 (as a request for
// the whole list, since a delta lists at most 2,000 entities). Ratios are what
// this reports; then 10,000 and 100,000 records made and walked with ENTNEXT
// in one run (ratio near 10: a handle is found without a search); then a list
// and a text doubled by APPEND and STRCAT up to n and 10n elements (ratio
// near 10, at most 12: the size checks on the way cost nothing per element).
// bench/lisp/run.mjs measures the first three under Node.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "kept_memory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

double milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::size_t heap_in_use() { return mallinfo2().uordblks; }

std::string loop_of(long rounds) {
  return "(setq i 0) (while (< i " + std::to_string(rounds) + ") (setq i (+ i 1))) i";
}

struct LoopRun {
  double ms;
  long long heap_change;
};

LoopRun time_loop(Engine& engine, long rounds) {
  const std::string source = loop_of(rounds);
  const std::size_t before = heap_in_use();
  const auto start = SteadyClock::now();
  const std::string answer = engine.run_lisp(source);
  const double ms = milliseconds(SteadyClock::now() - start);
  if (answer.find("\"ok\"") == std::string::npos) std::printf("loop failed: %s\n", answer.c_str());
  return {ms, static_cast<long long>(heap_in_use()) - static_cast<long long>(before)};
}

double microseconds_per_small_run(Engine& engine, int runs) {
  const auto start = SteadyClock::now();
  for (int i = 0; i < runs; ++i) engine.run_lisp("(+ 1 2)");
  return milliseconds(SteadyClock::now() - start) * 1000.0 / runs;
}

constexpr int kLines = 10'000;

// Milliseconds for 10,000 lines made by one LISP run; checks the run's
// answer and that the next display delta carries every line.
double lisp_lines_ms() {
  Engine engine;
  engine.display_list_delta(engine.data_version());  // the page has the full list
  const auto version = engine.data_version();
  const std::string source = "(setq i 0) (repeat " + std::to_string(kLines) +
                             " (command \"LINE\" (list i 0) (list i 10) \"\") (setq i (1+ i)))";
  const auto start = SteadyClock::now();
  const Json answer = Json::parse(engine.run_lisp(source));
  const double ms = milliseconds(SteadyClock::now() - start);
  // More lines than a delta lists: the delta asks for the whole list, which
  // must then hold them all.
  const Json delta = Json::parse(engine.display_list_delta(version));
  const std::size_t shown =
      delta["fullResync"] == true ? Json::parse(engine.display_list()).size() : delta["upserted"].size();
  if (answer["created"] != kLines || shown != static_cast<std::size_t>(kLines))
    std::printf("LISP lines: created %s, display shows %zu\n", answer["created"].dump().c_str(), shown);
  return ms;
}

// One run making `records` records and walking them with ENTNEXT.
double entnext_walk_ms(int records) {
  Engine engine;
  const std::string source = "(repeat " + std::to_string(records) +
                             " (entmake '((0 . \"MARK\")))) (setq n 0 e (entnext))"
                             " (while e (setq n (1+ n) e (entnext e)))";
  const auto start = SteadyClock::now();
  const std::string answer = engine.run_lisp(source);
  const double ms = milliseconds(SteadyClock::now() - start);
  if (answer.find("\"ok\"") == std::string::npos) std::printf("walk failed: %s\n", answer.c_str());
  return ms;
}

double command_lines_ms() {
  Engine engine;
  const auto start = SteadyClock::now();
  for (int i = 0; i < kLines; ++i)
    engine.execute_command("LINE", "[" + std::to_string(i) + ",0," + std::to_string(i) + ",10]");
  const double ms = milliseconds(SteadyClock::now() - start);
  if (engine.entity_count() != static_cast<std::size_t>(kLines)) std::printf("execute_command made too few lines\n");
  return ms;
}

// A list (APPEND) or a text (STRCAT) of `base` elements doubled `times`
// times in one run; best of three.
double doubling_ms(Engine& engine, bool list, int base, int times) {
  std::string items;
  for (int i = 0; i < base; ++i) items += " 1";
  const std::string rounds = " (repeat " + std::to_string(times);
  const std::string source =
      list ? "(setq x (list" + items + "))" + rounds + " (setq x (append x x))) nil"
           : "(setq x \"" + std::string(base, 'a') + "\")" + rounds + " (setq x (strcat x x))) nil";
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    const auto start = SteadyClock::now();
    const std::string answer = engine.run_lisp(source);
    best = std::min(best, milliseconds(SteadyClock::now() - start));
    if (answer.find("\"ok\"") == std::string::npos) std::printf("doubling failed: %s\n", answer.c_str());
  }
  return best;
}

}  // namespace

int main() {
  // The doublings then time the interpreter, not fresh pages.
  keep_freed_memory();
  Engine engine;
  time_loop(engine, 10'000);  // warm up
  const LoopRun small = time_loop(engine, 100'000);
  const LoopRun large = time_loop(engine, 1'000'000);
  std::printf("%-44s %12s %12s %8s\n", "loop of (setq i (+ i 1))", "100,000", "1,000,000", "ratio");
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "  time (ms)", small.ms, large.ms, large.ms / small.ms);
  std::printf("%-44s %12lld %12lld\n", "  heap in use after the run - before (bytes)", small.heap_change,
              large.heap_change);

  const int runs = 20'000;
  Engine empty;
  Engine full;
  Document& doc = full.drawing().doc();
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  DocumentLoading(doc).store().begin_bulk_load();
  for (int i = 0; i < 1'000'000; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0}));
  }
  DocumentLoading(doc).store().end_bulk_load();
  // Best of three, taken in turns, so warming up favours neither drawing.
  double empty_us = 1e300, full_us = 1e300;
  for (int round = 0; round < 3; ++round) {
    empty_us = std::min(empty_us, microseconds_per_small_run(empty, runs));
    full_us = std::min(full_us, microseconds_per_small_run(full, runs));
  }
  std::printf("%-44s %12s %12s %8s\n", "run_lisp \"(+ 1 2)\" (us)", "empty", "1,000,000", "ratio");
  std::printf("%-44s %12.2f %12.2f %8.2f\n", "", empty_us, full_us, full_us / empty_us);

  // Best of three, taken in turns.
  double lisp_ms = 1e300, command_ms = 1e300;
  for (int round = 0; round < 3; ++round) {
    lisp_ms = std::min(lisp_ms, lisp_lines_ms());
    command_ms = std::min(command_ms, command_lines_ms());
  }
  std::printf("%-44s %12s %12s %8s\n", "10,000 lines (ms)", "execute_cmd", "LISP run", "ratio");
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "", command_ms, lisp_ms, lisp_ms / command_ms);

  double walk_small = 1e300, walk_large = 1e300;
  for (int round = 0; round < 3; ++round) {
    walk_small = std::min(walk_small, entnext_walk_ms(10'000));
    walk_large = std::min(walk_large, entnext_walk_ms(100'000));
  }
  std::printf("%-44s %12s %12s %8s\n", "ENTMAKE then ENTNEXT walk (ms)", "10,000", "100,000", "ratio");
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "", walk_small, walk_large, walk_large / walk_small);

  // Base lists of 5 and 25 elements doubled k and k + 1 times: 10n from n.
  const double list_small = doubling_ms(engine, true, 5, 17), list_large = doubling_ms(engine, true, 25, 18);
  std::printf("%-44s %12s %12s %8s\n", "APPEND doubling to n cells (ms)", "655,360", "6,553,600", "ratio");
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "", list_small, list_large, list_large / list_small);
  const double text_small = doubling_ms(engine, false, 5, 20), text_large = doubling_ms(engine, false, 25, 21);
  std::printf("%-44s %12s %12s %8s\n", "STRCAT doubling to n bytes (ms)", "5,242,880", "52,428,800", "ratio");
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "", text_small, text_large, text_large / text_small);
  return 0;
}
