#include "cad/geom/duplicates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace cad::geom {
namespace {

constexpr double kShortestCoveringLine = 1e-9;

// One comparable entity: a line (a → b) or a circle (a = centre).
struct Item {
  EntityId id;
  const Space* space;
  bool is_line;
  Point2D a, b;
  double radius = 0.0;
};

double distance(Point2D p, Point2D q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Whether line `inner` lies along line `outer`, within t.
bool covers(const Item& outer, const Item& inner, double t) {
  const double dx = outer.b.x - outer.a.x, dy = outer.b.y - outer.a.y;
  const double length = std::hypot(dx, dy);
  if (length < kShortestCoveringLine) return false;
  if (distance(inner.a, inner.b) > length + t) return false;
  const double slack = t / length;
  for (const Point2D p : {inner.a, inner.b}) {
    const double px = p.x - outer.a.x, py = p.y - outer.a.y;
    if (std::abs(px * dy - py * dx) / length > t) return false;
    const double u = (px * dx + py * dy) / (length * length);
    if (u < -slack || u >= 1.0 + slack) return false;
  }
  return true;
}

enum class Verdict { Keep, RemoveFirst, RemoveSecond };

// `first` comes before `second` in drawing order.
Verdict compare(const Item& first, const Item& second, double t) {
  if (first.is_line != second.is_line || *first.space != *second.space) return Verdict::Keep;
  if (!first.is_line)
    return distance(first.a, second.a) <= t && std::abs(first.radius - second.radius) <= t ? Verdict::RemoveSecond
                                                                                           : Verdict::Keep;
  const bool same = (distance(first.a, second.a) <= t && distance(first.b, second.b) <= t) ||
                    (distance(first.a, second.b) <= t && distance(first.b, second.a) <= t);
  if (same) return Verdict::RemoveSecond;
  const bool first_covered = covers(second, first, t);
  const bool second_covered = covers(first, second, t);
  if (second_covered) return Verdict::RemoveSecond;
  return first_covered ? Verdict::RemoveFirst : Verdict::Keep;
}

// The lines and circles of `ids`, in drawing order.
std::vector<Item> comparable_items(const Document& doc, const std::vector<EntityId>& ids) {
  const std::unordered_set<EntityId> wanted(ids.begin(), ids.end());
  std::vector<Item> items;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    const EntityId& id = id_of(e);
    if (!wanted.count(id) || doc.is_block_member(id)) return;
    if (const auto* line = entity_if<Line>(e))
      items.push_back({id, &line->props.space, true, {line->start.x, line->start.y}, {line->end.x, line->end.y}});
    else if (const auto* circle = entity_if<Circle>(e))
      items.push_back({id, &circle->props.space, false, {circle->center.x, circle->center.y}, {}, circle->radius});
  });
  return items;
}

// Compares item i with the later items `later` (indices, ascending) as the
// pairwise rule does; answers whether i itself was removed.
bool compare_with_later(const std::vector<Item>& items, std::size_t i, const std::vector<std::size_t>& later,
                        std::vector<bool>& removed, double t) {
  for (const std::size_t j : later) {
    if (removed[j]) continue;
    const Verdict verdict = compare(items[i], items[j], t);
    if (verdict == Verdict::RemoveSecond) removed[j] = true;
    if (verdict == Verdict::RemoveFirst) return removed[i] = true;
  }
  return false;
}

std::vector<EntityId> removed_ids(const std::vector<Item>& items, const std::vector<bool>& removed) {
  std::vector<EntityId> out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (removed[i]) out.push_back(items[i].id);
  return out;
}

struct CellKey {
  std::int64_t first, second;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    return std::hash<std::int64_t>()(k.first) ^ (std::hash<std::int64_t>()(k.second) * 0x9E3779B97F4A7C15ull);
  }
};
using Cells = std::unordered_map<CellKey, std::vector<std::size_t>, CellHash>;

std::int64_t cell_of(double value, double size) { return static_cast<std::int64_t>(std::floor(value / size)); }

// Where a line can meet the lines it is compared with. A line of length l
// whose end points lie within t of another line turns from it by at most
// asin(2t/l) <= (π/2)(2t/l), and its offset from the origin (along its own
// normal) differs from the other's by at most that angle times the distance
// of its end points from the origin, plus t. So when the covered line of a
// pair lies in direction cell k and offset cell m, the covering one lies in
// the cells next to them; a line too short or too far out for the cells
// chosen is "loose" and compared with every later line.
struct LineBuckets {
  double angle_cell = 0, offset_cell = 0;
  std::int64_t direction_cells = 1;
  Cells cells;
  std::vector<std::int64_t> direction, offset;  // per item (lines only)
  std::vector<double> raw_offset;
  std::vector<bool> loose;
};

// The largest spread kept inside the cells: a line whose angle or offset
// spread is larger is loose, so a few short lines cannot make every cell wide.
constexpr double kWidestAngleCell = 0.01;

