// A large drawing for the benchmarks: short lines at random over a
// 10,000-unit square, bulk loaded as a file load would load them.
#pragma once

#include <cstdint>
#include <random>

#include "cad/core/document.h"
#include "cad/core/entity_factory.h"

namespace cad::bench {

inline void add_random_lines(Document& doc, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0);
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < count; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + 1, a.y + 1, 0}));
  }
  DocumentLoading(doc).store().end_bulk_load();
}

}  // namespace cad::bench
