#include "cad/geom/hatch_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "cad/geom/intersect.h"
#include "cad/geom/vec.h"
#include "even_odd.h"
#include "interval_index.h"

namespace cad::geom {
namespace {

constexpr double kMinSpacing = 0.001;
// Keeps the even-odd division defined for horizontal edges.
constexpr double kInsideBias = 1e-12;
// Edges closer to parallel than this do not cut a line.
constexpr double kClipParallelLimit = 1e-12;
// Past this the direction counts as horizontal or vertical.
constexpr double kAxisLimit = 0.999;
// Line directions this close to an axis do not meet that axis's box sides.
constexpr double kSideLimit = 1e-6;
// Inside stretches shorter than this are not dashed.
constexpr double kMinDashedLength = 1e-6;

struct Hit {
  double t;
  Point2D point;
  // The edge met and where along it (0 at its start, 1 at its end); none
  // for an end of the line itself.
  std::size_t edge = SIZE_MAX;
  double u = 0.0;
};

double floored_spacing(double spacing) {
  if (std::isnan(spacing) || spacing < kMinSpacing) return kMinSpacing;
  return spacing;
}

// The loops that bound the hatched area, their common box, and their edges
// found by the height they span (for the inside test of a line's ends).
// Edge k runs from a to b; the loops' own closing edges are included.
class Area {
 public:
  struct Edge {
    Point2D a, b;
    std::size_t next;  // the edge that starts where this one ends
  };

  Area(const Hatch& hatch, const std::vector<std::size_t>& loops) {
    for (std::size_t index : loops) {
      // A point repeated (edge paths repeat each joint, and some loops their
      // first point at the end) makes an edge of no length, which no line
      // meets: the edges either side of it would not be known as
      // neighbours at their common corner.
      std::vector<Point2D> loop;
      for (const Point3D& p : hatch.boundaries[index])
        if (loop.empty() || !(to_2d(p) == loop.back())) loop.push_back(to_2d(p));
      while (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
      if (loop.size() < 3) continue;
      const std::size_t first = edges_.size();
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const bool last = i + 1 == loop.size();
        edges_.push_back({loop[i], loop[last ? 0 : i + 1], last ? first : edges_.size() + 1});
      }
    }
    for (const Edge& e : edges_) {
      min_x = std::min(min_x, e.a.x);
      max_x = std::max(max_x, e.a.x);
      min_y = std::min(min_y, e.a.y);
      max_y = std::max(max_y, e.a.y);
    }
    scale = std::max({1.0, std::abs(min_x), std::abs(max_x), std::abs(min_y), std::abs(max_y)});
    std::vector<IntervalIndex::Interval> spans;
    spans.reserve(edges_.size());
    for (std::size_t i = 0; i < edges_.size(); ++i)
      spans.push_back({std::min(edges_[i].a.y, edges_[i].b.y), std::max(edges_[i].a.y, edges_[i].b.y), i});
    by_height_.emplace(std::move(spans));
  }

  std::size_t size() const { return edges_.size(); }
  const Edge& edge(std::size_t i) const { return edges_[i]; }

  // The even-odd rule over the edges of every loop; edges that do not span
  // p's height cannot count, so only those that do are asked.
  bool contains(Point2D p) const {
    by_height_->find_containing(p.y, found_);
    bool inside = false;
    for (std::size_t i : found_)
      if (even_odd::edge_crosses_ray(edges_[i].b, edges_[i].a, p, kInsideBias)) inside = !inside;
    return inside;
  }

  double min_x = HUGE_VAL, max_x = -HUGE_VAL, min_y = HUGE_VAL, max_y = -HUGE_VAL;
  double scale = 1.0;  // the largest coordinate magnitude, at least 1

