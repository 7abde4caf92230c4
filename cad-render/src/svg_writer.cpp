/*
 * Builds an SVG document in one string buffer. The constructor writes the sheet header.
 * write_entity then sets the stroke for one entity and sends each primitive to the element
 * overload for its kind, which maps drawing points onto the sheet through the plot transform.
 * Every number passes through a check that clears a finiteness flag, and an entity that trips it
 * is cut back out. Clip groups must open and close in pairs, and finish ends the document by
 * moving the buffer out.
 */
#include "cad/render/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/core/number_text.h"
#include "cad/render/svg_text.h"

namespace cad::render {
namespace {

// A missing colour falls back to a value-initialised PlotColor.
std::string color_text(const std::optional<PlotColor>& color) {
  const PlotColor c = color.value_or(PlotColor{});
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

SvgWriter::SvgWriter(SheetSize sheet, const PlotTransform& transform, std::size_t expected_bytes)
    : transform_(transform) {
  out_.reserve(expected_bytes);
  // Width and height in millimetres with a viewBox of the same numbers make one user unit one
  // millimetre on the sheet.
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  number(sheet.width);
  out_ += "mm\" height=\"";
  number(sheet.height);
  out_ += "mm\" viewBox=\"0 0 ";
  number(sheet.width);
  out_ += ' ';
  number(sheet.height);
  out_ += "\">\n";
}

void SvgWriter::number(double value) {
  // A non-finite value still gets appended, but it marks the current entity as bad for
  // write_entity to remove.
  if (!std::isfinite(value)) finite_ = false;
  append_real_fixed(out_, value);
}

void SvgWriter::point(Point2D drawing_point) {
  const Point2D p = transform_.map(drawing_point);
  number(p.x);
  out_ += ' ';
  number(p.y);
}

void SvgWriter::attribute(std::string_view name, double value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  number(value);
  out_ += '"';
}

namespace {
// How long a dot of a linetype is on the sheet.
constexpr double kDotLength = 0.2;
}  // namespace

bool SvgWriter::write_entity(std::span<const PlotPrimitive> primitives, const PlotStyle& style) {
  // Where this entity's text starts, so it can be cut back if any value in it is not finite.
  const std::size_t mark = out_.size();
  // The flag is reset per entity, starting from the lineweight, because stroke_ appends the
  // lineweight directly rather than through number().
  finite_ = std::isfinite(style.lineweight_mm);
  color_ = color_text(style.color);
  stroke_ = " stroke=\"" + color_ + "\" stroke-width=\"";
  append_real_fixed(stroke_, style.lineweight_mm);
  stroke_ += '"';
  // The fixed 10,5 pattern is used only for a dashed pen that has no linetype dashes.
  dashed_ = style.dashed && style.dashes.empty();
  if (!style.dashes.empty()) {
    // On the sheet, a dot a fine stroke long; a pattern that begins with a
    // gap begins with an empty dash.
    stroke_ += " stroke-dasharray=\"";
    // Negative entries are gaps. SVG arrays start with a dash, so a leading gap needs a zero dash
    // first; e.g. {-1, 2} gives a zero dash, a gap of length(1), then a dash of length(2).
    if (style.dashes.front() < 0) stroke_ += "0,";
    for (std::size_t i = 0; i < style.dashes.size(); ++i) {
      if (i > 0) stroke_ += ',';
      const double length = transform_.length(std::fabs(style.dashes[i]));
      // A zero entry is a dot: it gets the fixed sheet length rather than a scaled length of zero,
      // so it stays visible.
      append_real_fixed(stroke_, style.dashes[i] == 0 ? kDotLength : length);
    }
    stroke_ += '"';
  }
  // Every element shares the stroke_ and color_ just built.
  for (const PlotPrimitive& primitive : primitives) std::visit([this](const auto& p) { element(p); }, primitive);
  if (finite_) return true;
  // Dropping back to mark removes every element of this entity; false tells the caller it was left
  // out.
  out_.resize(mark);
  return false;
}

void SvgWriter::element(const PlotLine& line) {
  const Point2D a = transform_.map(line.start), b = transform_.map(line.end);
  out_ += "<line";
  attribute("x1", a.x);
  attribute("y1", a.y);
  attribute("x2", b.x);
  attribute("y2", b.y);
  out_ += stroke_;
  if (dashed_) out_ += " stroke-dasharray=\"10,5\"";
  out_ += "/>\n";
}

void SvgWriter::element(const PlotCircle& circle) {
  const Point2D c = transform_.map(circle.center);
  out_ += "<circle";
  attribute("cx", c.x);
  attribute("cy", c.y);
  attribute("r", transform_.length(circle.radius));
  out_ += stroke_;
  out_ += " fill=\"none\"/>\n";
}

// Drawn from the end-angle point back to the start-angle point: the sheet's
// y axis runs downward, so that way round the arc turns in SVG's positive
// direction.
void SvgWriter::element(const PlotArc& arc) {
  const auto at = [&](double angle) {
    return Point2D{arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle)};
  };
  // The sweep is brought into [0, 2π); e.g. start 3π/2 and end π/2 give −π, then π, which takes
  // the small-arc flag because only a sweep above π takes the large one.
  double sweep = std::fmod(arc.end_angle - arc.start_angle, 2 * std::numbers::pi);
  if (sweep < 0) sweep += 2 * std::numbers::pi;
  const double r = transform_.length(arc.radius);
  out_ += "<path d=\"M ";
  point(at(arc.end_angle));
  out_ += " A ";
  number(r);
  out_ += ' ';
  number(r);
  out_ += sweep > std::numbers::pi ? " 0 1 1 " : " 0 0 1 ";
  point(at(arc.start_angle));
  out_ += '"';
  out_ += stroke_;
  out_ += " fill=\"none\"/>\n";
}

void SvgWriter::begin_clip(std::span<const Point2D> polygon) {
  // Ids count up per writer, so each clip in one document is unique; the group opened here stays
  // open until end_clip, and clips opened in turn nest.
  const std::string id = "clip" + std::to_string(++clips_);
  out_ += "<clipPath id=\"" + id + "\"><path d=\"M ";
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    if (i > 0) out_ += " L ";
    point(polygon[i]);
  }
  out_ += " Z\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
}

void SvgWriter::end_clip() { out_ += "</g>\n"; }

void SvgWriter::element(const PlotPath& path) {
  // An empty path writes nothing at all, not even its stroke.
  if (path.points.empty()) return;
  out_ += "<path d=\"M ";
  point(path.points.front());
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    out_ += " L ";
    point(path.points[i]);
  }
  if (path.closed) out_ += " Z";
  out_ += '"';
  out_ += stroke_;
  out_ += " fill=\"none\"/>\n";
}

