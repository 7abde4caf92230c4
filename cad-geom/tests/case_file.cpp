/*
 * Reads geometry test cases from a line-based text format, compares entity lists within a
 * tolerance, and draws a failed case as SVG. read_cases walks the lines while tracking the current
 * case and section, and parse_entity turns each input or expect line into an EntityRecord.
 * describe and compare_entities both use geometry(), so reports and comparisons read the same
 * numbers in the same order. case_svg flattens the input, expected and actual entities into
 * polylines through paths_of and layers them in grey, dashed green and red.
 */
#include "case_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

#include "cad/core/entity_factory.h"

namespace cad::geom::cases {
namespace {

// Arc angles are written in degrees: parse_entity multiplies by this and geometry divides by it.
constexpr double kDegree = std::numbers::pi / 180.0;

// Splits on whitespace; a blank line yields no words.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// strtod, so that nan and inf can stand in a case.
double number(const std::string& word) {
  // The *end check rejects trailing text such as "1.5x". An empty word must be rejected
  // separately, because strtod would leave end on the terminator.
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (word.empty() || *end != '\0') throw std::invalid_argument("not a number: " + word);
  return value;
}

std::vector<double> numbers(const std::vector<std::string>& words, std::size_t from) {
  std::vector<double> out;
  for (std::size_t i = from; i < words.size(); ++i) out.push_back(number(words[i]));
  return out;
}

// Demands an exact count, so too few and too many both throw.
void need(const std::vector<double>& n, std::size_t count, const std::string& kind) {
  if (n.size() != count) throw std::invalid_argument(kind + " takes " + std::to_string(count) + " numbers");
}

EntityRecord parse_entity(const std::vector<std::string>& w) {
  const std::string& kind = w.at(0);
  if (kind == "polyline") {
    // The word after "polyline" must be open or closed.
    if (w.size() < 2 || (w[1] != "open" && w[1] != "closed")) throw std::invalid_argument("polyline open|closed ...");
    const std::vector<double> n = numbers(w, 2);
    // Three numbers per vertex: "polyline closed 0 0 0 1 0 0.5" gives two vertices with bulges 0
    // and 0.5.
    if (n.size() % 3 != 0) throw std::invalid_argument("polyline takes x y bulge per vertex");
    std::vector<Point3D> vertices;
    std::vector<double> bulges;
    for (std::size_t i = 0; i < n.size(); i += 3) {
      vertices.push_back({n[i], n[i + 1], 0});
      bulges.push_back(n[i + 2]);
    }
    Polyline p = make::polyline(vertices, w[1] == "closed");
    // Bulges are stored only when at least one is nonzero; an all-straight polyline keeps
    // make::polyline's bulges.
    if (std::any_of(bulges.begin(), bulges.end(), [](double b) { return b != 0.0; })) p.bulges = bulges;
    return p;
  }
  const std::vector<double> n = numbers(w, 1);
  if (kind == "line") {
    need(n, 4, kind);
    return make::line({n[0], n[1], 0}, {n[2], n[3], 0});
  }
  if (kind == "circle") {
    need(n, 3, kind);
    return make::circle({n[0], n[1], 0}, n[2]);
  }
  if (kind == "arc") {
    need(n, 5, kind);
    // Degrees to radians.
    return make::arc({n[0], n[1], 0}, n[2], n[3] * kDegree, n[4] * kDegree);
  }
  if (kind == "point") {
    need(n, 2, kind);
    return make::point({n[0], n[1], 0});
  }
  if (kind == "xline" || kind == "ray") {
    need(n, 4, kind);
    // Built directly with fresh properties; the direction is stored as written.
    if (kind == "xline") return XLine{EntityProperties::fresh(), {n[0], n[1], 0}, {n[2], n[3], 0}};
    return Ray{EntityProperties::fresh(), {n[0], n[1], 0}, {n[2], n[3], 0}};
  }
  if (kind == "ellipse") {
    // Five numbers give the centre, major axis and ratio; seven also give the start and end
    // parameters, which are not converted from degrees.
    if (n.size() != 5 && n.size() != 7) throw std::invalid_argument("ellipse takes 5 or 7 numbers");
    Ellipse e = make::ellipse({n[0], n[1], 0}, {n[2], n[3], 0}, n[4]);
    if (n.size() == 7) {
      e.start_param = n[5];
      e.end_param = n[6];
    }
    return e;
  }
  if (kind == "spline") {
    // At least two control points, given as x y pairs; the spline is made with degree 3.
    if (n.size() < 4 || n.size() % 2 != 0) throw std::invalid_argument("spline takes pairs of numbers, two or more");
    std::vector<Point3D> control;
    for (std::size_t i = 0; i < n.size(); i += 2) control.push_back({n[i], n[i + 1], 0});
    return make::spline(std::move(control), 3);
  }
  throw std::invalid_argument("unknown entity kind: " + kind);
}

// 17 significant digits, so every double prints distinctly in reports and pictures.
std::string fmt(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

// NaN matches only NaN. Equal infinities match through ==, since their difference would be NaN.
bool near(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (a == b) return true;  // equal infinities too
  return std::abs(a - b) <= tolerance;
}

// The numbers the comparison looks at, in describe's order.
std::vector<double> geometry(const EntityRecord& e) {
  // Arc angles are converted back to degrees to match the case text. A polyline leads with 1 or 0
  // for closed, then gives x y bulge per vertex, with a missing bulge read as 0. Kinds not listed
  // give an empty list, so any two of the same such kind compare equal.
  return visit_entity(
      [](const auto& x) -> std::vector<double> {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Line>) return {x.start.x, x.start.y, x.end.x, x.end.y};
        if constexpr (std::is_same_v<T, Circle>) return {x.center.x, x.center.y, x.radius};
        if constexpr (std::is_same_v<T, Arc>)
          return {x.center.x, x.center.y, x.radius, x.start_angle / kDegree, x.end_angle / kDegree};
        if constexpr (std::is_same_v<T, PointEntity>) return {x.location.x, x.location.y};
        if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>)
          return {x.origin.x, x.origin.y, x.direction.x, x.direction.y};
        if constexpr (std::is_same_v<T, Ellipse>)
          return {x.center.x, x.center.y, x.major_axis.x, x.major_axis.y, x.radius_ratio, x.start_param, x.end_param};
        if constexpr (std::is_same_v<T, Spline>) {
          std::vector<double> out;
          for (const Point3D& p : x.control_points) out.insert(out.end(), {p.x, p.y});
          return out;
        }
        if constexpr (std::is_same_v<T, Polyline>) {
          std::vector<double> out{x.closed ? 1.0 : 0.0};
          for (std::size_t i = 0; i < x.vertices.size(); ++i) {
            out.push_back(x.vertices[i].x);
            out.push_back(x.vertices[i].y);
            out.push_back(i < x.bulges.size() ? x.bulges[i] : 0.0);
          }
          return out;
        }
        return {};
      },
      e);
}

// These words match those that parse_entity reads; other kinds fall back to entity_kind_name.
std::string kind_word(const EntityRecord& e) {
  switch (kind_of(e)) {
    case EntityKind::Line:
      return "line";
    case EntityKind::Circle:
      return "circle";
    case EntityKind::Arc:
      return "arc";
    case EntityKind::Point:
      return "point";
    case EntityKind::XLine:
      return "xline";
    case EntityKind::Ray:
      return "ray";
    case EntityKind::Ellipse:
      return "ellipse";
    case EntityKind::Polyline:
      return "polyline";
    case EntityKind::Spline:
      return "spline";
    default:
      return std::string(entity_kind_name(kind_of(e)));
  }
}

}  // namespace

