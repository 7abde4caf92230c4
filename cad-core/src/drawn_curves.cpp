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

}  // namespace

std::vector<Point2D> drawn_spline_points(const Spline& spline) {
  const std::vector<Point3D>& through = spline.control_points.size() >= 2 ? spline.control_points : spline.fit_points;
  const std::size_t n = through.size();
  std::vector<Point2D> out;
  if (n < 3) {
    for (const Point3D& p : through) out.push_back(flat(p));
    return out;
  }
  const auto at = [&](std::ptrdiff_t i) {
    return flat(through[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))]);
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