void SvgWriter::element(const PlotText& text) {
  const Point2D p = transform_.map(text.position);
  out_ += "<text";
  attribute("x", p.x);
  attribute("y", p.y);
  attribute("font-size", transform_.length(text.height));
  // Text is filled with the pen colour, not stroked; its content goes through the escaper for %%
  // codes and XML.
  out_ += " fill=\"";
  out_ += color_;
  out_ += "\">";
  append_svg_text(out_, text.content);
  out_ += "</text>\n";
}

// An elliptical arc, like an arc, from its end back to its start; in pieces
// of at most half a turn, so each is the short arc between its ends. The
// sheet's y runs downward: the major axis turns the other way there.
void SvgWriter::element(const PlotEllipse& ellipse) {
  constexpr double kTurn = 2 * std::numbers::pi;
  // The minor radius is kept above zero and no longer than the major radius.
  const double ratio = std::clamp(ellipse.ratio, 1e-6, 1.0);
  double sweep = std::fmod(ellipse.end_param - ellipse.start_param, kTurn);
  // If end equals start, or is a whole turn past it, fmod gives about 0, so this is a full turn;
  // e.g. 0 to 2π becomes 2π. A sweep that adding a turn still leaves near zero becomes a full
  // turn.
  if (sweep <= 1e-9) sweep += kTurn;
  if (sweep <= 1e-9) sweep = kTurn;
  // The minor axis is the major axis turned a quarter turn counter-clockwise and scaled by the
  // ratio; e.g. major (2,0) with ratio 0.5 gives minor (0,1).
  const Point2D major = ellipse.major, minor{-major.y * ratio, major.x * ratio};
  const auto at = [&](double t) {
    return Point2D{ellipse.center.x + major.x * std::cos(t) + minor.x * std::sin(t),
                   ellipse.center.y + major.y * std::cos(t) + minor.y * std::sin(t)};
  };
  const double rx = transform_.length(std::hypot(major.x, major.y));
  // The major axis angle in degrees, negated because the sheet's y runs down.
  const double turned = 0.0 - std::atan2(major.y, major.x) * 180 / std::numbers::pi;  // never "-0"
  // A full turn becomes two pieces of π, so the small-arc flag 0 written below holds for each
  // piece.
  const int pieces = sweep > std::numbers::pi ? 2 : 1;
  out_ += "<path d=\"M ";
  point(at(ellipse.start_param + sweep));
  // Pieces are written from the end back: with two pieces, end → middle → start.
  for (int k = pieces - 1; k >= 0; --k) {
    out_ += " A ";
    number(rx);
    out_ += ' ';
    number(rx * ratio);
    out_ += ' ';
    number(turned);
    out_ += " 0 1 ";
    point(at(ellipse.start_param + sweep * k / pieces));
  }
  out_ += '"';
  out_ += stroke_;
  out_ += " fill=\"none\"/>\n";
}

void SvgWriter::element(const PlotCurve& curve) {
  out_ += "<path d=\"M ";
  point(curve.start);
  for (const PlotCubic& segment : curve.segments) {
    out_ += " C ";
    point(segment.control1);
    out_ += ' ';
    point(segment.control2);
    out_ += ' ';
    point(segment.end);
  }
  out_ += '"';
  out_ += stroke_;
  out_ += " fill=\"none\"/>\n";
}

// Only callable on an rvalue, as in std::move(writer).finish(), because the buffer is moved out
// and the writer is left spent.
std::string SvgWriter::finish() && {
  out_ += "</svg>\n";
  return std::move(out_);
}

}  // namespace cad::render
