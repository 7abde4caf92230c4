#include "cad/geom/hatch_pattern.h"

#include <algorithm>
#include <cmath>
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
};

double floored_spacing(double spacing) {
  if (std::isnan(spacing) || spacing < kMinSpacing) return kMinSpacing;
  return spacing;
}

// The boundary loop, its box, and its edges found by the height they span
// (for the inside test of a line's ends).
class Loop {
 public:
  explicit Loop(const std::vector<Point3D>& points) {
    points_.reserve(points.size());
    for (const Point3D& p : points) points_.push_back(to_2d(p));
    min_x = max_x = points_[0].x;
    min_y = max_y = points_[0].y;
    for (const Point2D& p : points_) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
    }
    scale = std::max({1.0, std::abs(min_x), std::abs(max_x), std::abs(min_y), std::abs(max_y)});
    std::vector<IntervalIndex::Interval> spans;
    spans.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const double a = point(i).y, b = before(i).y;
      spans.push_back({std::min(a, b), std::max(a, b), i});
    }
    by_height_.emplace(std::move(spans));
  }

  std::size_t size() const { return points_.size(); }
  Point2D point(std::size_t i) const { return points_[i]; }
  Point2D before(std::size_t i) const { return points_[i == 0 ? points_.size() - 1 : i - 1]; }
  Point2D after(std::size_t i) const { return points_[i + 1 == points_.size() ? 0 : i + 1]; }

  // The even-odd rule over every edge; edges that do not span p's height
  // cannot count, so only those that do are asked.
  bool contains(Point2D p) const {
    by_height_->find_containing(p.y, found_);
    bool inside = false;
    for (std::size_t i : found_)
      if (even_odd::edge_crosses_ray(point(i), before(i), p, kInsideBias)) inside = !inside;
    return inside;
  }

  double min_x, max_x, min_y, max_y;
  double scale;  // the largest coordinate magnitude, at least 1

 private:
  std::vector<Point2D> points_;
  std::optional<IntervalIndex> by_height_;
  mutable std::vector<std::size_t> found_;
};

// One family of parallel candidate lines over the loop's box: the line at
// `value` (a height, an abscissa or a signed offset) runs from p to q, and
// the loop edges it may cut are those whose range of that value holds it.
class Family {
 public:
  Family(const Loop& loop, const PatternLineDef& def, double spacing, double direction)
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
      const double a = value_of(loop.point(i)), b = value_of(loop.after(i));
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

  // The edges (by the index of their first point) that may cut the line at
  // `v`, in loop order.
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

  const Loop& loop_;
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

bool all_finite(const Hatch& hatch) {
  if (!std::isfinite(hatch.pattern_angle) || !std::isfinite(hatch.pattern_scale)) return false;
  for (const Point3D& p : hatch.boundaries[0])
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  for (const PatternLineDef& def : hatch.pattern_defs) {
    if (!std::isfinite(def.angle) || !std::isfinite(def.base_x) || !std::isfinite(def.base_y) ||
        !std::isfinite(def.spacing))
      return false;
    for (double dash : def.dash_offsets)
      if (!std::isfinite(dash)) return false;
  }
  return true;
}

}  // namespace

PatternLines hatch_pattern_lines(const Hatch& hatch) {
  PatternLines out;
  if (hatch.pattern_defs.empty() || hatch.boundaries.empty() || hatch.boundaries[0].size() < 3) return out;
  if (!all_finite(hatch)) {
    out.outcome = PatternLines::Outcome::NotFinite;
    return out;
  }
  const auto too_many = [&] {
    out.segments.clear();
    out.outcome = PatternLines::Outcome::TooMany;
    return out;
  };
  const Loop loop(hatch.boundaries[0]);
  std::vector<std::size_t> edges;
  std::vector<Hit> hits;
  for (const PatternLineDef& def : hatch.pattern_defs) {
    const double spacing = floored_spacing(def.spacing * hatch.pattern_scale);
    double direction = std::fmod(def.angle + hatch.pattern_angle, std::numbers::pi);
    if (direction < 0) direction += std::numbers::pi;
    const Family family(loop, def, spacing, direction);
    const double lines = family.line_count();
    if (lines > static_cast<double>(kMaxPatternFamilyLines)) return too_many();
    for (std::size_t k = 0; k < static_cast<std::size_t>(lines); ++k) {
      const double v = family.value(k);
      if (v > family.last()) break;
      const auto line = family.candidate(v);
      if (!line) continue;
      const auto [p, q] = *line;
      hits.clear();
      if (loop.contains(p)) hits.push_back({0.0, p});
      if (loop.contains(q)) hits.push_back({1.0, q});
      family.edges_near(v, edges);
      for (std::size_t i : edges)
        if (const auto hit = segment_intersection(p, q, loop.point(i), loop.after(i), kClipParallelLimit))
          hits.push_back({hit->s, hit->point});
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
