#include "cad/geom/duplicates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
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

// Whether `ids` is every drawn entity in drawing order, as drawn_entities
// answers it: checked in one walk, without a look-up per id.
bool is_every_drawn_entity(const Document& doc, const std::vector<EntityId>& ids) {
  std::size_t next = 0;
  bool same = true;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    if (!same || doc.is_block_member(id_of(e))) return;
    same = next < ids.size() && ids[next] == id_of(e);
    ++next;
  });
  return same && next == ids.size();
}

// The lines and circles of `ids` (no list: every drawn entity), in drawing
// order. The whole drawing (the usual case) is walked without a set of the
// wanted ids: on a large drawing that set's look-ups cost more than the
// comparisons.
std::vector<Item> comparable_items(const Document& doc, const std::vector<EntityId>* ids) {
  const bool everything = !ids || is_every_drawn_entity(doc, *ids);
  std::unordered_set<EntityId> wanted;
  if (!everything) wanted.insert(ids->begin(), ids->end());
  std::vector<Item> items;
  items.reserve(ids ? ids->size() : doc.entity_count());
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    const EntityId& id = id_of(e);
    if ((!everything && !wanted.count(id)) || doc.is_block_member(id)) return;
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

// A cell of a two-number grid and an item in it. Items are sorted by cell,
// so the pairs of neighbouring cells are found in one sweep through memory
// rather than by a look-up per item.
struct CellKey {
  std::int64_t first, second;
  auto operator<=>(const CellKey&) const = default;
};
struct CellEntry {
  CellKey cell;
  std::size_t item;
  auto operator<=>(const CellEntry&) const = default;
};
// Candidate pairs (earlier, later) by item index.
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

void add_pair(Pairs& pairs, std::size_t a, std::size_t b) {
  if (a != b) pairs.emplace_back(std::min(a, b), std::max(a, b));
}

// Every pair of items in the same or neighbouring cells (the 3×3 block).
// Each cell is met with the cells after it in sorted order — (k, m+1) and
// (k+1, m-1 .. m+1) — whose starts only ever move forward.
void neighbour_pairs(std::vector<CellEntry>& entries, Pairs& pairs) {
  std::sort(entries.begin(), entries.end());
  const auto starting_at = [&](std::size_t from, CellKey cell) {
    while (from < entries.size() && entries[from].cell < cell) ++from;
    return from;
  };
  std::size_t right = 0, above = 0;
  for (std::size_t begin = 0; begin < entries.size();) {
    const CellKey cell = entries[begin].cell;
    std::size_t end = begin;
    while (end < entries.size() && entries[end].cell == cell) ++end;
    for (std::size_t a = begin; a < end; ++a)
      for (std::size_t b = a + 1; b < end; ++b) add_pair(pairs, entries[a].item, entries[b].item);
    const auto pair_with = [&](std::size_t from, CellKey first, CellKey last) {
      for (std::size_t j = from; j < entries.size() && entries[j].cell <= last; ++j)
        if (entries[j].cell >= first)
          for (std::size_t a = begin; a < end; ++a) add_pair(pairs, entries[a].item, entries[j].item);
    };
    right = starting_at(std::max(right, end), {cell.first, cell.second + 1});
    pair_with(right, {cell.first, cell.second + 1}, {cell.first, cell.second + 1});
    above = starting_at(std::max(above, end), {cell.first + 1, cell.second - 1});
    pair_with(above, {cell.first + 1, cell.second - 1}, {cell.first + 1, cell.second + 1});
    begin = end;
  }
}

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
  }
  return lb;
}

