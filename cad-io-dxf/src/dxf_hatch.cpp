// Boundary loops of a HATCH record as point lists: polyline paths with their
// bulged segments sampled, edge paths from lines, arcs, elliptic arcs and
// splines; and the pattern lines the record carries.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"
#include "dxf_read_context.h"

namespace cad::dxf {
namespace {

// Each bulged segment yields its start point plus 15 interior samples (k = 1 to 15). Its end point
// comes from the next segment, or from the final push of an open path.
constexpr int kBulgeSteps = 16;
constexpr int kArcSteps = 24;

struct Point2 {
  double x = 0, y = 0;
};

// Where a path's pairs stop: the next path, or the pattern data after the last path.
bool ends_path(std::int32_t code) { return code == 92 || code == 75 || code == 76 || code == 98; }

double real_at(const Pair& p) { return parse_real_value(p.value).value_or(0.0); }

// The pairs from `from` up to the first pair with the code `stop` (or the end).
const Pair* find_code(Pairs pairs, std::int32_t code) {
  // Returns the first pair with the code, or null when there is none, so later values of a
  // repeated code are not seen.
  for (const Pair& p : pairs)
    if (p.code == code) return &p;
  return nullptr;
}

// Pushes a but never b. With bulge 1 from (0,0) to (2,0), the sweep is 4·atan(1) = π and the
// offset is 0, so the centre is (1,0) and the radius 1; the samples start at angle π and pass
// (1,-1) at k = 8. A positive bulge sweeps counterclockwise.
void add_bulged_segment(std::vector<Point3D>& out, Point2 a, Point2 b, double bulge) {
  out.push_back({a.x, a.y, 0});
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  // A near-zero bulge or a zero-length chord leaves the segment straight, so only a is added.
  if (std::fabs(bulge) < 1e-10 || chord < 1e-12) return;
  const double sweep = 4.0 * std::atan(bulge);
  // The centre lies off the chord's midpoint along its left normal.
  const double offset = chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
  const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
  const double cx = (a.x + b.x) / 2.0 + nx * offset, cy = (a.y + b.y) / 2.0 + ny * offset;
  const double radius = std::hypot(a.x - cx, a.y - cy);
  const double start = std::atan2(a.y - cy, a.x - cx);
  for (int k = 1; k < kBulgeSteps; ++k) {
    const double t = start + sweep * k / kBulgeSteps;
    out.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t), 0});
  }
}

// A 42 right after a vertex's 20 gives its bulge, but only when the first 72 flag is non-zero;
// bulges stays index-aligned with vertices.
std::vector<Point3D> polyline_path(Pairs path) {
  const Pair* has_bulge_pair = find_code(path, 72);
  const bool has_bulge = has_bulge_pair && parse_int32(has_bulge_pair->value).value_or(0) != 0;
  const Pair* closed_pair = find_code(path, 73);
  const bool closed = closed_pair && parse_int32(closed_pair->value).value_or(0) != 0;
  std::vector<Point2> vertices;
  std::vector<double> bulges;
  std::optional<double> x;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i].code == 10) {
      x = real_at(path[i]);
    } else if (path[i].code == 20 && x) {
      vertices.push_back({*x, real_at(path[i])});
      x.reset();
      // The ++i consumes the 42 so the loop does not read it again.
      const bool bulge_follows = has_bulge && i + 1 < path.size() && path[i + 1].code == 42;
      bulges.push_back(bulge_follows ? real_at(path[++i]) : 0.0);
    }
  }
  std::vector<Point3D> points;
  if (vertices.empty()) return points;
  // A closed path has one segment per vertex, the last wrapping to vertex 0 through the modulo; an
  // open path has one fewer. A lone open vertex gives a single point, which hatch_boundaries
  // drops.
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i)
    add_bulged_segment(points, vertices[i], vertices[(i + 1) % vertices.size()], bulges[i]);
  if (!closed) points.push_back({vertices.back().x, vertices.back().y, 0});
  return points;
}

