// BEDIT benchmark: drawing one line into a block and saving, on a block
// referenced 1,000 and 100,000 times, through the command session as the
// page drives it. A change of a definition is one recorded step and one full
// resync, with no work per reference, so both should cost about the same
// (the display list, rebuilt by the page afterwards, is not counted).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "cad/command/command_registry.h"
#include "cad/command/command_session.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kEdits = 101;

struct Run {
  double ms = 0;
  std::size_t steps = 0;
  bool full_resync = false;
};

Run bedit(std::size_t references) {
  Drawing drawing;
  Document& doc = drawing.doc();
  DocumentLoading(doc).store().begin_bulk_load();
  const EntityId member = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  for (std::size_t i = 0; i < references; ++i) {
    const double x = static_cast<double>(i % 1000) * 100, y = static_cast<double>(i / 1000) * 100;
    doc.add_entity(make::block_reference("door", {x, y, 0}, {}));
  }
  DocumentLoading(doc).store().end_bulk_load();
  define_block(doc, "door", {member});

  static const CommandRegistry registry = build_command_registry();
  CommandSession session(drawing, registry);
  // The median of many edits: one edit takes a fraction of a millisecond.
  std::vector<double> times;
  Run run;
  for (int i = 0; i < kEdits; ++i) {
    session.begin_command("BEDIT");
    session.click(0, 0, false, 1.0);
    session.enter_text("LINE");
    session.click(0, 20, false, 1.0);
    drawing.take_display_changes();
    const std::size_t before = drawing.history().undo_stack().size();

    const auto t0 = SteadyClock::now();
    session.click(10, 20, false, 1.0);
    session.right_click(0, 0);
    const auto t1 = SteadyClock::now();

    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    run.steps = drawing.history().undo_stack().size() - before;
    run.full_resync = drawing.full_resync();
  }
  std::nth_element(times.begin(), times.begin() + kEdits / 2, times.end());
  run.ms = times[kEdits / 2];
  return run;
}

}  // namespace

int main() {
  const Run small = bedit(1'000);
  const Run large = bedit(100'000);
  for (const auto& [label, run] : {std::pair{"1,000", small}, std::pair{"100,000", large}})
    std::printf("BEDIT line + save, %7s references: %8.4f ms (median of %d; %zu undo step each, full resync %s)\n",
                label, run.ms, kEdits, run.steps, run.full_resync ? "yes" : "no");
  std::printf("ratio (want within 5x):                   %8.2fx\n", large.ms / small.ms);
  return 0;
}
