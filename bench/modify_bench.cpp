// Cost of one modify_move of a single line (ids parsed, the line moved and
// re-indexed, associative dimensions checked, one undo step committed, the
// answer written) in a 1,000-entity and a 1,000,000-entity drawing. The
// edit touches one entity, so the two should cost about the same; the ratio
// is what this reports. A third run puts 100,000 associative dimensions on
// other lines of the 1,000,000: they are not the moved line's, so the move
// should cost about what it does without them.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

double nanoseconds_per_move(std::size_t entities, int moves, std::size_t dimensions = 0) {
  Engine engine;
  Document& doc = engine.drawing().doc();
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  DocumentLoading(doc).store().begin_bulk_load();
  EntityId moved;
  for (std::size_t i = 0; i < entities; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    moved = doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0}));
    if (i < dimensions) {
      DimensionEntity dim = make::dimension(dimension::Aligned{a, {a.x + 1, a.y + 1, 0}});
      DimensionAssociation association;
      association.kind = DimensionAssociation::Kind::Aligned;
      association.entity_refs = {moved};
      dim.association = association;
      doc.add_entity(std::move(dim));
    }
  }
  DocumentLoading(doc).store().end_bulk_load();
  const std::string ids = "[\"" + moved.to_string() + "\"]";

  std::size_t bytes = 0;
  const auto start = SteadyClock::now();
  for (int i = 0; i < moves; ++i) bytes += engine.modify_move(ids, 0, 0, (i % 2) ? -1 : 1, 0).size();
  const auto elapsed = SteadyClock::now() - start;
  if (bytes == 0 || engine.drawing().history().undo_stack().empty()) std::printf("nothing moved\n");
  return std::chrono::duration<double, std::nano>(elapsed).count() / moves;
}

}  // namespace

int main() {
  const int moves = 200;
  const double small = nanoseconds_per_move(1'000, moves);
  const double large = nanoseconds_per_move(1'000'000, moves);
  std::printf("%-34s %12s %12s %8s\n", "operation (ns)", "1,000", "1,000,000", "ratio");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "modify_move of one line", small, large, large / small);
  const double dimensioned = nanoseconds_per_move(1'000'000, moves, 100'000);
  std::printf("%-34s %12s %12s %8s\n", "", "no dims", "100,000 dims", "ratio");
  std::printf("%-34s %12.0f %12.0f %8.2f\n", "modify_move of one line", large, dimensioned, dimensioned / large);
  return 0;
}