// The pairs of tight lines in neighbouring direction and offset cells. Across
// the wrap from the last direction cell to the first a line turns by π, so
// its offset changes sign: the lines of the last cell are met with those of
// the first under their negated offsets.
Pairs line_pairs(const std::vector<Item>& items, const LineBuckets& lb) {
  std::vector<CellEntry> entries, first_cell;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].is_line || lb.loose[i]) continue;
    entries.push_back({{lb.direction[i], lb.offset[i]}, i});
    if (lb.direction[i] == 0) first_cell.push_back(entries.back());
  }
  Pairs pairs;
  neighbour_pairs(entries, pairs);
  if (!first_cell.empty()) {
    std::sort(first_cell.begin(), first_cell.end());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_line || lb.loose[i] || lb.direction[i] != lb.direction_cells - 1) continue;
      const std::int64_t m = cell_of(-lb.raw_offset[i], lb.offset_cell);
      auto j = std::lower_bound(first_cell.begin(), first_cell.end(), CellEntry{{0, m - 1}, 0});
      for (; j != first_cell.end() && j->cell.second <= m + 1; ++j) add_pair(pairs, i, j->item);
    }
  }
  return pairs;
}

Pairs circle_pairs(const std::vector<Item>& items, double cell) {
  std::vector<CellEntry> entries;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].is_line) entries.push_back({{cell_of(items[i].a.x, cell), cell_of(items[i].a.y, cell)}, i});
  Pairs pairs;
  neighbour_pairs(entries, pairs);
  return pairs;
}

}  // namespace

std::vector<EntityId> duplicate_entities_pairwise(const Document& doc, const std::vector<EntityId>& ids,
                                                  double tolerance) {
  const std::vector<Item> items = comparable_items(doc, &ids);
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

namespace {

// The bucketed search over the items, answering as the pairwise rule does.
std::vector<EntityId> duplicates_among(const std::vector<Item>& items, double tolerance) {
  const double t = tolerance;
  const LineBuckets lines = bucket_lines(items, t);
  double reach = 0;
  for (const Item& item : items) reach = std::max(reach, std::hypot(item.a.x, item.a.y));
  Pairs pairs = line_pairs(items, lines);
  const Pairs circles = circle_pairs(items, std::max(t, 1e-12 * (1 + reach)));
  pairs.insert(pairs.end(), circles.begin(), circles.end());
  // In drawing order, once each, as the pairwise rule meets them.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  // Loose lines pair with every later line, and every line with the later
  // loose ones.
  std::vector<std::size_t> loose_lines;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].is_line && lines.loose[i]) loose_lines.push_back(i);

  std::vector<bool> removed(items.size(), false);
  std::vector<std::size_t> later;
  auto next_pair = pairs.begin();
  for (std::size_t i = 0; i < items.size(); ++i) {
    later.clear();
    for (; next_pair != pairs.end() && next_pair->first == i; ++next_pair) later.push_back(next_pair->second);
    if (removed[i]) continue;
    if (items[i].is_line && lines.loose[i]) {
      later.clear();
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (items[j].is_line) later.push_back(j);
    } else if (items[i].is_line && !loose_lines.empty()) {
      for (auto j = std::upper_bound(loose_lines.begin(), loose_lines.end(), i); j != loose_lines.end(); ++j)
        later.push_back(*j);
      std::sort(later.begin(), later.end());
      later.erase(std::unique(later.begin(), later.end()), later.end());
    }
    compare_with_later(items, i, later, removed, t);
  }
  return removed_ids(items, removed);
}

}  // namespace

std::vector<EntityId> duplicate_entities(const Document& doc, const std::vector<EntityId>& ids, double tolerance) {
  return duplicates_among(comparable_items(doc, &ids), tolerance);
}

std::vector<EntityId> duplicate_entities(const Document& doc, double tolerance) {
  return duplicates_among(comparable_items(doc, nullptr), tolerance);
}

std::vector<EntityId> drawn_entities(const Document& doc) {
  std::vector<EntityId> ids;
  ids.reserve(doc.entity_count());
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    if (!doc.is_block_member(id_of(e))) ids.push_back(id_of(e));
  });
  return ids;
}

bool has_drawn_entity(const Document& doc) {
  // More entities than block members: one at least is drawn, without a walk.
  if (doc.entity_count() > doc.block_members().size()) return true;
  return !drawn_entities(doc).empty();
}

}  // namespace cad::geom
