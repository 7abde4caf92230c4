#include "dxf_entity_records.h"

#include <algorithm>
#include <cmath>

#include "cad/core/dimension_file_block.h"
#include "cad/core/entity_factory.h"
#include "dxf_read_context.h"

namespace cad::dxf {
namespace {

constexpr Point3D kOrigin{0, 0, 0};

// Every value of the code in record order, 0 where one does not parse, so
// the lists of a coordinate stay aligned.
std::vector<double> every(const Record& r, std::int32_t code) {
  std::vector<double> out;
  for (const Pair& p : r.body())
    if (p.code == code) out.push_back(parse_real_value(p.value).value_or(0.0));
  return out;
}

std::vector<Point3D> xy_points(const Record& r, std::int32_t x_code) {
  const auto xs = every(r, x_code), ys = every(r, x_code + 10);
  std::vector<Point3D> points;
  const std::size_t n = std::min(xs.size(), ys.size());
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) points.push_back({xs[i], ys[i], 0});
  return points;
}

// The point-list rule of splines; without any z value every (x, y) counts.
std::vector<Point3D> xyz_points(const Record& r, std::int32_t x_code) {
  const auto xs = every(r, x_code), ys = every(r, x_code + 10), zs = every(r, x_code + 20);
  std::size_t n = std::min(xs.size(), ys.size());
  if (!zs.empty()) n = std::min(n, zs.size());
  std::vector<Point3D> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) points.push_back({xs[i], ys[i], i < zs.size() ? zs[i] : 0.0});
  return points;
}

bool flag_not_zero(const Record& r, std::int32_t code, bool absent) {
  const auto v = r.int_of(code);
  return v ? *v != 0 : absent;
}

EntityRecord lwpolyline(const Record& r) {
  Polyline pl;
  pl.props = EntityProperties::fresh();
  pl.vertices = xy_points(r, 10);
  pl.closed = (r.int_or(70, 0) & 1) != 0;
  // Bulge (42) and widths (40, 41) belong to the vertex whose 10 came last:
  // writers leave them out where they are 0, so counting them in file order
  // would give a later vertex's bulge to an earlier one.
  const std::size_t n = pl.vertices.size();
  std::vector<double> bulges, starts, ends;  // sized on the first value
  const auto put = [n](std::vector<double>& list, std::size_t i, double value) {
    if (list.empty()) list.assign(n, 0.0);
    list[i] = value;
  };
  std::size_t vertex = 0;  // 10s seen so far
  for (const Pair& p : r.body()) {
    if (p.code == 10) {
      ++vertex;
      continue;
    }
    if (p.code != 42 && p.code != 40 && p.code != 41) continue;
    const auto value = parse_real_value(p.value);
    if (!value || vertex == 0 || vertex > n) continue;
    put(p.code == 42 ? bulges : p.code == 40 ? starts : ends, vertex - 1, *value);
  }
  if (!starts.empty() || !ends.empty()) {
    const auto at = [](const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; };
    for (std::size_t i = 0; i < n; ++i)
      pl.vertex_widths.push_back({pl.vertices[i], at(bulges, i), at(starts, i), at(ends, i)});
  }
  pl.bulges = std::move(bulges);
  return pl;
}

EntityRecord spline(const Record& r) {
  Spline s;
  s.props = EntityProperties::fresh();
  s.degree = static_cast<std::uint32_t>(std::max(r.int_or(71, 3), 0));
  s.control_points = xyz_points(r, 10);
  s.fit_points = xyz_points(r, 11);
  s.knots = r.reals_of(40);
  s.weights = r.reals_of(41);
  return s;
}

// A multiline text's value: its 3 chunks in order, then its 1, joined as
// their lines hold them (a chunk may end in a blank, or inside an escape;
// the text's own blanks at either end are kept) before any escape is read.
std::string mtext_value(const Record& r) {
  std::string joined;
  const Pair* last = nullptr;
  for (const Pair& p : r.body()) {
    if (p.code == 3) joined += p.untrimmed();
    else if (p.code == 1 && !last) last = &p;
  }
  if (last) joined += last->untrimmed();
  return unescape(joined);
}