// 25 points of an arc of an ellipse (a circle when ratio is 1 and major is (r, 0)).
void add_arc(std::vector<Point3D>& out, Point2 center, Point2 major, double ratio, double start_deg, double end_deg,
             bool counter_clockwise) {
  // Angles come in degrees. A clockwise arc is sampled from -end to -start, so start 0 and end 90
  // give t from -π/2 to 0.
  const double start = start_deg * kDegreesToRadians, end = end_deg * kDegreesToRadians;
  const double s = counter_clockwise ? start : -end;
  // The sweep is brought into (0, 2π]: equal angles give a full turn, and start 350 with end 10
  // gives 20 degrees.
  double w = end - start;
  while (w <= 1e-12) w += kTwoPi;
  while (w > kTwoPi + 1e-9) w -= kTwoPi;
  for (int k = 0; k <= kArcSteps; ++k) {
    const double t = s + w * k / kArcSteps;
    // The point is centre + major·cos t + ratio·(-major.y, major.x)·sin t, the minor axis being
    // the major axis turned a quarter turn.
    out.push_back({center.x + major.x * std::cos(t) - ratio * major.y * std::sin(t),
                   center.y + major.y * std::cos(t) + ratio * major.x * std::sin(t), 0});
  }
}

// Type 1 is a line, 2 a circular arc, 3 an elliptic arc and 4 a spline; any other type adds
// nothing. Each value is the first pair of its code, and the fallback is used when the pair is
// absent or does not parse.
void add_edge(std::vector<Point3D>& out, std::int32_t type, Pairs edge) {
  const auto real = [&](std::int32_t code, double fallback) {
    const Pair* p = find_code(edge, code);
    return p ? parse_real_value(p->value).value_or(fallback) : fallback;
  };
  const Pair* ccw_pair = find_code(edge, 73);
  const auto ccw_value = ccw_pair ? parse_int32(ccw_pair->value) : std::nullopt;
  const bool counter_clockwise = !ccw_value || *ccw_value != 0;
  const Point2 center{real(10, 0), real(20, 0)};
  switch (type) {
    case 1:
      out.push_back({real(10, 0), real(20, 0), 0});
      out.push_back({real(11, 0), real(21, 0), 0});
      break;
    case 2:
      add_arc(out, center, {real(40, 0), 0}, 1.0, real(50, 0), real(51, 0), counter_clockwise);
      break;
    case 3:
      // The major axis 11/21 is relative to the centre; a missing ratio 40 gives 1.
      add_arc(out, center, {real(11, 0), real(21, 0)}, real(40, 1.0), real(50, 0), real(51, 0), counter_clockwise);
      break;
    case 4: {
      // The spline's listed points are appended as they are: its fit points when there are at
      // least two, else its control points.
      std::vector<Point3D> fit, control;
      std::optional<double> fx, cx;
      for (const Pair& p : edge) {
        if (p.code == 11) fx = real_at(p);
        else if (p.code == 21 && fx) fit.push_back({*fx, real_at(p), 0}), fx.reset();
        else if (p.code == 10) cx = real_at(p);
        else if (p.code == 20 && cx) control.push_back({*cx, real_at(p), 0}), cx.reset();
      }
      const auto& chosen = fit.size() >= 2 ? fit : control;
      out.insert(out.end(), chosen.begin(), chosen.end());
      break;
    }
    default:
      break;
  }
}

// Each code 72 starts an edge whose type is its value and whose pairs run to the next 72; pairs
// before the first 72 are skipped. The edges' points are joined in order, so shared end points
// appear twice.
std::vector<Point3D> edge_path(Pairs path) {
  std::vector<Point3D> points;
  std::size_t i = 0;
  while (i < path.size() && path[i].code != 72) ++i;
  while (i < path.size()) {
    std::size_t j = i + 1;
    while (j < path.size() && path[j].code != 72) ++j;
    add_edge(points, parse_int32(path[i].value).value_or(0), path.subspan(i + 1, j - i - 1));
    i = j;
  }
  return points;
}

}  // namespace

