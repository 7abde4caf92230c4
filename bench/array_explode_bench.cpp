// Growth of the bulk edits: a rectangular array of one line into 10,000 and
// 100,000 copies, EXPLODE of a reference to a block of 10,000 and 100,000
// members (each one call, one undo step, then the display delta the page
// would ask for), and DRAWORDER front and back of 1,000 entities in a
// 10,000- and a 1,000,000-entity drawing. Ratios within one run are what
// this reports, in processor time: the machine may be shared.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "kept_memory.h"

using namespace cad;

namespace {

double processor_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ms_since(double start) { return processor_ms() - start; }

std::string ids_json(const std::vector<EntityId>& ids) {
  std::string text = "[";
  for (const EntityId& id : ids) text += (text.size() > 1 ? ",\"" : "\"") + id.to_string() + "\"";
  return text + "]";
}

double array_ms(std::uint32_t columns) {
  Engine engine;
  const EntityId line = engine.drawing().doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  const std::uint64_t version = engine.drawing().data_version();
  const double start = processor_ms();
  const std::string answer = engine.modify_array_rect(ids_json({line}), 100, columns, 2, 2);
  const std::size_t delta = engine.display_list_delta(version).size();
  const double ms = ms_since(start);
  if (answer.find("\"ok\"") == std::string::npos || delta == 0) std::printf("array failed: %s\n", answer.c_str());
  return ms;
}

double explode_ms(std::size_t members) {
  Engine engine;
  Document& doc = engine.drawing().doc();
  BlockDefinition block = BlockDefinition::named("BIG");
  for (std::size_t i = 0; i < members; ++i) {
    const EntityId id = doc.add_entity(make::line({double(i), 0, 0}, {double(i), 1, 0}));
    doc.set_block_member(id, true);
    block.members.push_back(id);
  }
  doc.change_block_definitions().put(block);
  const EntityId ref = doc.add_entity(make::block_reference("BIG", {5, 5, 0}, {}));
  const std::uint64_t version = engine.drawing().data_version();
  const double start = processor_ms();
  const std::string answer = engine.modify_explode(ids_json({ref}));
  const std::size_t delta = engine.display_list_delta(version).size();
  const double ms = ms_since(start);
  if (answer.find("\"ok\"") == std::string::npos || delta == 0) std::printf("explode failed: %s\n", answer.c_str());
  return ms;
}

// Front then back of 1,000 entities spread through the drawing: ms per call.
double draworder_ms(std::size_t entities) {
  Engine engine;
  Document& doc = engine.drawing().doc();
  std::vector<EntityId> moved;
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < entities; ++i) {
    const EntityId id = doc.add_entity(make::line({double(i % 1000), double(i / 1000), 0}, {0, 0, 0}));
    if (i % (entities / 1000) == 0) moved.push_back(id);
  }
  DocumentLoading(doc).store().end_bulk_load();
  const std::string ids = ids_json(moved);
  const int rounds = 5;
  const double start = processor_ms();
  for (int i = 0; i < rounds; ++i) {
    engine.modify_draworder(ids, "front", "[]");
    engine.modify_draworder(ids, "back", "[]");
  }
  return ms_since(start) / (2 * rounds);
}

// The fastest of three runs, each in a fresh engine: the machine is shared.
template <class Run>
double best_of_3(Run run) {
  double best = run();
  for (int i = 1; i < 3; ++i) best = std::min(best, run());
  return best;
}

}  // namespace

int main() {
  keep_freed_memory();
  std::printf("%-44s %12s %12s %8s\n", "operation (ms)", "small", "large", "ratio");
  const double a1 = best_of_3([] { return array_ms(100); }), a2 = best_of_3([] { return array_ms(1000); });
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "ARRAY 10,000 / 100,000 copies of a line", a1, a2, a2 / a1);
  const double e1 = best_of_3([] { return explode_ms(10'000); }), e2 = best_of_3([] { return explode_ms(100'000); });
  std::printf("%-44s %12.1f %12.1f %8.2f\n", "EXPLODE of 10,000 / 100,000 members", e1, e2, e2 / e1);
  const double d1 = draworder_ms(10'000), d2 = draworder_ms(1'000'000);
  std::printf("%-44s %12.2f %12.2f %8.2f\n", "DRAWORDER of 1,000 in 10,000 / 1,000,000", d1, d2, d2 / d1);
  return 0;
}
