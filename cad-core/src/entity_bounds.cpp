/*
 * Computes an axis-aligned 3D box for each entity kind through the BoundsOf visitor. Lines,
 * solids, meshes and outlines are boxed from their points. Arcs, ellipses and bulged polyline
 * segments add the angles where x or y peaks, and splines are boxed from their drawn samples. Text
 * size is estimated from a fixed character width and line spacing, wrapped for multiline text and
 * turned by its rotation. Rays, xlines, dimensions and tolerances get fixed-size boxes around one
 * point.
 */
#include "cad/core/entity_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "cad/core/drawn_curves.h"
#include "cad/core/drawn_text.h"

namespace cad {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Grows a box point by point; undefined (NaN) coordinates are ignored.
class BoxBuilder {
 public:
  // fmin and fmax return the non-NaN argument, so a NaN coordinate leaves that bound unchanged.
  // any_ is still set, so points that are NaN in every coordinate leave box() returning the
  // starting infinite box.
  void add(const Point3D& p) {
    any_ = true;
    box_.min.x = std::fmin(box_.min.x, p.x);
    box_.min.y = std::fmin(box_.min.y, p.y);
    box_.min.z = std::fmin(box_.min.z, p.z);
    box_.max.x = std::fmax(box_.max.x, p.x);
    box_.max.y = std::fmax(box_.max.y, p.y);
    box_.max.z = std::fmax(box_.max.z, p.z);
  }
  template <class Points>
  void add_all(const Points& points) {
    for (const auto& p : points) add(p);
  }
  // The zero box when nothing was added.
  Box3 box() const { return any_ ? box_ : Box3{}; }