LineBuckets bucket_lines(const std::vector<Item>& items, double t) {
  LineBuckets lb;
  const std::size_t n = items.size();
  lb.direction.assign(n, 0);
  lb.offset.assign(n, 0);
  lb.raw_offset.assign(n, 0);
  lb.loose.assign(n, false);
  std::vector<double> angle(n, 0), angle_spread(n, 0), offset_spread(n, 0);
  double reach = 0;
  for (const Item& item : items)
    reach = std::max({reach, std::hypot(item.a.x, item.a.y), std::hypot(item.b.x, item.b.y)});
  const double widest_offset = std::max(1e-3 * reach, 10 * t);
  for (std::size_t i = 0; i < n; ++i) {
    const Item& line = items[i];
    if (!line.is_line) continue;
    const double length = distance(line.a, line.b);
    const double spread = length > 2 * t && length >= kShortestCoveringLine ? std::numbers::pi * t / length : 4.0;
    angle_spread[i] = spread;
    offset_spread[i] = spread * std::max(std::hypot(line.a.x, line.a.y), std::hypot(line.b.x, line.b.y)) + t;
    lb.loose[i] = spread > kWidestAngleCell || offset_spread[i] > widest_offset;
    double theta = std::atan2(line.b.y - line.a.y, line.b.x - line.a.x);
    if (theta < 0) theta += std::numbers::pi;
    if (theta >= std::numbers::pi) theta -= std::numbers::pi;
    angle[i] = theta;
    lb.raw_offset[i] = -std::sin(theta) * line.a.x + std::cos(theta) * line.a.y;
    if (!lb.loose[i]) {
      lb.angle_cell = std::max(lb.angle_cell, spread);
      lb.offset_cell = std::max(lb.offset_cell, offset_spread[i]);
    }
  }
  // A little wider than the widest spread, so rounding cannot push a pair
  // two cells apart; never zero, never so small the cell numbers overflow.
  // The direction cells split π evenly: a narrow last cell would let two
  // lines close across the wrap lie two cells apart.
  lb.direction_cells = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(std::floor(std::numbers::pi / (lb.angle_cell * (1 + 1e-6) + 1e-12))));
  lb.angle_cell = std::numbers::pi / static_cast<double>(lb.direction_cells);
  lb.offset_cell = lb.offset_cell * (1 + 1e-6) + 1e-12 * (1 + reach);
  for (std::size_t i = 0; i < n; ++i) {
    if (!items[i].is_line || lb.loose[i]) continue;
    lb.direction[i] = std::min(lb.direction_cells - 1, cell_of(angle[i], lb.angle_cell));
    lb.offset[i] = cell_of(lb.raw_offset[i], lb.offset_cell);
    lb.cells[{lb.direction[i], lb.offset[i]}].push_back(i);
  }
  return lb;
}

// The later lines that may pair with line i: its own and the neighbouring
// direction and offset cells. Across the wrap from the last direction cell to
// the first a line turns by π, so its offset changes sign.
void line_neighbours(const LineBuckets& lb, std::size_t i, std::vector<std::size_t>& out) {
  for (std::int64_t dk = -1; dk <= 1; ++dk) {
    std::int64_t k = lb.direction[i] + dk;
    std::int64_t m = lb.offset[i];
    if (k < 0 || k >= lb.direction_cells) {
      k = (k + lb.direction_cells) % lb.direction_cells;
      m = cell_of(-lb.raw_offset[i], lb.offset_cell);
    }
    for (std::int64_t dm = -1; dm <= 1; ++dm) {
      const auto found = lb.cells.find({k, m + dm});
      if (found == lb.cells.end()) continue;
      for (const std::size_t j : found->second)
        if (j > i) out.push_back(j);
    }
  }
}

Cells bucket_circles(const std::vector<Item>& items, double cell) {
  Cells cells;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].is_line) cells[{cell_of(items[i].a.x, cell), cell_of(items[i].a.y, cell)}].push_back(i);
  return cells;
}

}  // namespace

std::vector<EntityId> duplicate_entities_pairwise(const Document& doc, const std::vector<EntityId>& ids,
                                                  double tolerance) {
  const std::vector<Item> items = comparable_items(doc, ids);
  std::vector<bool> removed(items.size(), false);
  std::vector<std::size_t> later;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (removed[i]) continue;
    later.clear();
    for (std::size_t j = i + 1; j < items.size(); ++j) later.push_back(j);
    compare_with_later(items, i, later, removed, tolerance);
  }
  return removed_ids(items, removed);
}

std::vector<EntityId> duplicate_entities(const Document& doc, const std::vector<EntityId>& ids, double tolerance) {
  const std::vector<Item> items = comparable_items(doc, ids);
  const double t = tolerance;
  const LineBuckets lines = bucket_lines(items, t);
  double reach = 0;
  for (const Item& item : items) reach = std::max(reach, std::hypot(item.a.x, item.a.y));
  const double circle_cell = std::max(t, 1e-12 * (1 + reach));
  const Cells circles = bucket_circles(items, circle_cell);
  // Loose lines pair with every later line, and every line with the later
  // loose ones.
  std::vector<std::size_t> loose_lines;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].is_line && lines.loose[i]) loose_lines.push_back(i);

  std::vector<bool> removed(items.size(), false);
  std::vector<std::size_t> later;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (removed[i]) continue;
    later.clear();
    const Item& item = items[i];
    if (!item.is_line) {
      const std::int64_t cx = cell_of(item.a.x, circle_cell), cy = cell_of(item.a.y, circle_cell);
      for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
          if (const auto found = circles.find({cx + dx, cy + dy}); found != circles.end())
            for (const std::size_t j : found->second)
              if (j > i) later.push_back(j);
    } else if (lines.loose[i]) {
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (items[j].is_line) later.push_back(j);
    } else {
      line_neighbours(lines, i, later);
      for (auto j = std::upper_bound(loose_lines.begin(), loose_lines.end(), i); j != loose_lines.end(); ++j)
        later.push_back(*j);
    }
    // In drawing order, once each, as the pairwise rule meets them.
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    compare_with_later(items, i, later, removed, t);
  }
  return removed_ids(items, removed);
}

std::vector<EntityId> drawn_entities(const Document& doc) {
  std::vector<EntityId> ids;
  ids.reserve(doc.entity_count());
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    if (!doc.is_block_member(id_of(e))) ids.push_back(id_of(e));
  });
  return ids;
}

}  // namespace cad::geom