// Each code 92 opens a path whose value holds its flags, and its pairs run to the next 92 or to a
// pattern code 75, 76 or 98. Bit 2 selects the polyline reading, otherwise the edge reading is
// used. Loops of under two points are dropped along with their flags, so loops and flags stay
// index-aligned.
HatchLoops hatch_boundaries(const Record& record) {
  HatchLoops out;
  const Pairs body = record.body();
  std::size_t i = 0;
  while (i < body.size()) {
    if (body[i].code != 92) {
      ++i;
      continue;
    }
    const std::int32_t kind = parse_int32(body[i].value).value_or(0);
    std::size_t j = i + 1;
    while (j < body.size() && !ends_path(body[j].code)) ++j;
    const Pairs path = body.subspan(i + 1, j - i - 1);
    auto loop = (kind & 2) ? polyline_path(path) : edge_path(path);
    if (loop.size() >= 2) {
      out.loops.push_back(std::move(loop));
      out.flags.push_back(kind);
    }
    i = j;
  }
  return out;
}

// Each 97 gives how many 330 handles follow. Reading stops early at a pair that is not a 330, and
// an unparsable handle is consumed and counted but not kept.
std::vector<std::uint64_t> hatch_boundary_handles(const Record& record) {
  std::vector<std::uint64_t> handles;
  const Pairs body = record.body();
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i].code != 97) continue;
    const std::int32_t count = parse_int32(body[i].value).value_or(0);
    for (std::int32_t taken = 0; taken < count && i + 1 < body.size() && body[i + 1].code == 330; ++taken)
      if (const auto handle = parse_hex_handle(body[++i].value)) handles.push_back(*handle);
  }
  return handles;
}

std::vector<PatternLineDef> hatch_pattern_defs(const Record& record, double pattern_angle, double pattern_scale) {
  // The file gives each line already turned by the hatch's angle and scaled
  // by its scale, and its spacing as an offset vector from one line to the
  // next; the entity keeps the pattern's own angle and spacing.
  std::vector<PatternLineDef> defs;
  std::vector<double> file_angles;
  for (const Pair& p : record.body()) {
    // A 53 starts a line, and any 43-46 before the first 53 are ignored. pattern_angle is
    // subtracted from a radian value, so it is taken in radians.
    if (p.code == 53) {
      file_angles.push_back(real_at(p) * kDegreesToRadians);
      defs.emplace_back().angle = file_angles.back() - pattern_angle;
    } else if (!defs.empty()) {
      PatternLineDef& def = defs.back();
      if (p.code == 43) def.base_x = real_at(p);
      else if (p.code == 44) def.base_y = real_at(p);
      else if (p.code == 45) def.offset_x = real_at(p);
      else if (p.code == 46) def.offset_y = real_at(p);
    }
  }
  const bool scaled = std::isfinite(pattern_scale) && pattern_scale != 0.0;
  for (std::size_t k = 0; k < defs.size(); ++k) {
    PatternLineDef& def = defs[k];
    // The spacing is the offset's length along the line's normal (-sin, cos). For angle 45 degrees
    // and offset (-0.5, 0.5) this gives 0.7071, which becomes 0.3536 with scale 2. A zero or
    // non-finite scale leaves the spacing as read.
    const double across = std::fabs(-std::sin(file_angles[k]) * def.offset_x + std::cos(file_angles[k]) * def.offset_y);
    def.spacing = scaled ? across / std::fabs(pattern_scale) : across;
  }
  return defs;
}

// Matches when the upper-cased name has a built-in pattern with as many lines, and each line in
// order agrees in angle modulo a half turn, spacing and base point. The tolerance is 1e-9 relative
// to the built-in value, or absolute below magnitude 1, and offsets are not compared.
bool is_builtin_pattern(std::string_view pattern_name, const std::vector<PatternLineDef>& defs) {
  const std::vector<PatternLineDef>* builtin = geom::builtin_hatch_pattern(to_upper_ascii(pattern_name));
  if (!builtin || builtin->size() != defs.size()) return false;
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
  for (std::size_t k = 0; k < defs.size(); ++k) {
    const PatternLineDef &read = defs[k], &own = (*builtin)[k];
    // Lines a half turn apart are the same family of lines.
    const double turn = std::remainder(read.angle - own.angle, std::numbers::pi);
    if (!near(turn, 0.0) || !near(read.spacing, own.spacing) || !near(read.base_x, own.base_x) ||
        !near(read.base_y, own.base_y))
      return false;
  }
  return true;
}

}  // namespace cad::dxf