// Writes the entity like a case line, with the polyline's leading flag turned back into the word
// open or closed.
std::string describe(const EntityRecord& entity) {
  std::string out = kind_word(entity);
  std::vector<double> g = geometry(entity);
  if (kind_of(entity) == EntityKind::Polyline) {
    out += g.front() != 0.0 ? " closed" : " open";
    g.erase(g.begin());
  }
  for (double v : g) out += " " + fmt(v);
  return out;
}

// The file tolerance starts at 1e-9 and can be changed by a "tolerance" line before the first
// case; each case copies it when opened. Problems are stored on the case instead of thrown, and
// once a case has an error its remaining lines are skipped until the next "case".
std::vector<GeometryCase> read_cases(const std::string& text, const std::string& file) {
  std::vector<GeometryCase> cases;
  std::istringstream in(text);
  std::string raw;
  int line_number = 0;
  enum class Section { None, Input, Expect } section = Section::None;
  GeometryCase* current = nullptr;
  double file_tolerance = 1e-9;
  while (std::getline(in, raw)) {
    ++line_number;
    // '#' starts a comment; with no '#', find gives npos and substr keeps the whole line.
    const std::vector<std::string> w = words_of(raw.substr(0, raw.find('#')));
    if (w.empty()) continue;
    const std::string where = file + ":" + std::to_string(line_number) + ": ";
    if (w[0] == "case") {
      // current points into `cases`. That is only valid because every other push_back happens
      // while current is null, and current is re-taken from back() after this one.
      cases.push_back({});
      current = &cases.back();
      current->file = file;
      current->line = line_number;
      current->tolerance = file_tolerance;
      // The case name is the remaining words joined by single spaces.
      for (std::size_t i = 1; i < w.size(); ++i) current->name += (i > 1 ? " " : "") + w[i];
      section = Section::None;
      continue;
    }
    // Only a two-word tolerance line outside any case sets the file default; inside a case it sets
    // that case alone.
    if (!current && w[0] == "tolerance" && w.size() == 2) {
      file_tolerance = number(w[1]);
      continue;
    }
    if (!current) {
      // Stray text becomes a case of its own that carries only the error, with tolerance 1e-9.
      cases.push_back({file, "(before any case)", line_number, {}, {}, {}, {}, 1e-9, where + "text outside a case"});
      continue;
    }
    if (!current->error.empty()) continue;
    try {
      if (w[0] == "input") {
        section = Section::Input;
      } else if (w[0] == "expect") {
        section = Section::Expect;
      } else if (w[0] == "op") {
        // The op name is followed by op_words. The section resets, so entity lines after op need a
        // fresh input or expect.
        if (w.size() < 2) throw std::invalid_argument("op needs a name");
        current->op = w[1];
        current->op_words.assign(w.begin() + 2, w.end());
        section = Section::None;
      } else if (w[0] == "tolerance") {
        current->tolerance = number(w.at(1));
      } else if (w[0] == "end") {
        // "end" requires an op, then closes the case, so any text that follows is reported as
        // outside a case.
        if (current->op.empty()) throw std::invalid_argument("the case names no op");
        current = nullptr;
      } else if (section == Section::Input) {
        current->input.push_back(parse_entity(w));
      } else if (section == Section::Expect) {
        current->expected.push_back(parse_entity(w));
      } else {
        throw std::invalid_argument("unexpected: " + w[0]);
      }
    } catch (const std::exception& e) {
      // Prefixed with file:line of the offending line.
      current->error = where + e.what();
    }
  }
  // A case still open when the text runs out gets a no-end error.
  if (current && current->error.empty()) current->error = file + ": case \"" + current->name + "\" has no end";
  return cases;
}