EntityRecord text(const Record& r, bool mtext) {
  TextEntity t;
  t.props = EntityProperties::fresh();
  t.position = r.point_or(10, kOrigin);
  t.height = r.real_or(40, 1.0);
  t.rotation = r.angle_or(50, 0.0);
  t.text = mtext ? mtext_value(r) : r.text_or(1, "");
  t.set_style_name(r.text_or(7, "Standard"));
  t.set_oblique_angle(r.angle_or(51, 0.0));
  if (mtext) {
    t.set_width_factor(1.0);
    t.reference_width = std::max(r.real_or(41, 0.0), 0.0);
    const auto attachment = r.int_of(71);
    const std::int32_t a = attachment ? *attachment - 1 : 0;
    const std::int32_t row = a / 3, column = a % 3;
    t.alignment_h = column;
    t.alignment_v = row == 0 ? 3 : row == 1 ? 2 : 0;
    // The direction vector, where a file gives one, says the rotation.
    if (r.has(11) || r.has(21)) {
      const Point3D direction = r.point_or(11, {1, 0, 0});
      if (std::hypot(direction.x, direction.y) > 1e-12) t.rotation = std::atan2(direction.y, direction.x);
    }
  } else {
    t.set_width_factor(std::max(r.real_or(41, 1.0), 1e-6));
    t.reference_width = 0.0;
    t.alignment_h = r.int_or(72, 0);
    t.alignment_v = r.int_or(73, 0);
    if (t.alignment_h != 0 || t.alignment_v != 0) {
      // The first point is kept only where it says something: one equal to
      // the alignment point (as a one-line MTEXT saved as TEXT has) would
      // make the text read back differ from the text saved.
      const Point3D start = t.position;
      t.position = r.point_or(11, t.position);
      if (!(start == t.position)) t.set_first_point(start);
    }
  }
  return t;
}

EntityRecord insert(const Record& r) {
  BlockEntity b;
  b.props = EntityProperties::fresh();
  b.name = r.text_or(2, "*UNNAMED");
  b.insert_point = r.point_or(10, kOrigin);
  b.scale_x = r.real_or(41, 1.0);
  b.scale_y = r.real_or(42, 1.0);
  b.scale_z = r.real_or(43, 1.0);
  b.rotation = r.angle_or(50, 0.0);
  // A multiple insert: the counts are 16-bit in the format; 0 or less is one.
  const auto count = [&](std::int32_t code) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(r.int_or(code, 1), 1, 32767));
  };
  b.columns = count(70);
  b.rows = count(71);
  b.column_spacing = r.real_or(44, 0.0);
  b.row_spacing = r.real_or(45, 0.0);
  std::optional<std::uint64_t> handle;
  if (const Pair* p = r.first(330)) handle = parse_hex_handle(p->value);
  if (!handle)
    if (const Pair* p = r.first(340)) handle = parse_hex_handle(p->value);
  if (handle) b.definition_ref = ObjectRef{ObjectRef::Kind::HardPointer, *handle};
  return b;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-10; }

