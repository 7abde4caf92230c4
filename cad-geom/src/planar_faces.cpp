#include "planar_faces.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "cad/geom/intersect.h"
#include "cad/geom/vec.h"
#include "even_odd.h"

namespace cad::geom::region {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TreePoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TreeBox = bg::model::box<TreePoint>;
using TreeValue = std::pair<TreeBox, std::uint32_t>;

constexpr double kContainmentBias = 1e-30;

struct Segment {
  std::uint32_t a = 0, b = 0;  // point numbers
};

// Where a piece is cut: the fraction along it and the point there.
struct Cut {
  double t = 0.0;
  std::uint32_t point = 0;
};

class UnionFind {
 public:
  explicit UnionFind(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0u); }
  std::uint32_t find(std::uint32_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  // The smaller number stays the root: a group is named by its first member.
  void join(std::uint32_t a, std::uint32_t b) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    if (b < a) std::swap(a, b);
    parent_[b] = a;
  }

 private:
  std::vector<std::uint32_t> parent_;
};

// Merges points closer than the tolerance, by cells of a grid as wide as it:
// a point within it of another lies in that one's cell or a neighbour. The
// cells are found in the points sorted by cell, keyed by doubles, so that
// no coordinate overflows a key. Answers, per point, the number of the
// first point of its group.
std::vector<std::uint32_t> merge_close_points(const std::vector<Point2D>& points, double tolerance) {
  struct Entry {
    double x, y;  // the cell
    std::uint32_t point;
    auto operator<=>(const Entry&) const = default;
  };
  std::vector<Entry> cells;
  cells.reserve(points.size());
  // + 0.0 turns -0 into 0, so both fall in one cell.
  for (std::uint32_t i = 0; i < points.size(); ++i)
    cells.push_back({std::floor(points[i].x / tolerance) + 0.0, std::floor(points[i].y / tolerance) + 0.0, i});
  std::sort(cells.begin(), cells.end());
  UnionFind groups(points.size());
  for (const Entry& e : cells) {
    for (double dx : {-1.0, 0.0, 1.0}) {
      for (double dy : {-1.0, 0.0, 1.0}) {
        // Only cells after this one: each pair of neighbours is met once.
        const Entry key{e.x + dx + 0.0, e.y + dy + 0.0, 0};
        if (key.x < e.x || (key.x == e.x && key.y < e.y)) continue;
        for (auto it = std::lower_bound(cells.begin(), cells.end(), key);
             it != cells.end() && it->x == key.x && it->y == key.y; ++it)
          if (it->point != e.point && geom::distance(points[e.point], points[it->point]) <= tolerance)
            groups.join(e.point, it->point);
      }
    }
  }
  std::vector<std::uint32_t> first(points.size());
  for (std::uint32_t i = 0; i < points.size(); ++i) first[i] = groups.find(i);
  return first;
}

// The edges that lie on no cycle: with one of them gone, its ends are no
// longer connected. Found by the low points of a depth-first walk, without
// recursion (a long chain of pieces would overflow the stack).
std::vector<bool> bridges(std::size_t vertex_count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
  std::vector<std::vector<std::uint32_t>> incident(vertex_count);
  for (std::uint32_t e = 0; e < edges.size(); ++e) {
    incident[edges[e].first].push_back(e);
    incident[edges[e].second].push_back(e);
  }
  constexpr std::uint32_t kUnseen = UINT32_MAX;
  std::vector<std::uint32_t> order(vertex_count, kUnseen), low(vertex_count, 0);
  std::vector<bool> bridge(edges.size(), false);
  struct Frame {
    std::uint32_t vertex, via_edge;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  std::uint32_t counter = 0;
  for (std::uint32_t root = 0; root < vertex_count; ++root) {
    if (order[root] != kUnseen || incident[root].empty()) continue;
    order[root] = low[root] = counter++;
    stack.push_back({root, kUnseen});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next < incident[frame.vertex].size()) {
        const std::uint32_t e = incident[frame.vertex][frame.next++];
        if (e == frame.via_edge) continue;
        const std::uint32_t other = edges[e].first == frame.vertex ? edges[e].second : edges[e].first;
        if (order[other] == kUnseen) {
          order[other] = low[other] = counter++;
          stack.push_back({other, e});
        } else {
          low[frame.vertex] = std::min(low[frame.vertex], order[other]);
        }
        continue;
      }
      const Frame done = frame;
      stack.pop_back();
      if (stack.empty()) break;
      const std::uint32_t parent = stack.back().vertex;
      low[parent] = std::min(low[parent], low[done.vertex]);
      if (low[done.vertex] > order[parent]) bridge[done.via_edge] = true;
    }
  }
  return bridge;
}

