// Entity store benchmark: adds 1,000,000 lines, looks each up by id and by
// handle, queries 10,000 boxes in the spatial index, and reports time per
// operation, and resident and heap memory per entity. A plain timed main: run
// it by hand.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/entity_factory.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Resident memory now, in KiB.
long rss_kib() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

// Bytes the allocator has handed out and not taken back, counting the
// large blocks it maps on their own (the store's slot chunks are such).
double heap_in_use() {
#if defined(__GLIBC__)
  const auto info = mallinfo2();
#else
  const auto info = mallinfo();
#endif
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

double ns_per(SteadyClock::duration d, std::size_t n) {
  return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 1'000'000;
  const std::size_t queries = 10'000;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(0.0, 10'000.0), len(-5.0, 5.0);

  const long rss_before = rss_kib();
  const double heap_before = heap_in_use();
  Document doc;
  auto t0 = SteadyClock::now();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    doc.add_entity(make::line(a, {a.x + len(rng), a.y + len(rng), 0}));
  }
  const auto add_time = SteadyClock::now() - t0;
  const long rss_after = rss_kib();
  const double heap_after = heap_in_use();

  std::vector<EntityId> ids = doc.store().ordered_ids();
  std::shuffle(ids.begin(), ids.end(), rng);
  std::size_t found = 0;
  t0 = SteadyClock::now();
  for (const EntityId& id : ids) found += doc.get_entity(id) != nullptr;
  const auto by_id = SteadyClock::now() - t0;

  std::vector<Handle> handles(n);
  for (std::size_t i = 0; i < n; ++i) handles[i] = i + 1;
  std::shuffle(handles.begin(), handles.end(), rng);
  t0 = SteadyClock::now();
  for (Handle h : handles) found += doc.store().id_of_handle(h).has_value();
  const auto by_handle = SteadyClock::now() - t0;

  std::size_t hits = 0;
  t0 = SteadyClock::now();
  for (std::size_t q = 0; q < queries; ++q) {
    const double x = coord(rng), y = coord(rng);
    hits += doc.store().query_intersecting({x, y, x + 50, y + 50}).size();
  }
  const auto box_time = SteadyClock::now() - t0;

  // A file load adds everything first and packs the spatial index once.
  Document loaded;
  const long rss_before_load = rss_kib();
  t0 = SteadyClock::now();
  DocumentLoading(loaded).store().begin_bulk_load();
  doc.store().for_each_ordered([&loaded](const EntityRecord& e) { loaded.add_entity(e); });
  DocumentLoading(loaded).store().end_bulk_load();
  const auto bulk_time = SteadyClock::now() - t0;
  const long rss_after_load = rss_kib();

  std::printf("entities                  %zu\n", n);
  std::printf("add line                  %8.1f ns/op\n", ns_per(add_time, n));
  std::printf("add line, bulk load       %8.1f ns/op\n", ns_per(bulk_time, n));
  std::printf("lookup by id              %8.1f ns/op\n", ns_per(by_id, n));
  std::printf("lookup by handle          %8.1f ns/op\n", ns_per(by_handle, n));
  std::printf("box query (50 x 50)       %8.1f ns/op  (%.1f hits each)\n", ns_per(box_time, queries),
              double(hits) / double(queries));
  std::printf("memory per entity         %8.1f bytes\n", double(rss_after - rss_before) * 1024.0 / double(n));
  std::printf("heap per entity           %8.1f bytes\n", (heap_after - heap_before) / double(n));
  std::printf("memory per entity, bulk   %8.1f bytes\n",
              double(rss_after_load - rss_before_load) * 1024.0 / double(n));
  std::printf("sizeof(EntityRecord)      %8zu bytes\n", sizeof(EntityRecord));
  return found == 2 * n ? 0 : 1;
}
