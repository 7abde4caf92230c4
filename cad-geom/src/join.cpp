/*
 * Merges lines, arcs and polylines whose ends meet within kMeet into one polyline that replaces
 * them. Each usable entity becomes a JoinPiece of vertices and per-vertex bulges, and the first
 * one seeds a chain held in deques. EndIndex, a grid of the other pieces' ends, finds the
 * lowest-numbered unused piece that meets either end of the chain. That piece is reversed with
 * turn_round if needed, then appended or prepended, until no piece meets. With at least `least`
 * pieces joined, the joined entities are removed and the polyline is added in place of the first
 * piece's record.
 */
#include "cad/geom/join.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "cad/geom/angles.h"
#include "entity_edits.h"

namespace cad::geom {
namespace {

// Both the distance within which two ends count as one point and the width of an EndIndex grid
// cell.
constexpr double kMeet = 1e-6;

// One entity as a run of vertices; bulges[i] shapes the segment from vertex i to i + 1, and both
// vectors have one entry per vertex.
struct JoinPiece {
  const EntityRecord* source = nullptr;
  std::vector<Point3D> vertices;
  std::vector<double> bulges;  // one a vertex; the last unused
};

// Lines get zero bulges; polylines have missing bulges padded with zeros; entities of any other
// kind, and empty polylines, give nothing.
std::optional<JoinPiece> piece_of(const EntityRecord& e) {
  if (const auto* line = entity_if<Line>(e)) return JoinPiece{&e, {line->start, line->end}, {0, 0}};
  if (const auto* arc = entity_if<Arc>(e)) {
    double sweep = normalize_angle(arc->end_angle - arc->start_angle);
    // A non-positive normalized difference, as with equal start and end angles, is read as a full
    // turn.
    if (sweep <= 0) sweep = kTwoPi;
    const auto at = [&](double a) {
      return Point3D{arc->center.x + arc->radius * std::cos(a), arc->center.y + arc->radius * std::sin(a),
                     arc->center.z};
    };
    // Bulge is tan(sweep / 4), positive for the counter-clockwise run from start to end; a half
    // circle with sweep pi gives tan(pi / 4) = 1.
    return JoinPiece{&e, {at(arc->start_angle), at(arc->end_angle)}, {std::tan(sweep / 4), 0}};
  }
  if (const auto* polyline = entity_if<Polyline>(e); polyline && !polyline->vertices.empty()) {
    std::vector<double> bulges = polyline->bulges;
    bulges.resize(polyline->vertices.size(), 0.0);
    return JoinPiece{&e, polyline->vertices, std::move(bulges)};
  }
  return std::nullopt;
}

// Vertices in reverse order, each segment's bulge negated on the vertex that
// now starts it.
void turn_round(JoinPiece& p) {
  const std::size_t n = p.vertices.size();
  std::reverse(p.vertices.begin(), p.vertices.end());
  std::vector<double> bulges(n, 0.0);
  // Example with n = 3 and bulges [b0, b1, x]: the result is [-b1, -b0, 0]. For n below 2 the loop
  // does not run.
  for (std::size_t j = 0; j + 1 < n; ++j) bulges[j] = -p.bulges[n - 2 - j];
  p.bulges = std::move(bulges);
}

bool meet(const Point3D& a, const Point3D& b) {
  // Distance in all three coordinates, so ends at different z never meet.
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= kMeet;
}

// Piece ends by grid cell of the meeting distance: a point's partners lie in
// its own cell or a neighbouring one, so each attachment looks at a handful
// of ends instead of every remaining piece.
class EndIndex {
 public:
  explicit EndIndex(std::size_t ends) { cells_.reserve(ends); }

  void add(const Point3D& p, std::size_t piece) {
    // A point whose cell is out of range or NaN is not indexed, so no piece is ever attached at
    // that end.
    if (const auto key = cell(p.x, p.y)) cells_[*key].push_back(piece);
  }

  // The earliest remaining piece with an end meeting `p`.
  template <class Meets>
  std::optional<std::size_t> earliest(const Point3D& p, Meets&& meets) const {
    // Only the 3x3 block around p's cell is searched; a partner within kMeet cannot lie farther
    // away. An index listed twice, with both ends nearby, does no harm, and the `i < *best` test
    // spares the predicate for pieces later than the best so far.
    std::optional<std::size_t> best;
    const auto base = cell(p.x, p.y);
    if (!base) return best;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = cells_.find(Key{base->x + dx, base->y + dy});
        if (found == cells_.end()) continue;
        for (std::size_t i : found->second)
          if ((!best || i < *best) && meets(i)) best = i;
      }
    return best;
  }

