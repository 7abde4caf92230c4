// Two costs of the shape edits, each as a ratio of sizes measured in one run:
// modify_join of one open chain of lines handed over in random order, 10,000
// lines against 1,000 (an end-point index finds each next piece, so the cost
// should grow about tenfold); and the pick of an interactive BREAK (the trim
// pick in its Extend mode, on the spatial index) in a 1,000,000-entity
// drawing against a 1,000-entity one (about the same).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_session.h"
#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "random_lines.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

// The chain of lines, shuffled, every other one running backwards (half the
// pieces are turned round), in an engine of its own.
struct Chain {
  Engine engine;
  std::vector<EntityId> ids;
  std::string ids_json = "[";
};

void build_chain(Chain& chain, std::size_t lines, std::uint64_t seed) {
  Document& doc = chain.engine.drawing().doc();
  std::vector<std::size_t> order(lines);
  for (std::size_t i = 0; i < lines; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937_64(seed));
  for (std::size_t i : order) {
    const double x = static_cast<double>(i);
    chain.ids.push_back(i % 2 ? doc.add_entity(make::line({x + 1, 0, 0}, {x, 0, 0}))
                              : doc.add_entity(make::line({x, 0, 0}, {x + 1, 0, 0})));
    chain.ids_json += (chain.ids_json.size() > 1 ? ",\"" : "\"") + chain.ids.back().to_string() + "\"";
  }
  chain.ids_json += "]";
}

// The best of the rounds, in milliseconds: modify_join of the chain, or (the
// baseline) the same lines removed in one recorded step, which is the part
// of a join that the drawing itself costs.
double milliseconds_per_join(std::size_t lines, int rounds, bool removal_only) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    Chain chain;
    build_chain(chain, lines, 11 + static_cast<std::uint64_t>(round));
    Document& doc = chain.engine.drawing().doc();
    const auto start = SteadyClock::now();
    if (removal_only) {
      RecordedStep step(chain.engine.drawing(), StepRecord::OneStepWhenChanged);
      for (const EntityId& id : chain.ids) doc.remove_entity(id);
    } else if (chain.engine.modify_join(chain.ids_json).find("\"ok\"") == std::string::npos) {
      std::printf("the chain was not joined\n");
    }
    best = std::min(best, std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
  }
  return best;
}

double nanoseconds_per_break_pick(std::size_t entities, int picks) {
  Drawing drawing;
  Document& doc = drawing.doc();
  bench::add_random_lines(doc, entities, 5);

  const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  SteadyClock::duration spent{};
  for (int i = 0; i < picks; ++i) {
    const double y = 20'000.0 + 10.0 * i;
    doc.add_entity(make::line({0, y, 0}, {10, y, 0}));
    session.begin_command("BREAK");
    const auto start = SteadyClock::now();
    session.click(5, y + 1, false, 1.0);
    spent += SteadyClock::now() - start;
    session.click(5, y, false, 1.0);  // the break, so the next pick starts afresh
  }
  if (doc.entity_count() != entities + 2u * static_cast<std::size_t>(picks)) std::printf("the picks did not break\n");
  return std::chrono::duration<double, std::nano>(spent).count() / picks;
}

}  // namespace

int main(int argc, char** argv) {
  // "join" alone skips the picks (and their million-entity drawing).
  const bool picks = !(argc > 1 && std::string_view(argv[1]) == "join");
  const double join_small = milliseconds_per_join(1'000, 5, false);
  const double join_large = milliseconds_per_join(10'000, 5, false);
  const double removal_small = milliseconds_per_join(1'000, 5, true);
  const double removal_large = milliseconds_per_join(10'000, 5, true);
  const double pick_small = picks ? nanoseconds_per_break_pick(1'000, 2'000) : 0;
  const double pick_large = picks ? nanoseconds_per_break_pick(1'000'000, 2'000) : 0;
  std::printf("%-40s %12s %12s %8s\n", "operation", "small", "large", "ratio");
  std::printf("%-40s %12.3f %12.3f %8.2f\n", "modify_join, 1,000 / 10,000 lines (ms)", join_small, join_large,
              join_large / join_small);
  std::printf("%-40s %12.3f %12.3f %8.2f\n", "  baseline: the lines removed (ms)", removal_small, removal_large,
              removal_large / removal_small);
  std::printf("%-40s %12.0f %12.0f %8.2f\n", "BREAK pick, 1,000 / 1,000,000 (ns)", pick_small, pick_large,
              pick_large / pick_small);
  return 0;
}