 private:
  bool any_ = false;
  // The box starts inverted, so the first point sets both its minimum and maximum.
  Box3 box_{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
};

Box3 around(const Point3D& c, double dx, double dy, double dz) {
  return {{c.x - dx, c.y - dy, c.z - dz}, {c.x + dx, c.y + dy, c.z + dz}};
}

Box3 of_points(const std::vector<Point3D>& points) {
  BoxBuilder b;
  b.add_all(points);
  return b.box();
}

// Flat lists whose box takes its z from the first point.
Box3 of_points_flat(const std::vector<Point3D>& points) {
  Box3 box = of_points(points);
  // Every point is given the first point's z.
  if (!points.empty()) box.min.z = box.max.z = points.front().z;
  return box;
}

Box3 single(const Point3D& p) { return {p, p}; }

void add_flat(BoxBuilder& b, const std::vector<Point2D>& points, double z) {
  for (const Point2D& p : points) b.add({p.x, p.y, z});
}

// The box of the box's corners turned by `angle` about `pivot`.
Box3 turned_about(const Box3& box, const Point3D& pivot, double angle) {
  // Angles near zero, and non-finite angles, leave the box as it is.
  if (!(std::abs(angle) > 1e-12) || !std::isfinite(angle)) return box;
  const double c = std::cos(angle), s = std::sin(angle);
  BoxBuilder b;
  for (const double x : {box.min.x, box.max.x})
    for (const double y : {box.min.y, box.max.y}) {
      const double dx = x - pivot.x, dy = y - pivot.y;
      // The turned corners carry min z, and max z is restored afterwards, so turning never changes
      // the z range.
      b.add({pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, box.min.z});
    }
  Box3 out = b.box();
  out.max.z = box.max.z;
  return out;
}

Box3 arc_box(const Arc& e) {
  BoxBuilder b;
  // Radius vectors along x and y make sweep_extremes trace a circle.
  add_flat(b, sweep_extremes({e.center.x, e.center.y}, {e.radius, 0}, {0, e.radius}, e.start_angle, e.end_angle),
           e.center.z);
  return b.box();
}

Box3 ellipse_box(const Ellipse& e) {
  const Point2D a{e.major_axis.x, e.major_axis.y};
  // The minor axis is the major axis turned a quarter turn counterclockwise and scaled by the
  // ratio. For example, major (2, 0) with ratio 0.5 gives minor (0, 1).
  const Point2D minor{-a.y * e.radius_ratio, a.x * e.radius_ratio};
  BoxBuilder b;
  add_flat(b, sweep_extremes({e.center.x, e.center.y}, a, minor, e.start_param, e.end_param), e.center.z);
  return b.box();
}

// A bulged segment bows out to the side of its arc; the vertices alone would
// cut the bow off.
Box3 polyline_box(const Polyline& e) {
  BoxBuilder b;
  b.add_all(e.vertices);
  const std::size_t n = e.vertices.size();
  for (std::size_t i = 0; i < e.bulges.size() && i < n; ++i) {
    const double bulge = e.bulges[i];
    // A zero bulge is straight. The last vertex's bulge counts only for a closed polyline with
    // more than two vertices.
    if (!(std::abs(bulge) >= 1e-12) || (i + 1 == n && !(e.closed && n > 2))) continue;
    const Point3D& p0 = e.vertices[i];
    const Point3D& p1 = e.vertices[(i + 1) % n];
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, chord = std::hypot(dx, dy);
    if (!(chord >= 1e-12)) continue;
    // h is the signed distance from the chord's midpoint to the arc's centre. For p0 (0,0), p1
    // (2,0) and bulge 1, h = 0, so the centre is at (1,0) with radius 1: a semicircle.
    const double h = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const Point2D c{(p0.x + p1.x) / 2 - dy * h / chord, (p0.y + p1.y) / 2 + dx * h / chord};
    const double r = std::hypot(p0.x - c.x, p0.y - c.y);
    const double from = std::atan2(p0.y - c.y, p0.x - c.x), to = std::atan2(p1.y - c.y, p1.x - c.x);
    // A negative bulge turns clockwise: the same arc swept from its end.
    add_flat(b, bulge > 0 ? sweep_extremes(c, {r, 0}, {0, r}, from, to) : sweep_extremes(c, {r, 0}, {0, r}, to, from),
             p0.z);
  }
  return b.box();
}

Box3 spline_box(const Spline& e) {
  BoxBuilder b;
  // z comes from the first control point, else the first fit point, else 0.
  const double z = !e.control_points.empty() ? e.control_points.front().z
                   : !e.fit_points.empty()   ? e.fit_points.front().z
                                             : 0.0;
  add_flat(b, drawn_spline_points(e), z);
  return b.box();
}

}  // namespace

namespace {

constexpr double kCharacterWidth = 0.6;   // of the height, for any glyph
constexpr double kLineSpacing = 5.0 / 3;  // between baselines, of the height

// Counts UTF-8 code points by skipping continuation bytes.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// How many lines a drawn line fills, filled word by word into `width`
// (characters), and the widest of them; a word wider than the width on its
// own is broken.
void wrap_count(std::string_view line, double width, std::size_t& lines, double& widest) {
  const double whole = static_cast<double>(characters(line));
  // A width of zero or less means no wrapping.
  if (!(width > 0) || whole <= width) {
    ++lines;
    widest = std::max(widest, whole);
    return;
  }
  double current = -1;  // no word yet
  const auto flush = [&] {
    if (current < 0) return;
    ++lines;
    widest = std::max(widest, current);
    current = -1;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t end = std::min(line.find(' ', i), line.size());
    double word = static_cast<double>(characters(line.substr(i, end - i)));
    i = end + 1;
    if (word == 0) continue;
    // A word joins the current line, with one space, while the line still fits the width.
    if (current >= 0 && current + 1 + word <= width) {
      current += 1 + word;
      continue;
    }
    flush();
    // An overlong word is cut into pieces of floor(width), at least 1 each. For width 4.5 and an
    // 11-character word: two full lines of 4, then 3 characters start the next line.
    while (word > width) {
      const double piece = std::max(1.0, std::floor(width));
      ++lines;
      widest = std::max(widest, piece);
      word -= piece;
    }
    if (word > 0) current = word;
  }
  flush();
}

Box3 multiline_box(const TextEntity& t) {
  const double em = kCharacterWidth * t.height * std::abs(t.width_factor());
  // The wrap width is in characters. For example, reference_width 30 at height 2.5 and factor 1
  // gives em 1.5, so the wrap is 20 characters.
  const double wrap = t.reference_width > 0 && em > 0 ? t.reference_width / em : 0.0;
  std::size_t lines = 0;
  double widest = 0;
  for (const std::string& line : drawn_text_lines(t.text)) wrap_count(line, wrap, lines, widest);
  const double w = widest * em;
  // The first line takes one height and each further line adds 5/3 of a height. Three lines at
  // height 2.5 give 2.5 × 13/3 ≈ 10.83.
  const double total = t.height * (1 + kLineSpacing * static_cast<double>(std::max<std::size_t>(lines, 1) - 1));
  double dx = 0.0;
  if (t.alignment_h == 1 || t.alignment_h == 4) dx = -w / 2.0;
  if (t.alignment_h == 2) dx = -w;
  // Hung from the top, centred, or standing on the position.
  double bottom = 0.0;
  if (t.alignment_v == 3) bottom = -total;
  // alignment_h 4 also centres vertically, overriding a top alignment.
  if (t.alignment_v == 2 || t.alignment_h == 4) bottom = -total / 2.0;
  return {{t.position.x + dx, t.position.y + bottom, t.position.z},
          {t.position.x + dx + w, t.position.y + bottom + total, t.position.z}};
}

// Aligned and fit text between its two points: the length between them
// and the height drawn (aligned text scales its height with its width).
std::optional<std::pair<double, double>> stretched_extent(const TextEntity& t) {
  // Only alignments 3 and 5 that have a first point are stretched.
  if ((t.alignment_h != 3 && t.alignment_h != 5) || !t.first_point()) return std::nullopt;
  const Point3D& a = *t.first_point();
  const double length = std::hypot(t.position.x - a.x, t.position.y - a.y);
  if (!(length > 1e-12)) return std::nullopt;
  const double natural = kCharacterWidth * t.height * static_cast<double>(characters(t.text)) * std::abs(t.width_factor());
  // For alignment 3, length 12 against a natural width of 6 doubles the height. Alignment 5 keeps
  // the given height.
  const double height = t.alignment_h == 3 && natural > 0 ? t.height * length / natural : t.height;
  return std::pair{length, height};
}

}  // namespace

bool is_multiline_text(const TextEntity& t) {
  return t.reference_width > 0 || t.text.find("\\P") != std::string::npos;
}

double drawn_text_rotation(const TextEntity& t) {
  if (stretched_extent(t)) {
    const Point3D& a = *t.first_point();
    // The baseline runs from the first point to the position.
    return std::atan2(t.position.y - a.y, t.position.x - a.x);
  }
  return t.rotation;
}

Box3 upright_text_box(const TextEntity& t) {
  if (is_multiline_text(t)) return multiline_box(t);
  if (const auto stretched = stretched_extent(t)) {
    // Ends at its position (the second point), from the first.
    const auto [length, height] = *stretched;
    return {{t.position.x - length, t.position.y, t.position.z}, {t.position.x, t.position.y + height, t.position.z}};
  }
  // Single-line text counts bytes and keeps width_factor's sign, unlike multiline_box.
  const double w = 0.6 * t.height * static_cast<double>(t.text.size()) * t.width_factor();
  double dx = 0.0;
  // Alignments 3 and 5 are centred here only when they could not be stretched.
  if (t.alignment_h == 1 || t.alignment_h == 3 || t.alignment_h == 4 || t.alignment_h == 5) dx = -w / 2.0;
  if (t.alignment_h == 2) dx = -w;
  double dy = 0.0;
  if (t.alignment_v == 2) dy = -t.height / 2.0;
  if (t.alignment_v == 3) dy = -t.height;
  Box3 box{{t.position.x + dx, t.position.y + dy, t.position.z},
           {t.position.x + dx + w, t.position.y + dy + t.height, t.position.z}};
  if (std::abs(t.oblique_angle()) > 1e-10) {
    const double shear = t.height * std::tan(t.oblique_angle());
    // Positive oblique shear widens the box to the right, negative to the left.
    if (shear > 0) box.max.x += shear;
    else box.min.x += shear;
  }
  return box;
}

namespace {

// The upright box is turned about the text's position by its drawn rotation.
Box3 text_box(const TextEntity& t) { return turned_about(upright_text_box(t), t.position, drawn_text_rotation(t)); }

Box3 table_box(const TableEntity& t) {
  const Point3D corner{t.position.x, t.position.y, 0.0};
  // A table with no rows or columns is just its corner, at z 0.
  if (t.rows == 0 || t.cols == 0) return single(corner);
  double width = 0.0;
  for (std::uint32_t c = 0; c < t.cols; ++c)
    width += c < t.style.column_widths.size() ? t.style.column_widths[c] : 20.0;
  // One header row plus rows − 1 data rows, hanging down from the position.
  const double height = t.style.header_row_height + t.style.data_row_height * (t.rows - 1.0);
  return {{t.position.x, t.position.y - height, 0.0}, {t.position.x + width, t.position.y, 0.0}};
}


struct BoundsOf {
  Box3 operator()(const Line& e) const {
    BoxBuilder b;
    b.add(e.start);
    b.add(e.end);
    return b.box();
  }
  Box3 operator()(const Circle& e) const { return around(e.center, e.radius, e.radius, 0.0); }
  Box3 operator()(const Arc& e) const { return arc_box(e); }
  Box3 operator()(const Polyline& e) const { return polyline_box(e); }
  Box3 operator()(const PointEntity& e) const { return single(e.location); }
  Box3 operator()(const TextEntity& e) const { return text_box(e); }
  Box3 operator()(const BlockEntity& e) const { return single(e.insert_point); }
  Box3 operator()(const Ellipse& e) const { return ellipse_box(e); }
  Box3 operator()(const Spline& e) const { return spline_box(e); }
  // Infinite lines and rays get large fixed boxes. The xline box is flat; the ray box also spans
  // z.
  Box3 operator()(const XLine& e) const { return around(e.origin, 1e10, 1e10, 0.0); }
  Box3 operator()(const Hatch& e) const {
    BoxBuilder b;
    for (const auto& loop : e.boundaries) b.add_all(loop);
    return b.box();
  }
  Box3 operator()(const Ray& e) const { return around(e.origin, 1e6, 1e6, 1e6); }
  Box3 operator()(const DimensionEntity& e) const { return around(e.definition_point, 1.0, 1.0, 0.0); }
  Box3 operator()(const MlineEntity& e) const { return of_points_flat(e.vertices); }
  Box3 operator()(const RegionEntity& e) const { return of_points_flat(e.outer_loop); }
  Box3 operator()(const WipeoutEntity& e) const { return of_points_flat(e.boundary); }
  Box3 operator()(const ToleranceEntity& e) const {
    // Tolerance frames get a fixed 20 by 10 box.
    return {e.insertion, {e.insertion.x + 20.0, e.insertion.y + 10.0, e.insertion.z}};
  }
  Box3 operator()(const UnderlayEntity& e) const {
    return e.clip_boundary.empty() ? single(e.insertion) : of_points_flat(e.clip_boundary);
  }
  Box3 operator()(const ViewportEntity& e) const { return around(e.center, e.width / 2.0, e.height / 2.0, 0.0); }
  Box3 operator()(const AttDefEntity& e) const {
    // The width is estimated from the tag's byte count, and height comes from the entity's height.
    const double w = 0.6 * e.height * static_cast<double>(e.tag.size());
    return {e.position, {e.position.x + w, e.position.y + e.height, e.position.z}};
  }
  Box3 operator()(const PolyFaceMesh& e) const { return of_points(e.vertices); }
  Box3 operator()(const PolyMesh& e) const { return of_points(e.vertices); }
  Box3 operator()(const SolidEntity& e) const {
    BoxBuilder b;
    b.add(e.pt1);
    b.add(e.pt2);
    b.add(e.pt3);
    if (e.pt4) b.add(*e.pt4);
    return b.box();
  }
  Box3 operator()(const MLeader& e) const {
    BoxBuilder b;
    for (const auto& leader : e.leaders) b.add_all(leader.vertices);
    return b.box();
  }
  Box3 operator()(const TableEntity& e) const { return table_box(e); }
};

}  // namespace

// visit_entity picks the BoundsOf overload matching the record's kind.
Box3 entity_bounds(const EntityRecord& entity) { return visit_entity(BoundsOf{}, entity); }

bool has_finite_x_range(const Box3& box) { return std::isfinite(box.min.x) && std::isfinite(box.max.x); }

}  // namespace cad
