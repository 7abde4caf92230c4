#include "spatial_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace cad {

namespace {

// Spreads the low eight bits of v over the even bits of a 16-bit number.
std::uint32_t spread_bits(std::uint32_t v) {
  v = (v | (v << 4)) & 0x0F0Fu;
  v = (v | (v << 2)) & 0x3333u;
  return (v | (v << 1)) & 0x5555u;
}

// Orders values[first, last), and their keys alongside, by the byte of
// their keys at `shift`, in place: each value is swapped straight into the
// next free place of its byte's run (a second copy of the values would
// raise the load's peak memory, which the packing's own memory then comes
// on top of). With 256 runs, the places written next stay in the cache.
// Answers where each byte's run starts, and where the last one ends.
std::array<std::size_t, 257> order_by_byte(std::vector<IndexValue>& values, std::vector<std::uint16_t>& keys,
                                           std::size_t first, std::size_t last, unsigned shift) {
  const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(keys[i] >> shift) & 0xFF; };
  std::array<std::size_t, 257> starts{};
  for (std::size_t i = first; i < last; ++i) ++starts[byte(i) + 1];
  starts[0] = first;
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  std::array<std::size_t, 256> next;
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  for (std::size_t b = 0; b < next.size(); ++b) {
    while (next[b] < starts[b + 1]) {
      const std::size_t i = next[b];
      const std::size_t k = byte(i);
      if (k == b) {
        ++next[b];
        continue;
      }
      const std::size_t j = next[k]++;
      std::swap(values[i], values[j]);
      std::swap(keys[i], keys[j]);
    }
  }
  return starts;
}

}  // namespace

IndexTree packed(std::vector<IndexValue>&& values, std::size_t grouped) {
  constexpr std::size_t kValuesPerCell = 16;
  grouped = std::min(grouped, values.size());
  const std::size_t first = grouped, count = values.size();
  // Below this the ordering costs about what it saves, and it would undo the
  // order a batch gives its values (a wide box before many small sorted ones).
  constexpr std::size_t kOrderedFrom = std::size_t{1} << 17;
  if (count - first < kOrderedFrom) return IndexTree(values.begin(), values.end());
  const int bits = std::clamp((static_cast<int>(std::bit_width((count - first) / kValuesPerCell)) + 1) / 2, 1, 8);
  const double cells = static_cast<double>((1 << bits) - 1);
  double min_x = std::numeric_limits<double>::max(), min_y = min_x, max_x = -min_x, max_y = -min_x;
  const auto centre = [](const IndexValue& v, std::size_t axis) {
    return axis == 0 ? 0.5 * v.first.min_corner().get<0>() + 0.5 * v.first.max_corner().get<0>()
                     : 0.5 * v.first.min_corner().get<1>() + 0.5 * v.first.max_corner().get<1>();
  };
  for (std::size_t i = first; i < count; ++i) {
    const double x = centre(values[i], 0), y = centre(values[i], 1);
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  }
  const double scale_x = max_x > min_x ? cells / (max_x - min_x) : 0.0;
  const double scale_y = max_y > min_y ? cells / (max_y - min_y) : 0.0;
  // A span too wide for a double gives no finite scale: those values share
  // a cell, which costs speed, never correctness.
  const auto cell = [cells](double offset, double scale) {
    const double c = offset * scale;
    return c >= 0.0 && c <= cells ? static_cast<std::uint32_t>(c) : 0u;
  };
  std::vector<std::uint16_t> keys(count);
  for (std::size_t i = first; i < count; ++i) {
    const std::uint32_t cx = cell(centre(values[i], 0) - min_x, scale_x);
    const std::uint32_t cy = cell(centre(values[i], 1) - min_y, scale_y);
    keys[i] = static_cast<std::uint16_t>((spread_bits(cx) << 1) | spread_bits(cy));
  }
  const std::array<std::size_t, 257> runs = order_by_byte(values, keys, first, count, 8);
  for (std::size_t b = 0; b < 256; ++b)
    if (runs[b + 1] - runs[b] > 1) order_by_byte(values, keys, runs[b], runs[b + 1], 0);
  keys = {};
  return IndexTree(values.begin(), values.end());
}

}  // namespace cad