 private:
  std::vector<Edge> edges_;
  std::optional<IntervalIndex> by_height_;
  mutable std::vector<std::size_t> found_;
};

// One family of parallel candidate lines over the loop's box: the line at
// `value` (a height, an abscissa or a signed offset) runs from p to q, and
// the loop edges it may cut are those whose range of that value holds it.
class Family {
 public:
  Family(const Area& loop, const PatternLineDef& def, double spacing, double direction)
      : loop_(loop), def_(def), c_(std::cos(direction)), n_(std::sin(direction)) {
    if (std::abs(n_) <= kAxisLimit && std::abs(c_) > kAxisLimit) {
      kind_ = Kind::Horizontal;
      first_ = loop.min_y + std::fmod(spacing + std::fmod(def.base_y - loop.min_y, spacing), spacing);
      last_ = loop.max_y;
    } else if (std::abs(n_) > kAxisLimit) {
      kind_ = Kind::Vertical;
      first_ = loop.min_x + std::fmod(spacing + std::fmod(def.base_x - loop.min_x, spacing), spacing);
      last_ = loop.max_x;
    } else {
      kind_ = Kind::Oblique;
      double dmin = offset({loop.min_x, loop.min_y}), dmax = dmin;
      for (Point2D corner : {Point2D{loop.max_x, loop.min_y}, Point2D{loop.min_x, loop.max_y},
                             Point2D{loop.max_x, loop.max_y}}) {
        dmin = std::min(dmin, offset(corner));
        dmax = std::max(dmax, offset(corner));
      }
      first_ = dmin + std::fmod(spacing + std::fmod(-dmin, spacing), spacing);
      last_ = dmax;
    }
    spacing_ = spacing;
    // Rounding can put an edge that only just misses a line onto it; edges a
    // little beyond the line's value are asked too (asking more only costs).
    const double slack =
        1e-7 * std::max({loop.scale, std::abs(def.base_x), std::abs(def.base_y), std::abs(first_), std::abs(last_)});
    std::vector<IntervalIndex::Interval> spans;
    spans.reserve(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const double a = value_of(loop.edge(i).a), b = value_of(loop.edge(i).b);
      spans.push_back({std::min(a, b) - slack, std::max(a, b) + slack, i});
    }
    edges_.emplace(std::move(spans));
  }

  // How many lines the family asks for; a count past any bound when it
  // cannot be told.
  double line_count() const {
    if (!(first_ <= last_)) return 0.0;
    const double count = std::floor((last_ - first_) / spacing_) + 1.0;
    return std::isfinite(count) ? count : HUGE_VAL;
  }

  // The k-th line's value; lines are laid from the first by whole steps, so
  // no error builds up over many lines.
  double value(std::size_t k) const { return first_ + static_cast<double>(k) * spacing_; }
  double last() const { return last_; }

  // The candidate line at `v`, or nothing when it misses the box.
  std::optional<std::pair<Point2D, Point2D>> candidate(double v) const {
    if (kind_ == Kind::Horizontal) return std::pair{Point2D{loop_.min_x - 1, v}, Point2D{loop_.max_x + 1, v}};
    if (kind_ == Kind::Vertical) return std::pair{Point2D{v, loop_.min_y - 1}, Point2D{v, loop_.max_y + 1}};
    // The point at signed offset v from the base, so that the line there has
    // offset v as offset() measures it.
    const Point2D through{def_.base_x + n_ * v, def_.base_y - c_ * v};
    // Cut by the box grown by one unit, as the axis-parallel lines run one
    // unit past the box: ends on the box itself would lie on the edges of a
    // rectangular boundary and count twice.
    const double left = loop_.min_x - 1, right = loop_.max_x + 1, bottom = loop_.min_y - 1, top = loop_.max_y + 1;
    Point2D kept[2];
    int count = 0;
    // A line through a corner meets two sides there: the corner is one end.
    const auto keep = [&](Point2D p) {
      if (count < 2 && !(count == 1 && p == kept[0])) kept[count++] = p;
    };
    if (std::abs(c_) > kSideLimit) {
      for (double x : {left, right}) {
        const double y = through.y + (x - through.x) / c_ * n_;
        if (y >= bottom && y <= top) keep({x, y});
      }
    }
    if (std::abs(n_) > kSideLimit) {
      for (double y : {bottom, top}) {
        const double x = through.x + (y - through.y) / n_ * c_;
        if (x >= left && x <= right) keep({x, y});
      }
    }
    if (count < 2) return std::nullopt;
    return std::pair{kept[0], kept[1]};
  }