std::vector<GeometryCase> read_case_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Cases are labelled with the file name's stem, without directory or extension.
  return read_cases(text.str(), path.stem().string());
}

// Reports a count mismatch, then every index up to the longer list. An index differs when either
// side is missing, the kinds differ, the number lists differ in length, or any number is not near.
// An empty result means everything matched.
std::string compare_entities(const std::vector<EntityRecord>& expected, const std::vector<EntityRecord>& actual,
                             double tolerance) {
  std::string out;
  if (expected.size() != actual.size())
    out += "expected " + std::to_string(expected.size()) + " entities, got " + std::to_string(actual.size()) + "\n";
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string want = i < expected.size() ? describe(expected[i]) : "(nothing)";
    const std::string got = i < actual.size() ? describe(actual[i]) : "(nothing)";
    bool same = i < expected.size() && i < actual.size() && kind_of(expected[i]) == kind_of(actual[i]);
    if (same) {
      const std::vector<double> a = geometry(expected[i]), b = geometry(actual[i]);
      same = a.size() == b.size();
      for (std::size_t k = 0; same && k < a.size(); ++k) same = near(a[k], b[k], tolerance);
    }
    if (!same) out += "entity " + std::to_string(i) + ": expected " + want + "\n          got " + got + "\n";
  }
  return out;
}

