#include "boundary_chains.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "cad/geom/vec.h"
#include "even_odd.h"
#include "region_outlines.h"

namespace cad::geom::boundary {
namespace {

bool same_end(Point2D a, Point2D b) {
  return std::abs(a.x - b.x) <= kEndTolerance && std::abs(a.y - b.y) <= kEndTolerance;
}

// End points by cell of a grid a few tolerances wide: an end within the
// tolerance of a point lies in the point's cell or one of its eight
// neighbours. Cells are keyed by doubles, so no coordinate overflows a key.
class EndIndex {
 public:
  explicit EndIndex(const std::vector<Piece>& pieces) : pieces_(pieces) {
    cells_.reserve(pieces.size() * 2);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      cells_[key_of(pieces[i].points.front())].push_back(i);
      const Key back = key_of(pieces[i].points.back());
      if (!(back == key_of(pieces[i].points.front()))) cells_[back].push_back(i);
    }
  }

  // The first free piece in order with an end at `p`, and whether it runs
  // backwards (only its last point meets p).
  std::optional<std::pair<std::size_t, bool>> first_meeting(Point2D p, const std::vector<bool>& taken) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t best = kNone;
    const Key centre = key_of(p);
    Key seen[9];
    int seen_count = 0;
    for (double dx : {-1.0, 0.0, 1.0}) {
      for (double dy : {-1.0, 0.0, 1.0}) {
        const Key key{centre.x + dx + 0.0, centre.y + dy + 0.0};
        if (std::find(seen, seen + seen_count, key) != seen + seen_count) continue;  // huge keys: ±1 is the same cell
        seen[seen_count++] = key;
        const auto cell = cells_.find(key);
        if (cell == cells_.end()) continue;
        std::vector<std::size_t>& ids = cell->second;
        std::erase_if(ids, [&](std::size_t i) { return taken[i]; });
        for (std::size_t i : ids)
          if (i < best && (same_end(pieces_[i].points.front(), p) || same_end(pieces_[i].points.back(), p))) best = i;
      }
    }
    if (best == kNone) return std::nullopt;
    return std::pair{best, !same_end(pieces_[best].points.front(), p)};
  }

 private:
  struct Key {
    double x, y;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<double>{}(k.x) * 0x9E3779B97F4A7C15ull ^ std::hash<double>{}(k.y);
    }
  };
  static constexpr double kCell = 4 * kEndTolerance;
  // + 0.0 turns -0 into 0, so both fall in one cell.
  static Key key_of(Point2D p) { return {std::floor(p.x / kCell) + 0.0, std::floor(p.y / kCell) + 0.0}; }

  const std::vector<Piece>& pieces_;
  std::unordered_map<Key, std::vector<std::size_t>, KeyHash> cells_;
};

}  // namespace

void append_pieces(const EntityRecord& entity, std::uint64_t draw, std::vector<Piece>& out) {
  std::vector<std::vector<Point2D>> outlines;
  region::append_outlines(entity, outlines);
  std::uint32_t part = 0;
  for (std::vector<Point2D>& points : outlines) out.push_back({{draw, part++}, std::move(points)});
}

std::vector<Chain> chain_pieces(const std::vector<Piece>& pieces) {
  std::vector<Chain> chains;
  std::vector<bool> taken(pieces.size(), false);
  EndIndex ends(pieces);
  for (std::size_t start = 0; start < pieces.size(); ++start) {
    if (taken[start]) continue;
    taken[start] = true;
    Chain chain{pieces[start].order, pieces[start].points};
    while (const auto next = ends.first_meeting(chain.points.back(), taken)) {
      const auto [index, reversed] = *next;
      taken[index] = true;
      const std::vector<Point2D>& points = pieces[index].points;
      if (reversed)
        chain.points.insert(chain.points.end(), points.rbegin() + 1, points.rend());
      else
        chain.points.insert(chain.points.end(), points.begin() + 1, points.end());
    }
    if (chain.points.size() > 2) chains.push_back(std::move(chain));
  }
  return chains;
}

bool loop_contains(const std::vector<Point2D>& loop, Point2D p) { return even_odd::contains(loop, p, kContainmentBias); }

std::vector<const Chain*> island_chains(const std::vector<Chain>& chains, const Chain& outer) {
  std::vector<const Chain*> islands;
  for (const Chain& chain : chains) {
    if (chain.first == outer.first) continue;
    if (std::all_of(chain.points.begin(), chain.points.end(), [&](Point2D p) { return loop_contains(outer.points, p); }))
      islands.push_back(&chain);
  }
  std::sort(islands.begin(), islands.end(), [](const Chain* a, const Chain* b) { return a->first < b->first; });
  return islands;
}

std::vector<std::vector<Point3D>> as_loops(const Chain& outer, const std::vector<const Chain*>& islands) {
  std::vector<std::vector<Point3D>> loops;
  const auto add = [&](const Chain& chain) {
    // A closed chain ends where it began: the loop joins its last point to
    // its first, so that point is not repeated.
    std::size_t count = chain.points.size();
    if (count > 3 && same_end(chain.points.front(), chain.points.back())) --count;
    if (count < 3) return;
    std::vector<Point3D>& loop = loops.emplace_back();
    loop.reserve(count);
    for (std::size_t i = 0; i < count; ++i) loop.push_back({chain.points[i].x, chain.points[i].y, 0.0});
  };
  add(outer);
  for (const Chain* island : islands) add(*island);
  return loops;
}

}  // namespace cad::geom::boundary