double planar_distance(const Point3D& a, const Point3D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double direction(const Point3D& from, const Point3D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

bool has_class(const Record& r, std::string_view subclass) {
  for (const Pair& p : r.body())
    if (p.code == 100 && p.value == subclass) return true;
  return false;
}

// The vertex of an angle given by two lines (13→14 and 10→15), and the
// directions of both legs away from it; the first line's start when they
// are parallel.
dimension::Angular two_line_angle(const Point3D& a1, const Point3D& a2, const Point3D& b1, const Point3D& b2) {
  const double ux = a2.x - a1.x, uy = a2.y - a1.y, vx = b2.x - b1.x, vy = b2.y - b1.y;
  const double cross = ux * vy - uy * vx;
  Point3D vertex = a1;
  if (std::fabs(cross) > 1e-12) {
    const double t = ((b1.x - a1.x) * vy - (b1.y - a1.y) * vx) / cross;
    vertex = {a1.x + t * ux, a1.y + t * uy, a1.z};
  }
  const auto farther = [&](const Point3D& p, const Point3D& q) {
    return planar_distance(vertex, p) >= planar_distance(vertex, q) ? p : q;
  };
  return {vertex, direction(vertex, farther(a1, a2)), direction(vertex, farther(b1, b2))};
}

// Linear, aligned and ordinate dimensions whose points all meet measure
// nothing and are dropped.
bool degenerate(const DimensionEntity& d, const Point3D& first, const Point3D& second) {
  return near(d.definition_point.x, d.text_position.x) && near(d.definition_point.y, d.text_position.y) &&
         near(first.x, second.x) && near(first.y, second.y) && near(first.z, second.z);
}

bool standard_kind_class(const Record& r) {
  for (const Pair& p : r.body())
    if (p.code == 100 && p.value.starts_with("AcDb") && p.value.ends_with("Dimension") && p.value != "AcDbDimension")
      return true;
  return has_class(r, "AcDbRadialDimensionLarge");
}

// A dimension with its geometry block (group 2), or with the class of its
// kind, carries the DXF type numbers and the points DXF gives each type.
std::optional<EntityRecord> dimension_of_type(const Record& r, DimensionEntity& d, std::int32_t t) {
  const Point3D at10 = r.point_or(10, kOrigin);
  const Point3D first = r.point_or(13, kOrigin);
  const Point3D second = r.point_or(14, kOrigin);
  const Point3D at15 = r.point_or(15, kOrigin);
  d.rotation = r.angle_or(50, 0.0);
  // The kinds that measure from a circle or a vertex keep no point on
  // their dimension line: their text stands for it.
  d.definition_point = d.text_position;
  switch (t & 15) {
    case 0:
    case 1:
    case 6: {
      // An ordinate's group 10 is the origin it measures from.
      if ((t & 15) != 6) d.definition_point = at10;
      if (degenerate(d, first, second)) return std::nullopt;
      if ((t & 15) == 6)
        d.dimension_type = dimension::Ordinate{
            first, second, (t & 64) != 0 ? dimension::Ordinate::Axis::X : dimension::Ordinate::Axis::Y};
      else if ((t & 15) == 1) d.dimension_type = dimension::Aligned{first, second};
      else d.dimension_type = dimension::Linear{first, second};
      // An aligned dimension runs along its points: its 50 (their direction,
      // for readers that measure along it) is no rotation of its own.
      if ((t & 15) == 1) d.rotation = 0.0;
      return d;
    }
    case 2:
      d.definition_point = r.point_or(16, d.text_position);
      d.dimension_type = two_line_angle(first, second, at10, at15);
      d.rotation = 0.0;
      return d;
    case 5:
      d.definition_point = at10;
      d.dimension_type = dimension::Angular{at15, direction(at15, first), direction(at15, second)};
      d.rotation = 0.0;
      return d;
    case 3: {
      const Point3D center{(at10.x + at15.x) / 2, (at10.y + at15.y) / 2, (at10.z + at15.z) / 2};
      d.dimension_type = dimension::Diametric{center, planar_distance(at10, at15) / 2};
      return d;
    }
    case 4:
      if (has_class(r, "AcDbRadialDimensionLarge"))
        d.dimension_type =
            dimension::Jogged{at10, planar_distance(at10, at15), r.real_or(52, 0.0), r.real_or(41, 0.0)};
      else d.dimension_type = dimension::Radial{at10, planar_distance(at10, at15)};
      return d;
    case 8: {
      d.definition_point = at10;
      dimension::ArcLength arc{at15, r.angle_or(50, 0.0), r.angle_or(51, 0.0), r.real_or(40, 0.0)};
      if (!r.has(42)) d.actual_measurement = arc.radius * std::fabs(arc.end_angle - arc.start_angle);
      d.dimension_type = arc;
      d.rotation = 0.0;
      return d;
    }
    default:
      d.definition_point = at10;
      if (degenerate(d, first, second)) return std::nullopt;
      d.dimension_type = dimension::Linear{first, second};
      return d;
  }
}

std::optional<EntityRecord> dimension(const Record& r) {
  DimensionEntity d;
  d.props = EntityProperties::fresh();
  d.definition_point = r.point_or(10, kOrigin);
  d.text_position = r.point_or(11, kOrigin);
  if (auto style = r.text_of(3)) d.style_name = *style;
  d.text_override = r.text_or(1, "");
  const auto measurement = r.real_of(42);
  d.actual_measurement = measurement.value_or(0.0);
  const std::int32_t t = r.int_or(70, 0);
  if (auto block = r.text_of(2)) {
    auto read = dimension_of_type(r, d, t);
    // Drawn from its block as long as it stays as read.
    if (read) keep_file_block(entity_as<DimensionEntity>(*read), std::move(*block));
    return read;
  }
  // Other programs mark each kind by its class; this program's files from
  // before dimensions had their blocks numbered the kinds their own way.
  if (standard_kind_class(r)) return dimension_of_type(r, d, t);
  // Files this program wrote before dimensions had their geometry blocks
  // number the kinds its own way.
  const Point3D first = r.point_or(13, d.definition_point);
  const Point3D second = r.point_or(14, d.text_position);
  const Point3D center{r.real_or(15, 0.0), r.real_or(25, 0.0), 0.0};
  if (t == 5) {
    const double value = r.has(40) ? r.real_or(40, 0.0) : r.real_or(42, 0.0);
    d.dimension_type = dimension::Jogged{center, value, r.real_or(52, 0.0), r.real_or(41, 0.0)};
    d.rotation = r.angle_or(50, 0.0);
    return d;
  }
  if (t == 8) {
    dimension::ArcLength arc{center, r.angle_or(50, 0.0), r.angle_or(51, 0.0), r.real_or(40, 0.0)};
    if (!measurement) d.actual_measurement = arc.radius * std::fabs(arc.end_angle - arc.start_angle);
    d.dimension_type = arc;
    return d;
  }
  // Radius of a radial or diametric dimension when the file gives none: the
  // distance from its centre to the definition point.
  const double reach = std::hypot(d.definition_point.x - center.x, d.definition_point.y - center.y);
  // An ordinate saved along y carries 128 on top of its type; one that also
  // has 64 set measures along x.
  const bool along_y = (t & 128) != 0 && (t & 64) == 0;
  const auto ordinate_axis = along_y ? dimension::Ordinate::Axis::Y : dimension::Ordinate::Axis::X;
  // Only the kinds measured between two points can have them all meet: a
  // radius, diameter or angle has its text where its definition point is.
  // A radius, diameter or ordinate keeps its text position as its definition
  // point, as it does when read with its geometry block: their group 10 is a
  // centre or an origin, and a save writes it so.
  switch (t % 8) {
    case 2: d.dimension_type = dimension::Angular{center, r.angle_or(50, 0.0), r.angle_or(51, 0.0)}; return d;
    case 3:
      d.dimension_type = dimension::Radial{center, r.real_or(40, reach)};
      d.definition_point = d.text_position;
      break;
    case 4:
      d.dimension_type = dimension::Diametric{center, r.real_or(40, reach)};
      d.definition_point = d.text_position;
      break;
    default:
      if (degenerate(d, first, second)) return std::nullopt;
      if (t % 8 == 6) d.definition_point = d.text_position;
      if (t % 8 == 6) d.dimension_type = dimension::Ordinate{first, second, ordinate_axis};
      else if (t % 8 == 1) d.dimension_type = dimension::Aligned{first, second};
      else d.dimension_type = dimension::Linear{first, second};
  }
  d.rotation = r.angle_or(50, 0.0);
  return d;
}

// An arc-length dimension of its own record type: the arc it measures
// runs counter-clockwise about its centre (15) from its first point (13) to
// its second (14); the dimension arc passes through its definition point.
std::optional<EntityRecord> arc_dimension(const Record& r) {
  DimensionEntity d;
  d.props = EntityProperties::fresh();
  d.definition_point = r.point_or(10, kOrigin);
  d.text_position = r.point_or(11, kOrigin);
  if (auto style = r.text_of(3)) d.style_name = *style;
  d.text_override = r.text_or(1, "");
  const Point3D center = r.point_or(15, kOrigin);
  const Point3D first = r.point_or(13, center), second = r.point_or(14, center);
  dimension::ArcLength arc{center, direction(center, first), direction(center, second), planar_distance(center, first)};
  if (arc.end_angle < arc.start_angle) arc.end_angle += kTwoPi;
  const auto measurement = r.real_of(42);
  d.actual_measurement = measurement.value_or(arc.radius * (arc.end_angle - arc.start_angle));
  d.dimension_type = arc;
  if (auto block = r.text_of(2)) keep_file_block(d, std::move(*block));
  return d;
}

EntityRecord mline(const Record& r) {
  MlineEntity m;
  m.props = EntityProperties::fresh();
  m.style_name = r.text_or(2, "STANDARD");
  m.scale = r.real_or(40, 1.0);
  m.justification = static_cast<std::uint8_t>(std::clamp(r.int_or(70, 0), 0, 2));
  std::optional<double> x;
  for (const Pair& p : r.body()) {
    if (p.code == 10) x = parse_real_value(p.value).value_or(0.0);
    else if (p.code == 20 && x) m.vertices.push_back({*x, parse_real_value(p.value).value_or(0.0), 0}), x.reset();
  }
  return m;
}

std::optional<std::uint32_t> parse_count(std::string_view text) {
  const auto v = parse_int32(text);
  if (!v || *v < 0) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

EntityRecord pface(const Record& r) {
  PolyFaceMesh mesh;
  mesh.props = EntityProperties::fresh();
  const Pairs body = r.body();
  std::uint32_t vertex_count = 0, face_count = 0;
  std::size_t i = 0;
  for (; i < body.size() && (body[i].code == 71 || body[i].code == 72); ++i)
    (body[i].code == 71 ? vertex_count : face_count) = parse_count(body[i].value).value_or(0);
  double x = 0, y = 0;
  std::vector<std::int32_t> face;
  for (; i < body.size(); ++i) {
    const Pair& p = body[i];
    if (mesh.vertices.size() < vertex_count) {
      const double v = parse_real_value(p.value).value_or(0.0);
      if (p.code == 10) x = v;
      else if (p.code == 20) y = v;
      else if (p.code == 30) mesh.vertices.push_back({x, y, v}), x = y = 0;
      continue;
    }
    if (p.code < 71 || p.code > 74 || mesh.faces.size() >= face_count) continue;
    if (p.code == 71 && face.size() >= 3) mesh.faces.push_back(std::exchange(face, {}));
    if (mesh.faces.size() < face_count) face.push_back(parse_int32(p.value).value_or(0));
  }
  if (face.size() >= 3 && mesh.faces.size() < face_count) mesh.faces.push_back(std::move(face));
  return mesh;
}

EntityRecord region(const Record& r) {
  std::vector<std::vector<Point3D>> loops(1);
  std::optional<double> x;
  for (const Pair& p : r.body()) {
    if (p.code == 92) loops.emplace_back(), x.reset();
    else if (p.code == 10) x = parse_real_value(p.value).value_or(0.0);
    else if (p.code == 20 && x) loops.back().push_back({*x, parse_real_value(p.value).value_or(0.0), 0}), x.reset();
  }
  RegionEntity region;
  region.props = EntityProperties::fresh();
  region.outer_loop = std::move(loops.front());
  region.inner_loops.assign(std::make_move_iterator(loops.begin() + 1), std::make_move_iterator(loops.end()));
  return region;
}

std::optional<EntityRecord> table(const Record& r) {
  TableEntity t;
  t.props = EntityProperties::fresh();
  t.position = {r.real_or(10, 0.0), r.real_or(20, 0.0)};
  const std::int64_t rows = std::max(r.int_or(91, 0), 0), cols = std::max(r.int_or(92, 0), 0);
  if (rows > kMaxTableSide || cols > kMaxTableSide || static_cast<std::uint64_t>(rows * cols) > kMaxTableCells)
    return std::nullopt;
  t.rows = static_cast<std::uint32_t>(rows);
  t.cols = static_cast<std::uint32_t>(cols);
  if (auto style = r.text_of(1)) t.style.name = *style;
  if (auto h = r.real_of(140)) t.style.header_row_height = *h;
  if (auto h = r.real_of(141)) t.style.data_row_height = *h;
  const auto widths = r.reals_of(142);
  if (!widths.empty())
    for (std::uint32_t c = 0; c < t.cols; ++c) t.style.column_widths.push_back(widths[c % widths.size()]);
  t.cells.resize(static_cast<std::size_t>(rows * cols));
  std::optional<std::size_t> cell;
  bool text_seen = false;
  std::size_t next = 0;
  for (const Pair& p : r.body()) {
    if (p.code == 176) {
      cell = next++;
      text_seen = false;
      continue;
    }
    if (!cell || *cell >= t.cells.size()) continue;
    if (p.code == 1 && !text_seen) t.cells[*cell].text = unescape(p.value), text_seen = true;
    else if (p.code == 281 && p.value == "1") t.cells[*cell].merged = true;
  }
  return t;
}

EntityRecord wipeout(const Record& r) {
  WipeoutEntity w;
  w.props = EntityProperties::fresh();
  w.boundary = xy_points(r, 10);
  w.draw_frame = flag_not_zero(r, 290, false);
  return w;
}

EntityRecord tolerance(const Record& r) {
  ToleranceEntity t;
  t.props = EntityProperties::fresh();
  t.insertion = r.point_or(10, kOrigin);
  t.rotation = r.angle_or(50, 0.0);
  t.geom_char = r.text_or(1, "");
  // The frame's own values follow its subclass marker: before it, code 5 is
  // the entity's handle, which is no datum.
  Pairs own = r.body();
  for (std::size_t i = 0; i < own.size(); ++i)
    if (own[i].code == 100 && own[i].value == "AcDbFcf") {
      own = own.subspan(i + 1);
      break;
    }
  // Without the marker, a 5 right after the type is the handle.
  if (own.size() == r.body().size() && !own.empty() && own[0].code == 5) own = own.subspan(1);
  const auto first_non_empty = [&](std::int32_t code) -> std::optional<std::string> {
    for (const Pair& p : own)
      if (p.code == code && !p.value.empty()) return unescape(p.value);
    return std::nullopt;
  };
  for (std::int32_t code : {2, 3})
    if (auto v = first_non_empty(code)) t.tolerance_values.push_back(*v);
  for (std::int32_t code : {4, 5, 6})
    if (auto v = first_non_empty(code)) t.datum_refs.push_back(*v);
  return t;
}

EntityRecord underlay(const Record& r, UnderlayType type) {
  UnderlayEntity u;
  u.props = EntityProperties::fresh();
  u.underlay_type = type;
  u.insertion = r.point_or(10, kOrigin);
  u.scale = r.real_or(41, 1.0);
  u.rotation = r.angle_or(50, 0.0);
  u.path = r.text_or(1, "");
  u.clip_boundary = xy_points(r, 11);
  return u;
}

EntityRecord viewport(const Record& r) {
  ViewportEntity v;
  v.props = EntityProperties::fresh();
  v.center = r.point_or(10, kOrigin);
  v.width = r.real_or(40, 1.0);
  v.height = r.real_or(41, 1.0);
  v.id = r.int_or(69, 1);
  v.view_center = r.point_or(12, kOrigin);
  v.view_target = r.point_or(17, kOrigin);
  v.view_height = r.real_or(45, v.height);
  v.twist_angle = r.angle_or(51, 0.0);
  v.status = r.int_or(68, 0);
  if (const Pair* p = r.first(71))
    if (auto sides = parse_count(p->value)) v.circle_sides = *sides;
  v.viewport_on = flag_not_zero(r, 90, true);
  v.locked = flag_not_zero(r, 91, false);
  v.scale_factor = r.real_or(46, 1.0);
  if (r.int_or(70, 0) != 0)
    for (const Pair& p : r.body())
      if (p.code == 341)
        if (auto id = Uuid::parse(p.value)) v.frozen_layers.push_back(*id);
  if (auto scale = r.text_of(1)) v.standard_scale = *scale;
  return v;
}

EntityRecord hatch(const Record& r) {
  Hatch h;
  h.props = EntityProperties::fresh();
  h.pattern_name = r.text_or(2, "SOLID");
  h.associative = r.int_of(71) == 1;
  h.pattern_angle = r.angle_or(52, 0.0);
  h.pattern_scale = r.real_or(41, 1.0);
  HatchLoops loops = hatch_boundaries(r);
  h.boundaries = std::move(loops.loops);
  h.boundary_flags = std::move(loops.flags);
  // Styles other programs may add later are hatched as normal.
  const std::int32_t style = r.int_or(75, 0);
  h.hatch_style = style >= 0 && style <= 2 ? style : 0;
  h.pattern_defs = hatch_pattern_defs(r, h.pattern_angle, h.pattern_scale);
  if (is_builtin_pattern(h.pattern_name, h.pattern_defs)) h.pattern_defs.clear();
  return h;
}

EntityRecord solid(const Record& r, bool is_3dface) {
  Point3D corners[4];
  for (const Pair& p : r.body()) {
    if (p.code < 10 || p.code > 33) continue;
    const int axis = p.code / 10 - 1, corner = p.code % 10;
    if (corner > 3) continue;
    const double v = parse_real_value(p.value).value_or(0.0);
    (axis == 0 ? corners[corner].x : axis == 1 ? corners[corner].y : corners[corner].z) = v;
  }
  SolidEntity s = make::solid(corners[0], corners[1], corners[2], corners[3]);
  s.is_3dface = is_3dface;
  if (is_3dface) s.invisible_edges = r.int_or(70, 0) & 15;
  return s;
}

}  // namespace

AttributeRef attribute_from(const Record& r) {
  return {r.text_or(2, "TAG"), r.text_or(1, ""), r.int_or(70, 0), r.point_or(10, kOrigin), r.real_or(40, 2.5)};
}

AttDefEntity attdef_from(const Record& r) {
  AttDefEntity a;
  a.props = EntityProperties::fresh();
  a.tag = r.text_or(2, "TAG");
  a.prompt = r.text_or(3, "");
  a.default_value = r.text_or(1, "");
  const std::int32_t flags = r.int_or(70, 0);
  a.flags = {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0};
  a.position = r.point_or(10, kOrigin);
  a.height = r.real_or(40, 2.5);
  a.rotation = r.angle_or(50, 0.0);
  a.text_style = r.text_or(7, "Standard");
  return a;
}

EntityRecord polyline_from(const Record& head, const std::vector<Record>& vertex_records) {
  const std::int32_t flags = head.int_or(70, 0);
  std::vector<Point3D> vertices;
  std::vector<double> bulges;
  vertices.reserve(vertex_records.size());
  for (const Record& v : vertex_records) {
    vertices.push_back(v.point_or(10, kOrigin));
    bulges.push_back(v.real_or(42, 0.0));
  }
  if (flags & 16) {
    PolyMesh mesh;
    mesh.props = EntityProperties::fresh();
    mesh.vertices = std::move(vertices);
    mesh.m_count = static_cast<std::uint32_t>(std::max(head.int_or(71, 0), 0));
    mesh.n_count = static_cast<std::uint32_t>(std::max(head.int_or(72, 0), 0));
    mesh.m_closed = head.int_or(73, 0) != 0;
    mesh.n_closed = head.int_or(74, 0) != 0;
    return mesh;
  }
  Polyline pl;
  pl.props = EntityProperties::fresh();
  pl.vertices = std::move(vertices);
  pl.bulges = std::move(bulges);
  pl.closed = (flags & 1) != 0;
  pl.is_3d = (flags & 8) != 0;
  return pl;
}

ConvertedRecord convert_record(const Record& r) {
  const std::string_view type = r.type();
  const auto entity = [](EntityRecord e) { return ConvertedRecord{true, std::move(e)}; };
  if (type == "LINE") return entity(make::line(r.point_or(10, kOrigin), r.point_or(11, kOrigin)));
  if (type == "CIRCLE") return entity(make::circle(r.point_or(10, kOrigin), r.real_or(40, 1.0)));
  if (type == "ARC")
    return entity(make::arc(r.point_or(10, kOrigin), r.real_or(40, 1.0), r.angle_or(50, 0.0), r.angle_or(51, kTwoPi)));
  if (type == "POINT") return entity(make::point(r.point_or(10, kOrigin)));
  if (type == "XLINE") return entity(XLine{EntityProperties::fresh(), r.point_or(10, kOrigin), r.point_or(11, {1, 0, 0})});
  if (type == "RAY") return entity(Ray{EntityProperties::fresh(), r.point_or(10, kOrigin), r.point_or(11, {1, 0, 0})});
  if (type == "ELLIPSE") {
    Ellipse e = make::ellipse(r.point_or(10, kOrigin), r.point_or(11, {1, 0, 0}), r.real_or(40, 1.0));
    e.start_param = r.real_or(41, 0.0);
    e.end_param = r.real_or(42, kTwoPi);
    return entity(e);
  }
  if (type == "LWPOLYLINE") return entity(lwpolyline(r));
  if (type == "SPLINE") return entity(spline(r));
  if (type == "TEXT") return entity(text(r, false));
  if (type == "MTEXT") return entity(text(r, true));
  if (type == "INSERT") return entity(insert(r));
  if (type == "DIMENSION") return {true, dimension(r)};
  if (type == "ARC_DIMENSION") return {true, arc_dimension(r)};
  if (type == "MLINE") return entity(mline(r));
  if (type == "PFACE") return entity(pface(r));
  if (type == "REGION") return entity(region(r));
  if (type == "MULTILEADER") return entity(multileader_from(r));
  if (type == "LEADER") return entity(leader_from(r));
  if (type == "TABLE") return {true, table(r)};
  if (type == "WIPEOUT") return entity(wipeout(r));
  if (type == "TOLERANCE") return entity(tolerance(r));
  if (type == "PDFUNDERLAY") return entity(underlay(r, UnderlayType::Pdf));
  if (type == "DWFUNDERLAY") return entity(underlay(r, UnderlayType::Dwf));
  if (type == "DGNUNDERLAY") return entity(underlay(r, UnderlayType::Dgn));
  if (type == "VIEWPORT") return entity(viewport(r));
  if (type == "HATCH") return entity(hatch(r));
  if (type == "ATTDEF") return entity(attdef_from(r));
  if (type == "SOLID") return entity(solid(r, false));
  if (type == "3DFACE") return entity(solid(r, true));
  return {};
}

}  // namespace cad::dxf
