// Undo cost benchmark: one recorded edit (a line moved), then its undo and
// redo, in a 1,000-entity drawing and in a 1,000,000-entity drawing. Undo
// steps and transactions journal only what they touch, so the two should
// cost about the same; the ratio is what this reports.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

struct Timing {
  double edit_ns, undo_ns, redo_ns, transaction_ns;
};

Timing measure(std::size_t n, int rounds) {
  Drawing drawing;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  std::vector<EntityId> ids;
  ids.reserve(n);
  Document& doc = drawing.doc();
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    ids.push_back(doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0})));
  }
  DocumentLoading(doc).store().end_bulk_load();

  SteadyClock::duration edit{}, undo{}, redo{}, transaction{};
  for (int r = 0; r < rounds; ++r) {
    // Round r moves line r % n: with 2,000 rounds the 1,000-entity drawing moves each line twice,
    // while the 1,000,000-entity drawing touches only its first 2,000 lines.
    const EntityId& id = ids[static_cast<std::size_t>(r) % n];
    // The edit time covers opening the step, copying the line, replacing and reindexing it, and
    // committing the step.
    auto t0 = SteadyClock::now();
    RecordedStep step(drawing);
    Line moved = entity_as<Line>(*doc.get_entity(id));
    moved.start.x += 5;
    moved.end.x += 5;
    doc.replace_entity(id, moved);
    doc.reindex_entity(id);
    step.commit();
    auto t1 = SteadyClock::now();
    drawing.undo();
    auto t2 = SteadyClock::now();
    // Redo leaves the +5 move in place, so each round's edit starts from the line as the last
    // round on that id left it.
    drawing.redo();
    auto t3 = SteadyClock::now();
    // Erasing inside a transaction and rolling it back keeps the entity in the drawing, so later
    // rounds can still look it up by id.
    doc.begin_transaction();
    doc.remove_entity(id);
    doc.rollback_transaction();
    auto t4 = SteadyClock::now();
    edit += t1 - t0;
    undo += t2 - t1;
    redo += t3 - t2;
    transaction += t4 - t3;
  }
  // Each total is divided by the round count, giving the average nanoseconds of one operation.
  const auto per = [rounds](SteadyClock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / rounds;
  };
  return {per(edit), per(undo), per(redo), per(transaction)};
}

}  // namespace

int main() {
  const int rounds = 2000;
  const Timing small = measure(1'000, rounds);
  const Timing large = measure(1'000'000, rounds);
  std::printf("%-34s %12s %12s %8s\n", "operation (ns)", "1,000", "1,000,000", "ratio");
  // The last column is large / small, so a value near 1 means the cost does not grow with the
  // drawing.
  const auto row = [](const char* name, double a, double b) {
    std::printf("%-34s %12.0f %12.0f %8.2f\n", name, a, b, b / a);
  };
  row("edit recorded as an undo step", small.edit_ns, large.edit_ns);
  row("undo", small.undo_ns, large.undo_ns);
  row("redo", small.redo_ns, large.redo_ns);
  row("transaction: erase + rollback", small.transaction_ns, large.transaction_ns);
  return 0;
}