// A closed walk cut at every point it passes twice into simple rings.
std::vector<std::vector<std::uint32_t>> simple_rings(const std::vector<std::uint32_t>& walk) {
  std::vector<std::vector<std::uint32_t>> rings;
  std::vector<std::uint32_t> open;
  std::unordered_map<std::uint32_t, std::size_t> at;
  for (std::uint32_t v : walk) {
    const auto seen = at.find(v);
    if (seen == at.end()) {
      at.emplace(v, open.size());
      open.push_back(v);
      continue;
    }
    std::vector<std::uint32_t> ring(open.begin() + static_cast<std::ptrdiff_t>(seen->second), open.end());
    for (std::size_t k = seen->second + 1; k < open.size(); ++k) at.erase(open[k]);
    open.resize(seen->second + 1);
    if (ring.size() >= 3) rings.push_back(std::move(ring));
  }
  if (open.size() >= 3) rings.push_back(std::move(open));
  return rings;
}

bool lower_left(Point2D a, Point2D b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// The ring turned to start at its lowest-leftmost point.
void start_lowest(std::vector<Point2D>& ring) {
  const auto lowest = std::min_element(ring.begin(), ring.end(), lower_left);
  std::rotate(ring.begin(), lowest, ring.end());
}

}  // namespace

double signed_area(const std::vector<Point2D>& loop) {
  double sum = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point2D a = loop[i], b = loop[(i + 1) % loop.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2.0;
}

PlanarFaces::PlanarFaces(const std::vector<std::vector<Point2D>>& paths, double tolerance) {
  // Points: every path's own points first, so that a group of close points
  // takes the place of an end a drafter put there, not of a computed crossing.
  std::vector<Point2D> points;
  std::vector<Segment> segments;
  for (const std::vector<Point2D>& path : paths) {
    const auto first = static_cast<std::uint32_t>(points.size());
    points.insert(points.end(), path.begin(), path.end());
    for (std::uint32_t k = 0; k + 1 < path.size(); ++k)
      if (!(path[k] == path[k + 1])) segments.push_back({first + k, first + k + 1});
  }

  std::vector<std::vector<Cut>> cuts(segments.size());
  for (std::uint32_t i = 0; i < segments.size(); ++i) cuts[i] = {{0.0, segments[i].a}, {1.0, segments[i].b}};

  // An end of one piece within the tolerance of another cuts that one there.
  const auto touch = [&](std::uint32_t point, std::uint32_t s) {
    const Point2D p = points[point], a = points[segments[s].a], b = points[segments[s].b];
    const Point2D d = b - a;
    const double t = std::clamp(dot(p - a, d) / dot(d, d), 0.0, 1.0);
    if (!(geom::distance(a + d * t, p) <= tolerance)) return false;
    cuts[s].push_back({t, point});
    return true;
  };
  std::vector<TreeValue> boxes;
  boxes.reserve(segments.size());
  const auto box_of = [&](const Segment& s, double grow) {
    const Point2D a = points[s.a], b = points[s.b];
    return TreeBox{{std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow},
                   {std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow}};
  };
  for (std::uint32_t i = 0; i < segments.size(); ++i) boxes.push_back({box_of(segments[i], 0.0), i});
  const bgi::rtree<TreeValue, bgi::rstar<16>> tree(boxes.begin(), boxes.end());
  std::vector<std::uint32_t> near;
  for (std::uint32_t i = 0; i < segments.size(); ++i) {
    near.clear();
    tree.query(bgi::intersects(box_of(segments[i], tolerance)),
               boost::make_function_output_iterator([&](const TreeValue& v) {
                 if (v.second > i) near.push_back(v.second);
               }));
    // Pairs in one order whatever the tree's: the same pieces give the same points.
    std::sort(near.begin(), near.end());
    const Segment si = segments[i];
    for (std::uint32_t j : near) {
      const Segment sj = segments[j];
      bool touched = false;
      for (std::uint32_t end : {si.a, si.b}) touched |= touch(end, j);
      for (std::uint32_t end : {sj.a, sj.b}) touched |= touch(end, i);
      // Straight pieces that touch at an end meet nowhere else (or run
      // together, where their ends already cut them).
      if (touched) continue;
      const Point2D a0 = points[si.a], a1 = points[si.b], b0 = points[sj.a], b1 = points[sj.b];
      const double near_parallel = 1e-12 * length(a1 - a0) * length(b1 - b0);
      if (const auto hit = segment_intersection(a0, a1, b0, b1, near_parallel)) {
        const auto crossing = static_cast<std::uint32_t>(points.size());
        points.push_back(hit->point);
        cuts[i].push_back({hit->s, crossing});
        cuts[j].push_back({hit->u, crossing});
      }
    }
  }

  // Vertices: one per group of close points, at its first point.
  const std::vector<std::uint32_t> group = merge_close_points(points, tolerance);
  std::vector<std::uint32_t> vertex_of(points.size(), UINT32_MAX);
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    if (vertex_of[group[i]] == UINT32_MAX) {
      vertex_of[group[i]] = static_cast<std::uint32_t>(vertices_.size());
      vertices_.push_back(points[group[i]]);
    }
    vertex_of[i] = vertex_of[group[i]];
  }

  // Edges between neighbouring cuts along each piece; one edge where pieces
  // run together.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  std::unordered_set<std::uint64_t> have;
  for (std::vector<Cut>& along : cuts) {
    std::stable_sort(along.begin(), along.end(), [](const Cut& a, const Cut& b) { return a.t < b.t; });
    for (std::size_t k = 0; k + 1 < along.size(); ++k) {
      const std::uint32_t u = vertex_of[along[k].point], v = vertex_of[along[k + 1].point];
      if (u == v) continue;
      const std::uint64_t key = (std::uint64_t{std::min(u, v)} << 32) | std::max(u, v);
      if (have.insert(key).second) edges.emplace_back(u, v);
    }
  }
  const std::vector<bool> bridge = bridges(vertices_.size(), edges);
  std::erase_if(edges, [&, e = std::size_t{0}](const auto&) mutable { return bridge[e++]; });

  UnionFind components(vertices_.size());
  for (const auto& [u, v] : edges) components.join(u, v);
  component_.resize(vertices_.size());
  for (std::uint32_t v = 0; v < vertices_.size(); ++v) component_[v] = components.find(v);

  // Half-edge 2e runs along edge e, 2e + 1 back. Around each vertex they
  // leave it counter-clockwise; the face to the left of u→v goes on by the
  // first edge clockwise from v→u.
  const std::size_t half_count = edges.size() * 2;
  const auto origin = [&](std::size_t h) { return h % 2 == 0 ? edges[h / 2].first : edges[h / 2].second; };
  const auto target = [&](std::size_t h) { return h % 2 == 0 ? edges[h / 2].second : edges[h / 2].first; };
  std::vector<std::vector<std::uint32_t>> leaving(vertices_.size());
  std::vector<double> angle(half_count);
  for (std::uint32_t h = 0; h < half_count; ++h) {
    const Point2D d = vertices_[target(h)] - vertices_[origin(h)];
    angle[h] = std::atan2(d.y, d.x);
    leaving[origin(h)].push_back(h);
  }
  std::vector<std::uint32_t> place(half_count);
  for (std::vector<std::uint32_t>& around : leaving) {
    std::sort(around.begin(), around.end(), [&](std::uint32_t a, std::uint32_t b) { return angle[a] < angle[b]; });
    for (std::uint32_t k = 0; k < around.size(); ++k) place[around[k]] = k;
  }
  const auto next = [&](std::uint32_t h) {
    const std::uint32_t back = h ^ 1u;
    const std::vector<std::uint32_t>& around = leaving[origin(back)];
    return around[(place[back] + around.size() - 1) % around.size()];
  };

  std::vector<bool> walked(half_count, false);
  for (std::uint32_t start = 0; start < half_count; ++start) {
    if (walked[start]) continue;
    Cycle cycle;
    for (std::uint32_t h = start; !walked[h]; h = next(h)) {
      walked[h] = true;
      cycle.vertices.push_back(origin(h));
    }
    const std::vector<Point2D> ring = ring_points(cycle.vertices);
    cycle.area = signed_area(ring);
    cycle.min_x = cycle.max_x = ring[0].x;
    cycle.min_y = cycle.max_y = ring[0].y;
    for (const Point2D& p : ring) {
      cycle.min_x = std::min(cycle.min_x, p.x);
      cycle.max_x = std::max(cycle.max_x, p.x);
      cycle.min_y = std::min(cycle.min_y, p.y);
      cycle.max_y = std::max(cycle.max_y, p.y);
    }
    cycles_.push_back(std::move(cycle));
  }
}