// --- the picture of a failed case ------------------------------------------------

namespace {

using Path = std::vector<Point2D>;

Path arc_path(Point2D c, double r, double from, double sweep) {
  // At least 8 steps, otherwise one per π/32: a full circle gives 64 steps and 65 points,
  // including both ends.
  const int steps = std::max(8, static_cast<int>(std::abs(sweep) / (std::numbers::pi / 32)));
  Path out;
  for (int i = 0; i <= steps; ++i) {
    const double a = from + sweep * i / steps;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

// Polylines of the entity; lines without end reach `reach` either way.
std::vector<Path> paths_of(const EntityRecord& e, double reach) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  return visit_entity(
      [reach](const auto& x) -> std::vector<Path> {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Line>) return {{{x.start.x, x.start.y}, {x.end.x, x.end.y}}};
        if constexpr (std::is_same_v<T, Circle>) return {arc_path({x.center.x, x.center.y}, x.radius, 0, kTwoPi)};
        if constexpr (std::is_same_v<T, Arc>) {
          // The counterclockwise sweep lies in (0, 2π]: start 5.5, end 0.5 gives fmod(−5) = −5,
          // then ≈ 1.283. Equal ends draw a full circle.
          double sweep = std::fmod(x.end_angle - x.start_angle, kTwoPi);
          if (sweep <= 0) sweep += kTwoPi;
          return {arc_path({x.center.x, x.center.y}, x.radius, x.start_angle, sweep)};
        }
        if constexpr (std::is_same_v<T, PointEntity>) {
          // A point is drawn as a small cross of half-width reach/200; with reach 0 it shrinks to
          // the point itself.
          const double s = reach / 200;
          const Point2D p{x.location.x, x.location.y};
          return {{{p.x - s, p.y - s}, {p.x + s, p.y + s}}, {{p.x - s, p.y + s}, {p.x + s, p.y - s}}};
        }
        if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>) {
          const double len = std::hypot(x.direction.x, x.direction.y);
          // A zero direction draws nothing.
          if (len == 0) return {};
          const Point2D d{x.direction.x / len * reach, x.direction.y / len * reach};
          // A ray starts at its origin, while an xline reaches the same distance both ways.
          const Point2D from =
              std::is_same_v<T, Ray> ? Point2D{x.origin.x, x.origin.y} : Point2D{x.origin.x - d.x, x.origin.y - d.y};
          return {{from, {x.origin.x + d.x, x.origin.y + d.y}}};
        }
        if constexpr (std::is_same_v<T, Ellipse>) {
          const Point2D c{x.center.x, x.center.y}, u{x.major_axis.x, x.major_axis.y};
          // The minor axis is the major axis turned a quarter turn counterclockwise and scaled by
          // the ratio. 65 samples run from the start to the end parameter.
          const Point2D v{-u.y * x.radius_ratio, u.x * x.radius_ratio};
          Path out;
          for (int i = 0; i <= 64; ++i) {
            const double t = x.start_param + (x.end_param - x.start_param) * i / 64;
            out.push_back({c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)});
          }
          return {out};
        }
        if constexpr (std::is_same_v<T, Polyline>) {
          Path out;
          const std::size_t n = x.vertices.size();
          // Closed adds the segment back to vertex 0; an empty polyline gives no segments.
          const std::size_t segments = x.closed ? n : (n ? n - 1 : 0);
          for (std::size_t i = 0; i < segments; ++i) {
            const Point2D a{x.vertices[i].x, x.vertices[i].y};
            const Point2D b{x.vertices[(i + 1) % n].x, x.vertices[(i + 1) % n].y};
            const double bulge = i < x.bulges.size() ? x.bulges[i] : 0.0;
            if (out.empty()) out.push_back(a);
            if (bulge == 0.0) {
              out.push_back(b);
              continue;
            }
            // The arc whose sweep is four times the bulge's arctangent.
            const double sweep = 4 * std::atan(bulge);
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            // Bulge 1 gives sweep π; with chord 2 that makes r = 1 and h ≈ 0, so the centre is the
            // midpoint. A negative bulge makes sweep and r negative, which puts the centre on the
            // other side, hence abs(r) below.
            const double r = chord / (2 * std::sin(sweep / 2));
            const Point2D mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const double h = r * std::cos(sweep / 2);
            const Point2D normal{-(b.y - a.y) / chord, (b.x - a.x) / chord};
            const Point2D c{mid.x + normal.x * h, mid.y + normal.y * h};
            const Path arc = arc_path(c, std::abs(r), std::atan2(a.y - c.y, a.x - c.x), sweep);
            // The arc's first point repeats a, so it is dropped.
            out.insert(out.end(), arc.begin() + 1, arc.end());
          }
          return {out};
        }
        return {};
      },
      e);
}

}  // namespace

