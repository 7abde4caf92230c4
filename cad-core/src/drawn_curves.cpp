#include "cad/core/drawn_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kSamplesPerSpan = 16;

Point2D flat(const Point3D& p) { return {p.x, p.y}; }

double fold(double angle) {
  double a = std::fmod(angle, kTurn);
  if (a < 0) a += kTurn;
  return a;
}

// A curve through points given without a knot vector (a spline known only by
// its fit points): a uniform Catmull-Rom curve, 16 samples a span.
std::vector<Point2D> catmull_rom(const std::vector<Point3D>& through) {
  const std::size_t n = through.size();
  std::vector<Point2D> out;
  if (n < 3) {
    for (const Point3D& p : through) out.push_back(flat(p));
    return out;
  }
  const auto at = [&](std::ptrdiff_t i) {
    return flat(
        through[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))]);
  };
  out.reserve((n - 1) * kSamplesPerSpan + 1);
  for (std::ptrdiff_t i = 0; i + 1 < static_cast<std::ptrdiff_t>(n); ++i) {
    const Point2D p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int k = 0; k < kSamplesPerSpan; ++k) {
      const double t = static_cast<double>(k) / kSamplesPerSpan, t2 = t * t, t3 = t2 * t;
      const auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(flat(through.back()));
  return out;
}

// The knot vector a spline is evaluated with: its own when it has one knot
// per control point plus degree + 1, never decreasing and not all equal;
// otherwise the clamped uniform one, which makes the curve start and end at
// its first and last control points as the usual file's splines do.
std::vector<double> usable_knots(const Spline& s, std::size_t degree) {
  const std::size_t n = s.control_points.size(), count = n + degree + 1;
  bool fits = s.knots.size() == count && s.knots[degree] < s.knots[n];
  for (std::size_t i = 1; fits && i < s.knots.size(); ++i)
    fits = std::isfinite(s.knots[i]) && s.knots[i] >= s.knots[i - 1];
  if (fits) return s.knots;
  // degree + 1 zeros, then 1, 2, … up to n − degree, repeated at the end.
  std::vector<double> knots(count);
  for (std::size_t i = 0; i < count; ++i)
    knots[i] = static_cast<double>(std::min(i > degree ? i - degree : 0, n - degree));
  return knots;
}

// One point of a (rational) B-spline by de Boor's algorithm in homogeneous
// coordinates; `span` is the knot span holding u (knots[span] <= u < knots[span + 1]).
Point2D de_boor(const std::vector<Point3D>& ctrl, const std::vector<double>& weights, const std::vector<double>& knots,
                std::size_t degree, std::size_t span, double u) {
  struct H {
    double x, y, w;
  };
  std::vector<H> d(degree + 1);
  for (std::size_t j = 0; j <= degree; ++j) {
    const std::size_t i = span - degree + j;
    const double w = weights.empty() ? 1.0 : weights[i];
    d[j] = {ctrl[i].x * w, ctrl[i].y * w, w};
  }
  for (std::size_t r = 1; r <= degree; ++r)
    for (std::size_t j = degree; j >= r; --j) {
      const std::size_t i = span - degree + j;
      const double left = knots[i], right = knots[i + degree - r + 1];
      const double a = right > left ? (u - left) / (right - left) : 0.0;
      d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y, (1 - a) * d[j - 1].w + a * d[j].w};
    }
  const H& p = d[degree];
  return p.w != 0.0 ? Point2D{p.x / p.w, p.y / p.w} : Point2D{p.x, p.y};
}