std::vector<Point2D> PlanarFaces::ring_points(const std::vector<std::uint32_t>& ring) const {
  std::vector<Point2D> out;
  out.reserve(ring.size());
  for (std::uint32_t v : ring) out.push_back(vertices_[v]);
  return out;
}

std::optional<FaceLoops> PlanarFaces::face_around(Point2D p, bool islands) const {
  // Bounded faces run counter-clockwise; the one holding p with the least
  // area is p's own (the others hold it around other figures).
  const Cycle* face = nullptr;
  for (const Cycle& cycle : cycles_) {
    if (!(cycle.area > 0) || p.x < cycle.min_x || p.x > cycle.max_x || p.y < cycle.min_y || p.y > cycle.max_y) continue;
    if (face && cycle.area >= face->area) continue;
    if (even_odd::contains(ring_points(cycle.vertices), p, kContainmentBias)) face = &cycle;
  }
  if (!face) return std::nullopt;

  // A figure touching the face's ring at one point from inside is walked
  // with it: the walk passes that point twice, and the figure comes apart
  // from the ring there, clockwise.
  FaceLoops loops;
  std::vector<std::vector<Point2D>> inner;
  for (const std::vector<std::uint32_t>& ring : simple_rings(face->vertices)) {
    std::vector<Point2D> points = ring_points(ring);
    const double area = signed_area(points);
    if (area > 0 && area > signed_area(loops.outer)) {
      if (!loops.outer.empty()) inner.push_back(std::move(loops.outer));
      loops.outer = std::move(points);
    } else {
      inner.push_back(std::move(points));
    }
  }
  start_lowest(loops.outer);
  if (!islands) return loops;

  // Every other figure's outline, its unbounded face (clockwise), that lies
  // inside the ring: figures do not cross, so one of its points tells.
  const std::uint32_t own = component_[face->vertices[0]];
  for (const Cycle& cycle : cycles_) {
    if (!(cycle.area < 0) || component_[cycle.vertices[0]] == own) continue;
    if (!even_odd::contains(loops.outer, vertices_[cycle.vertices[0]], kContainmentBias)) continue;
    for (const std::vector<std::uint32_t>& ring : simple_rings(cycle.vertices)) inner.push_back(ring_points(ring));
  }
  for (std::vector<Point2D>& ring : inner) {
    if (signed_area(ring) > 0) std::reverse(ring.begin(), ring.end());
    start_lowest(ring);
  }
  std::sort(inner.begin(), inner.end(), [](const auto& a, const auto& b) { return lower_left(a[0], b[0]); });
  loops.islands = std::move(inner);
  return loops;
}

}  // namespace cad::geom::region
