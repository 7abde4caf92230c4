// Thick segments, round caps and joins as triangles.
#include "cad/render_webgl/segment_geometry.h"

#include <cmath>
#include <numbers>

namespace cad::webgl {
namespace {

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double length(Vec2 a) { return std::hypot(a.x, a.y); }
Vec2 rotated(Vec2 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

PathVertex at(Vec2 p, double dist) { return {p.x, p.y, dist}; }

// Cosines and sines of the cap steps k·π/8: every cap turns by the same
// angles, so they are worked out once.
struct CapSteps {
  double cos[kCapTriangles + 1];
  double sin[kCapTriangles + 1];
  CapSteps() {
    for (std::size_t k = 0; k <= kCapTriangles; ++k) {
      cos[k] = std::cos(std::numbers::pi * k / kCapTriangles);
      sin[k] = std::sin(std::numbers::pi * k / kCapTriangles);
    }
  }
};
const CapSteps kCapSteps;

// A half disc around `centre`, from centre + from turning counter-clockwise.
PathVertex* cap(PathVertex* out, Vec2 centre, Vec2 from, double dist) {
  Vec2 previous = centre + from;
  for (std::size_t k = 1; k <= kCapTriangles; ++k) {
    const Vec2 next = centre + Vec2{from.x * kCapSteps.cos[k] - from.y * kCapSteps.sin[k],
                                    from.x * kCapSteps.sin[k] + from.y * kCapSteps.cos[k]};
    *out++ = at(centre, dist);
    *out++ = at(previous, dist);
    *out++ = at(next, dist);
    previous = next;
  }
  return out;
}

// A fan of kCapTriangles triangles around `centre`, from centre + from
// through the given sweep.
PathVertex* fan(PathVertex* out, Vec2 centre, Vec2 from, double sweep, double dist) {
  const double step = sweep / kCapTriangles;
  for (std::size_t k = 0; k < kCapTriangles; ++k) {
    *out++ = at(centre, dist);
    *out++ = at(centre + rotated(from, step * k), dist);
    *out++ = at(centre + rotated(from, step * (k + 1)), dist);
  }
  return out;
}

}  // namespace

bool thick_segment(Vec2 a, Vec2 b, double half_width, double dist, ThickSegment& out) {
  const Vec2 along = b - a;
  const double len = length(along);
  if (!(len >= kShortestLength)) return false;
  const Vec2 dir = along * (1 / len);
  const Vec2 normal = Vec2{-dir.y, dir.x} * half_width;
  const double end_dist = dist + len;
  PathVertex* v = out.data();
  *v++ = at(a + normal, dist);
  *v++ = at(a - normal, dist);
  *v++ = at(b - normal, end_dist);
  *v++ = at(a + normal, dist);
  *v++ = at(b - normal, end_dist);
  *v++ = at(b + normal, end_dist);
  // Each cap turns half a circle away from the segment: the start cap from
  // the left side through the back, the end cap from the right through the front.
  v = cap(v, a, normal, dist);
  cap(v, b, normal * -1, end_dist);
  return true;
}

JoinTriangles join_triangles(Vec2 p, Vec2 in, Vec2 out, double half_width, bool miter, double dist) {
  JoinTriangles join;
  const double in_len = length(in), out_len = length(out);
  if (!(in_len >= kShortestLength) || !(out_len >= kShortestLength)) return join;
  const Vec2 u_in = in * (1 / in_len), u_out = out * (1 / out_len);
  const double turn = cross(u_in, u_out);
  if (!(std::abs(turn) >= 1e-6)) return join;
  // The outer side is away from the turn: the right side of a left turn.
  const auto outer = [turn](Vec2 u) { return turn > 0 ? Vec2{u.y, -u.x} : Vec2{-u.y, u.x}; };
  const Vec2 n_in = outer(u_in), n_out = outer(u_out);
  const double sweep = std::atan2(std::abs(cross(n_in, n_out)), dot(n_in, n_out));
  if (!(sweep >= 1e-4)) return join;

  const Vec2 bisector = n_in + n_out;
  const double bisector_len = length(bisector);
  const double half_cos = std::cos(sweep / 2);
  if (miter && bisector_len >= kShortestLength && half_cos > 0.001 && half_width / half_cos <= 20 * half_width) {
    join.vertices[0] = at(p + n_in * half_width, dist);
    join.vertices[1] = at(p + n_out * half_width, dist);
    join.vertices[2] = at(p + bisector * (half_width / half_cos / bisector_len), dist);
    join.count = kMiterJoinVertices;
    return join;
  }
  const double signed_sweep = cross(n_in, n_out) >= 0 ? sweep : -sweep;
  fan(join.vertices.data(), p, n_in * half_width, signed_sweep, dist);
  join.count = kRoundJoinVertices;
  return join;
}

}  // namespace cad::webgl