// The curve of a spline with control points, from its degree, knots and
// weights: each knot span of its domain cut into four pieces, and each piece
// halved while its middle strays from its chord by more than a ten-thousandth
// of the control points' spread (a tenth of a pixel with the whole curve on
// a screen of a thousand), at most 8 times.
std::vector<Point2D> sampled_b_spline(const Spline& s) {
  const std::vector<Point3D>& ctrl = s.control_points;
  const std::size_t n = ctrl.size();
  const std::size_t degree = std::clamp<std::size_t>(s.degree, 1, n - 1);
  const std::vector<double> knots = usable_knots(s, degree);
  // Weights count only as a whole set of positive numbers, one a point.
  std::vector<double> weights;
  if (s.weights.size() == n &&
      std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return std::isfinite(w) && w > 0; }))
    weights = s.weights;
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  for (const Point3D& p : ctrl)
    min_x = std::min(min_x, p.x), min_y = std::min(min_y, p.y), max_x = std::max(max_x, p.x),
    max_y = std::max(max_y, p.y);
  const double tolerance = 1e-4 * std::hypot(max_x - min_x, max_y - min_y);

  std::vector<Point2D> out;
  const auto refine = [&](auto& self, std::size_t span, double a, Point2D pa, double b, Point2D pb, int depth) -> void {
    const double m = (a + b) / 2;
    const Point2D pm = de_boor(ctrl, weights, knots, degree, span, m);
    const double dx = pb.x - pa.x, dy = pb.y - pa.y, chord = std::hypot(dx, dy);
    const double off =
        chord > 0 ? std::fabs((pm.x - pa.x) * dy - (pm.y - pa.y) * dx) / chord : std::hypot(pm.x - pa.x, pm.y - pa.y);
    if (depth < 8 && off > tolerance) {
      self(self, span, a, pa, m, pm, depth + 1);
      self(self, span, m, pm, b, pb, depth + 1);
      return;
    }
    out.push_back(pb);
  };
  // A spline of degree 1 is straight between its knots.
  const int kPieces = degree == 1 ? 1 : 4;
  for (std::size_t span = degree; span < n; ++span) {
    const double a = knots[span], b = knots[span + 1];
    if (!(b > a)) continue;
    Point2D previous = de_boor(ctrl, weights, knots, degree, span, a);
    if (out.empty()) out.push_back(previous);
    for (int k = 1; k <= kPieces; ++k) {
      const double u0 = a + (b - a) * (k - 1) / kPieces, u1 = a + (b - a) * k / kPieces;
      // The piece's end is evaluated in this span, the domain's last end included.
      const Point2D next = de_boor(ctrl, weights, knots, degree, span, u1);
      refine(refine, span, u0, previous, u1, next, 0);
      previous = next;
    }
  }
  return out;
}
}  // namespace

std::vector<Point2D> drawn_spline_points(const Spline& spline) {
  if (spline.control_points.size() >= 2) return sampled_b_spline(spline);
  return catmull_rom(spline.fit_points);
}

std::vector<std::array<Point2D, 2>> drawn_face_edges(const SolidEntity& face) {
  const Point2D corners[4] = {flat(face.pt1), flat(face.pt2), flat(face.pt3), flat(face.pt4.value_or(face.pt3))};
  std::vector<std::array<Point2D, 2>> out;
  for (int i = 0; i < 4; ++i) {
    const Point2D a = corners[i], b = corners[(i + 1) % 4];
    if ((face.invisible_edges & (1 << i)) != 0 || (a.x == b.x && a.y == b.y)) continue;
    out.push_back({a, b});
  }
  return out;
}

std::vector<Point2D> sweep_extremes(Point2D c, Point2D a, Point2D b, double start, double end) {
  const auto point_at = [&](double t) {
    return Point2D{c.x + a.x * std::cos(t) + b.x * std::sin(t), c.y + a.y * std::cos(t) + b.y * std::sin(t)};
  };
  double sweep = fold(end - start);
  if (sweep < 1e-12) sweep = kTurn;
  std::vector<Point2D> out{point_at(start), point_at(start + sweep)};
  // Where x or y turns: the derivative -a·sin t + b·cos t is zero.
  const double turns[2] = {std::atan2(b.x, a.x), std::atan2(b.y, a.y)};
  for (const double t : turns)
    for (const double u : {t, t + std::numbers::pi})
      if (fold(u - start) <= sweep) out.push_back(point_at(u));
  return out;
}

}  // namespace cad