 private:
  struct Key {
    std::int64_t x, y;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // x is multiplied by an odd constant and xored with y, so neighbouring cells rarely share a
      // bucket.
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL ^
                                        static_cast<std::uint64_t>(k.y));
    }
  };
  static std::optional<Key> cell(double x, double y) {
    constexpr double kLimit = 9e18;
    const double cx = std::floor(x / kMeet), cy = std::floor(y / kMeet);
    // The negated test also turns away NaN; the 9e18 bound keeps the cast within int64 and leaves
    // room for the ±1 neighbour keys.
    if (!(std::fabs(cx) < kLimit) || !(std::fabs(cy) < kLimit)) return std::nullopt;
    return Key{static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy)};
  }
  std::unordered_map<Key, std::vector<std::size_t>, KeyHash> cells_;
};

}  // namespace

// Ids seen earlier, missing entities, those on locked layers and those piece_of cannot convert are
// dropped, so the input order of the rest decides which piece seeds the chain.
bool join_entities(Document& doc, const std::vector<EntityId>& ids, std::size_t least) {
  std::vector<JoinPiece> pieces;
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids) {
    if (!seen.insert(id).second) continue;
    const EntityRecord* e = doc.get_entity(id);
    if (!e || detail::on_locked_layer(doc, *e)) continue;
    if (auto piece = piece_of(*e)) pieces.push_back(std::move(*piece));
  }
  // The emptiness test is needed even when least is 0, because pieces[0] is read below.
  if (pieces.empty() || pieces.size() < least) return false;

  // Piece 0 is not indexed: it is the seed and is already used.
  EndIndex ends(2 * pieces.size());
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    ends.add(pieces[i].vertices.front(), i);
    ends.add(pieces[i].vertices.back(), i);
  }
  std::vector<bool> used(pieces.size(), false);
  used[0] = true;
  std::deque<Point3D> vertices(pieces[0].vertices.begin(), pieces[0].vertices.end());
  std::deque<double> bulges(pieces[0].bulges.begin(), pieces[0].bulges.end());
  std::vector<std::size_t> joined{0};
  for (;;) {
    // Copies, because inserting into the deques below invalidates references to their ends.
    const Point3D first = vertices.front(), last = vertices.back();
    const auto meets_chain = [&](std::size_t i) {
      if (used[i]) return false;
      const JoinPiece& p = pieces[i];
      return meet(p.vertices.front(), last) || meet(p.vertices.back(), last) || meet(p.vertices.back(), first) ||
             meet(p.vertices.front(), first);
    };
    const auto at_last = ends.earliest(last, meets_chain), at_first = ends.earliest(first, meets_chain);
    if (!at_last && !at_first) break;
    // When both ends find a piece, the lower index wins, so pieces are taken in input order where
    // there is a choice.
    const std::size_t next = at_last && at_first ? std::min(*at_last, *at_first) : at_last ? *at_last : *at_first;
    JoinPiece& p = pieces[next];
    used[next] = true;
    joined.push_back(next);
    // A piece meeting both chain ends, as when it closes a loop, is appended.
    const bool append = meet(p.vertices.front(), last) || meet(p.vertices.back(), last);
    if (append) {
      if (!meet(p.vertices.front(), last)) turn_round(p);
      // The shared vertex is not repeated: the chain's last vertex, whose bulge was unused, takes
      // the bulge of the piece's first segment.
      bulges.back() = p.bulges.front();
      vertices.insert(vertices.end(), p.vertices.begin() + 1, p.vertices.end());
      bulges.insert(bulges.end(), p.bulges.begin() + 1, p.bulges.end());
    } else {
      if (!meet(p.vertices.back(), first)) turn_round(p);
      // The piece's last vertex equals the chain's front and is dropped with its unused bulge, so
      // the old front keeps its own bulge.
      vertices.insert(vertices.begin(), p.vertices.begin(), p.vertices.end() - 1);
      bulges.insert(bulges.begin(), p.bulges.begin(), p.bulges.end() - 1);
    }
  }
  if (joined.size() < least) return false;

  Polyline made;
  made.vertices.assign(vertices.begin(), vertices.end());
  made.bulges.assign(bulges.begin(), bulges.end());
  // The last vertex starts no segment in an open polyline, so its bulge is zeroed.
  made.bulges.back() = 0;
  // Copied, and the ids gathered, before any removal, because the pieces' source pointers refer to
  // records being removed.
  const EntityRecord source = *pieces[0].source;
  std::vector<EntityId> removed;
  for (std::size_t i : joined) removed.push_back(id_of(*pieces[i].source));
  for (const EntityId& id : removed) doc.remove_entity(id);
  detail::add_in_place_of(doc, source, std::move(made));
  return true;
}

}  // namespace cad::geom
