// PURGE benchmark: purging every kind (layers, text styles, block
// definitions) from a drawing of 1,000 layers and 1,000 block definitions,
// half of each in use, with 10,000 and with 1,000,000 entities, as the PURGE
// command does it (inside a recorded step). One walk over the entities finds
// what is referenced, so the second should cost about 100 times the first,
// not 1,000 times more.
#include <chrono>
#include <cstdio>
#include <string>

#include "cad/core/block_ops.h"
#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "cad/core/recorded_step.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kLayers = 1000, kBlocks = 1000;

void build(Drawing& drawing, std::size_t entities) {
  Document& doc = drawing.doc();
  std::vector<LayerId> layers;
  for (std::size_t i = 0; i < kLayers; ++i) {
    Layer layer = new_layer("L" + std::to_string(i));
    layers.push_back(layer.id);
    doc.change_layers().add(std::move(layer));
  }
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < kBlocks; ++i) {
    const EntityId member = doc.add_entity(make::line({0, 0, 0}, {1, 1, 0}));
    BlockDefinition block = BlockDefinition::named("B" + std::to_string(i));
    block.members = {member};
    doc.change_block_definitions().put(std::move(block));
    doc.set_block_member(member, true);
  }
  for (std::size_t i = 0; i < entities; ++i) {
    const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
    if (i % 10 == 0) {
      BlockEntity insert;
      insert.props = EntityProperties::fresh();
      insert.name = "B" + std::to_string(i / 10 % (kBlocks / 2));
      insert.insert_point = {x, y, 0};
      insert.props.layer = layers[i % (kLayers / 2)];
      doc.add_entity(std::move(insert));
    } else {
      Line line = make::line({x, y, 0}, {x + 0.5, y + 0.5, 0});
      line.props.layer = layers[i % (kLayers / 2)];
      doc.add_entity(std::move(line));
    }
  }
  DocumentLoading(doc).store().end_bulk_load();
}

double purge_ms(std::size_t entities, std::size_t* purged) {
  Drawing drawing;
  build(drawing, entities);
  const auto t0 = SteadyClock::now();
  RecordedStep step(drawing);
  const PurgeOutcome out =
      purge(drawing.doc(), {PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition});
  step.commit();
  const auto t1 = SteadyClock::now();
  *purged = out.purged.size();
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main() {
  std::size_t small_purged = 0, large_purged = 0;
  const double small = purge_ms(10'000, &small_purged);
  const double large = purge_ms(1'000'000, &large_purged);
  std::printf("purge all kinds, 10,000 entities:    %9.2f ms (%zu purged)\n", small, small_purged);
  std::printf("purge all kinds, 1,000,000 entities: %9.2f ms (%zu purged)\n", large, large_purged);
  std::printf("ratio (want within 150x):            %9.1fx\n", large / small);
  return 0;
}