  // The edges (by their index) that may cut the line at `v`, in loop order.
  void edges_near(double v, std::vector<std::size_t>& out) const {
    edges_->find_containing(v, out);
    std::sort(out.begin(), out.end());
  }

 private:
  enum class Kind { Horizontal, Vertical, Oblique };

  double offset(Point2D p) const { return (p.x - def_.base_x) * n_ - (p.y - def_.base_y) * c_; }
  double value_of(Point2D p) const {
    if (kind_ == Kind::Horizontal) return p.y;
    if (kind_ == Kind::Vertical) return p.x;
    return offset(p);
  }

  const Area& loop_;
  const PatternLineDef& def_;
  double c_, n_;
  Kind kind_ = Kind::Oblique;
  double first_ = 0.0, last_ = 0.0, spacing_ = kMinSpacing;
  std::optional<IntervalIndex> edges_;
};

// The dashes of one inside stretch a→b.
void emit_dashes(Point2D a, Point2D b, const std::vector<double>& dashes, std::vector<PatternSegment>& out) {
  const auto emit = [&](double f0, double f1) {
    const Point2D p = a + (b - a) * f0, q = a + (b - a) * f1;
    out.push_back({p.x, p.y, q.x, q.y});
  };
  const double largest = dashes.empty() ? 0.0 : *std::max_element(dashes.begin(), dashes.end());
  if (dashes.empty() || distance(a, b) < kMinDashedLength || !(largest > 0.0) || dashes.size() == 1) {
    out.push_back({a.x, a.y, b.x, b.y});
    return;
  }
  for (std::size_t k = 0; k + 1 < dashes.size(); k += 2) {
    const double f0 = dashes[k] / largest;
    if (f0 >= 1.0) break;
    double f1 = dashes[k + 1] / largest;
    if (std::isnan(f1) || f1 > 1.0) f1 = 1.0;
    emit(f0, f1);
  }
}

// A line through a corner meets both edges there. Where the loop crosses
// the line at that corner (the edges' far ends lie on opposite sides) it is
// one crossing, not two, or the stretches after it would pair up wrongly;
// where it only touches the line both hits stay, and pair with each other.
void drop_doubled_vertices(const Area& area, Point2D p, Point2D q, std::vector<Hit>& hits) {
  constexpr double kAtEnd = 1e-12;
  const Point2D along = q - p;
  const auto side = [&](Point2D x) { return cross(along, x - p); };
  std::size_t kept = 0;
  for (std::size_t h = 0; h < hits.size(); ++h) {
    const Hit& hit = hits[h];
    bool doubled = false;
    if (hit.edge != SIZE_MAX && hit.u >= 1.0 - kAtEnd) {
      const Area::Edge& edge = area.edge(hit.edge);
      const Area::Edge& next = area.edge(edge.next);
      for (const Hit& other : hits)
        if (other.edge == edge.next && other.u <= kAtEnd) doubled = side(edge.a) * side(next.b) < 0.0;
    }
    if (!doubled) hits[kept++] = hit;
  }
  hits.resize(kept);
}

bool all_finite(const Hatch& hatch, const std::vector<PatternLineDef>& defs,
                const std::vector<std::size_t>& loops) {
  if (!std::isfinite(hatch.pattern_angle) || !std::isfinite(hatch.pattern_scale)) return false;
  for (std::size_t index : loops)
    for (const Point3D& p : hatch.boundaries[index])
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  for (const PatternLineDef& def : defs) {
    if (!std::isfinite(def.angle) || !std::isfinite(def.base_x) || !std::isfinite(def.base_y) ||
        !std::isfinite(def.spacing))
      return false;
    for (double dash : def.dash_offsets)
      if (!std::isfinite(dash)) return false;
  }
  return true;
}

struct LoopBox {
  double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
  explicit LoopBox(const std::vector<Point3D>& loop) {
    for (const Point3D& p : loop) {
      min_x = std::min(min_x, p.x);
      min_y = std::min(min_y, p.y);
      max_x = std::max(max_x, p.x);
      max_y = std::max(max_y, p.y);
    }
  }
  bool holds(const LoopBox& other) const {
    return min_x <= other.min_x && min_y <= other.min_y && max_x >= other.max_x && max_y >= other.max_y;
  }
};

// Whether `inner` lies inside `outer`: its box within outer's and its first
// point inside outer by the even-odd rule. Loops of one hatch do not cross,
// so one point tells.
bool loop_inside(const std::vector<Point3D>& inner, const LoopBox& inner_box, const std::vector<Point3D>& outer,
                 const LoopBox& outer_box) {
  if (!outer_box.holds(inner_box)) return false;
  std::vector<Point2D> points;
  points.reserve(outer.size());
  for (const Point3D& p : outer) points.push_back(to_2d(p));
  return even_odd::contains(points, to_2d(inner[0]), kInsideBias);
}

}  // namespace

std::vector<std::size_t> hatch_area_loops(const Hatch& hatch) {
  std::vector<std::size_t> loops;
  for (std::size_t i = 0; i < hatch.boundaries.size(); ++i)
    if (hatch.boundaries[i].size() >= 3) loops.push_back(i);
  if (hatch.hatch_style != kHatchStyleIgnore || loops.size() < 2) return loops;
  std::vector<LoopBox> boxes;
  boxes.reserve(loops.size());
  for (std::size_t index : loops) boxes.emplace_back(hatch.boundaries[index]);
  std::vector<std::size_t> outermost;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    bool inside_another = false;
    for (std::size_t j = 0; j < loops.size() && !inside_another; ++j)
      inside_another = j != i && loop_inside(hatch.boundaries[loops[i]], boxes[i], hatch.boundaries[loops[j]], boxes[j]);
    if (!inside_another) outermost.push_back(loops[i]);
  }
  return outermost;
}