// The extent pass uses reach 0, so unbounded lines add only their origins; the drawing pass then
// extends them to twice the size.
std::string case_svg(const GeometryCase& c, const std::vector<EntityRecord>& actual) {
  struct Layer {
    const std::vector<EntityRecord>* entities;
    const char* colour;
    bool dashed;
  };
  const Layer layers[] = {{&c.input, "#888888", false}, {&c.expected, "#119911", true}, {&actual, "#dd2222", false}};
  // The extent of everything with an end, then room for the rest.
  double min_x = std::numeric_limits<double>::infinity(), min_y = min_x, max_x = -min_x, max_y = -min_x;
  for (const Layer& layer : layers)
    for (const EntityRecord& e : *layer.entities)
      for (const Path& path : paths_of(e, 0))
        for (const Point2D& p : path)
          if (std::isfinite(p.x) && std::isfinite(p.y)) {
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
          }
  // With nothing finite to measure, the picture defaults to the box −1..1.
  if (!(min_x <= max_x)) min_x = min_y = -1, max_x = max_y = 1;
  // The 1e-9 floor keeps the size positive when everything is a single point.
  const double size = std::max({max_x - min_x, max_y - min_y, 1e-9});
  const double margin = size * 0.1, reach = size * 2;
  std::ostringstream svg;
  // The group flips y with scale(1,−1) so y points up; the viewBox top is therefore −(max_y +
  // margin).
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"600\" viewBox=\"" << fmt(min_x - margin)
      << " " << fmt(-(max_y + margin)) << " " << fmt(max_x - min_x + 2 * margin) << " "
      << fmt(max_y - min_y + 2 * margin) << "\">\n<title>" << c.file << ": " << c.name << "</title>\n"
      << "<g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"" << fmt(size / 300) << "\">\n";
  for (const Layer& layer : layers)
    for (const EntityRecord& e : *layer.entities)
      for (const Path& path : paths_of(e, reach)) {
        svg << "<polyline stroke=\"" << layer.colour << "\"";
        if (layer.dashed) svg << " stroke-dasharray=\"" << fmt(size / 60) << " " << fmt(size / 120) << "\"";
        svg << " points=\"";
        for (const Point2D& p : path)
          if (std::isfinite(p.x) && std::isfinite(p.y)) svg << fmt(p.x) << "," << fmt(p.y) << " ";
        svg << "\"/>\n";
      }
  svg << "</g>\n</svg>\n";
  return svg.str();
}

}  // namespace cad::geom::cases