PatternLines hatch_pattern_lines(const Hatch& hatch) { return hatch_pattern_lines(hatch, hatch.pattern_defs); }

PatternLines hatch_pattern_lines(const Hatch& hatch, const std::vector<PatternLineDef>& defs) {
  PatternLines out;
  const std::vector<std::size_t> loops = hatch_area_loops(hatch);
  if (defs.empty() || loops.empty()) return out;
  if (!all_finite(hatch, defs, loops)) {
    out.outcome = PatternLines::Outcome::NotFinite;
    return out;
  }
  const auto too_many = [&] {
    out.segments.clear();
    out.outcome = PatternLines::Outcome::TooMany;
    return out;
  };
  const Area area(hatch, loops);
  if (area.size() == 0) return out;  // every loop folds onto a line
  std::vector<std::size_t> edges;
  std::vector<Hit> hits;
  for (const PatternLineDef& def : defs) {
    const double spacing = floored_spacing(def.spacing * hatch.pattern_scale);
    double direction = std::fmod(def.angle + hatch.pattern_angle, std::numbers::pi);
    if (direction < 0) direction += std::numbers::pi;
    const Family family(area, def, spacing, direction);
    const double lines = family.line_count();
    if (lines > static_cast<double>(kMaxPatternFamilyLines)) return too_many();
    for (std::size_t k = 0; k < static_cast<std::size_t>(lines); ++k) {
      const double v = family.value(k);
      if (v > family.last()) break;
      const auto line = family.candidate(v);
      if (!line) continue;
      const auto [p, q] = *line;
      hits.clear();
      if (area.contains(p)) hits.push_back({0.0, p});
      if (area.contains(q)) hits.push_back({1.0, q});
      family.edges_near(v, edges);
      for (std::size_t i : edges)
        if (const auto hit = segment_intersection(p, q, area.edge(i).a, area.edge(i).b, kClipParallelLimit))
          hits.push_back({hit->s, hit->point, i, hit->u});
      drop_doubled_vertices(area, p, q, hits);
      if (hits.size() < 2) continue;
      std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
      for (std::size_t h = 0; h + 1 < hits.size(); h += 2)
        emit_dashes(hits[h].point, hits[h + 1].point, def.dash_offsets, out.segments);
      if (out.segments.size() > kMaxPatternSegments) return too_many();
    }
  }
  return out;
}

}  // namespace cad::geom
