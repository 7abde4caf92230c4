/*
 * Drives ARC through step_ and mode_. Each point fills first_, second_ or center_ until the last
 * step, where the arc is made from the points, or from a typed radius where the mode allows one.
 * Text can switch the mode only before the first point. track_pointer keeps cursor_ both for
 * previews and for choosing the chord side of a typed radius. make_arc adds the arc with the
 * current properties and ends the command.
 */
#include "draw/arc_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"
#include "modify/pick_command.h"

namespace cad::draw {
namespace {

using geom::operator+;
using geom::operator-;
using geom::operator*;

// Angle in radians of the vector from one point to the other, in (-pi, pi].
double direction(Point2D from, Point2D to) { return std::atan2(to.y - from.y, to.x - from.x); }

constexpr const char* kMissingPoint = "缺少必要点";

}  // namespace

std::optional<CommandPrompt> ArcCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  const auto point_only = [](const char* message) { return CommandPrompt{message, {}, true, false, false}; };
  const auto point_or_radius = CommandPrompt{"指定方向点或键入半径", {}, true, false, true};
  switch (mode_) {
    case Mode::ThreePoint:
      if (step_ == 0) return CommandPrompt{"指定起点或 [C(圆心)/E(端点)]", {"圆心(C)", "端点(E)"}, true, true, false};
      if (step_ == 1) return point_only("指定终点");
      return point_or_radius;
    case Mode::Center:
      if (step_ == 0) return point_only("指定圆心");
      if (step_ == 1) return point_only("指定起点");
      return point_only("指定端点");
    case Mode::End:
      if (step_ == 0) return point_only("指定端点");
      if (step_ == 1) return point_only("指定起点");
      return point_or_radius;
  }
  return std::nullopt;
}

StepOutcome ArcCommand::handle_text(std::string_view text, Document&) {
  // The mode switches only at the first prompt of three-point mode. step_ stays 0, so the next
  // point is read by the new mode.
  if (is_finished(command_status()) || mode_ != Mode::ThreePoint || step_ != 0) return StepOutcome::ignored();
  // A typed word, or an option chosen from the prompt's list: the page sends
  // the option text itself ("圆心(C)", which holds no "/" to split a key
  // off), and its key is the one in brackets.
  const std::string keyword = modify::option_keyword_of(text);
  if (keyword == "C" || keyword == "CENTER") mode_ = Mode::Center;
  else if (keyword == "E" || keyword == "END" || keyword == "ENDPOINT") mode_ = Mode::End;
  else return StepOutcome::ignored();
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome ArcCommand::track_pointer(Point2D point, const Document&) {
  cursor_ = point;
  // At step 0 there is nothing to preview yet, so the cursor is stored but the outcome is ignored.
  return step_ != 0 ? StepOutcome::proceed() : StepOutcome::ignored();
}

StepOutcome ArcCommand::take_point(Point2D p, Document& doc) {
  if (step_ == 0) {
    (mode_ == Mode::Center ? center_ : first_) = p;
    status_ = 2;
    step_ = 1;
    return StepOutcome::proceed();
  }
  if (mode_ == Mode::Center) {
    if (step_ == 1) {
      // The start must not coincide with the centre, since its distance becomes the radius.
      if (geom::distance(*center_, p) < kZeroLength) return StepOutcome::failed("起点不能与圆心重合");
      first_ = p;
      step_ = 2;
      return StepOutcome::proceed();
    }
    if (!center_ || !first_) return StepOutcome::failed(kMissingPoint);
    const double radius = geom::distance(*center_, *first_);
    if (radius < kZeroLength) return StepOutcome::failed("起点不能与圆心重合");
    // The last point only sets the end direction; the arc keeps the start's radius whatever that
    // point's distance.
    return make_arc(*center_, radius, direction(*center_, *first_), direction(*center_, p), doc);
  }
  if (step_ == 1) {
    // Only three-point mode rejects an end point lying on the start here.
    if (mode_ == Mode::ThreePoint && geom::distance(*first_, p) < kZeroLength)
      return StepOutcome::failed("终点不能与起点重合");
    second_ = p;
    step_ = 2;
    return StepOutcome::proceed();
  }

  // The circle through start, end and the third point.
  const auto start = arc_start(), end = arc_end();
  if (!start || !end) return StepOutcome::failed(kMissingPoint);
  const double x1 = start->x, y1 = start->y, x2 = end->x, y2 = end->y, x3 = p.x, y3 = p.y;
  // d is zero exactly when the three points are collinear, when no circle passes through them.
  const double d = 2 * (x3 * (y1 - y2) + x1 * (y2 - y3) + x2 * (y3 - y1));
  if (std::abs(d) < kZeroLength) return StepOutcome::failed("三点共线，无法创建圆弧");
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  // Circumcentre of the three points: start (1,0), end (-1,0) and third point (0,1) give d = -4
  // and centre (0,0).
  const Point2D center{(s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d,
                       (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d};
  // In that example the start angle is 0 and the end angle is pi. The third point at pi/2 lies on
  // that sweep, so there is no swap; a third point at (0,-1) would swap them.
  double start_angle = direction(center, *start);
  double end_angle = direction(center, *end);
  // The arc runs counter-clockwise; when the third point is not on the sweep
  // from start to end it lies on the other one, so the arc runs from end to
  // start and still passes through all three points.
  if (!geom::angle_in_arc(geom::normalize_angle(direction(center, p)), geom::normalize_angle(start_angle),
                          geom::normalize_angle(end_angle)))
    std::swap(start_angle, end_angle);
  return make_arc(center, geom::distance(center, *start), start_angle, end_angle, doc);
}

StepOutcome ArcCommand::handle_value(double radius, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (radius <= 0) return StepOutcome::failed("半径必须为正数");
  // The sign check applies at any step. A typed radius is then accepted only at the third step of
  // three-point or end-first mode, once both chord ends are known.
  if (step_ != 2 || mode_ == Mode::Center) return StepOutcome::failed("当前步骤不接受数值");
  const auto start = arc_start(), end = arc_end();
  if (!start || !end) return StepOutcome::failed(kMissingPoint);
  const double chord = geom::distance(*start, *end);
  if (chord < kZeroLength) return StepOutcome::failed("起点与终点重合");
  // A radius below half the chord cannot reach both ends; a radius of exactly half puts the centre
  // at the chord midpoint.
  if (radius < chord / 2)
    return StepOutcome::failed(fmt::format("半径过小（两点距离 {:.3f}，半径需 ≥ {:.3f}）", chord, chord / 2));
  const Point2D u = (*end - *start) * (1.0 / chord);
  const double h = std::sqrt(radius * radius - (chord / 2) * (chord / 2));
  const double side = !cursor_ || geom::cross(u, *cursor_ - *start) >= 0 ? 1.0 : -1.0;
  const Point2D mid = (*start + *end) * 0.5;
  // The centre sits h off the chord midpoint along its left normal, flipped when the cursor is
  // right of start-to-end; with no cursor the left side is used. For example, start (0,0), end
  // (6,0), radius 5 and a cursor above give h = 4 and centre (3,4).
  const Point2D center = mid + Point2D{-u.y, u.x} * (h * side);
  return make_arc(center, radius, direction(center, *start), direction(center, *end), doc);
}

StepOutcome ArcCommand::make_arc(Point2D center, double radius, double start_angle, double end_angle,
                                 Document& doc) {
  // created_ keeps the new arc's id for last_point.
  created_ = add_with_current_properties(doc, make::arc({center.x, center.y, 0}, radius, start_angle, end_angle));
  status_ = 3;
  return StepOutcome::created(*created_);
}

std::optional<PreviewRecord> ArcCommand::preview_geometry() const {
  if (!cursor_ || is_finished(command_status())) return std::nullopt;
  if (mode_ == Mode::Center) {
    // Centre mode previews a line from the centre to the cursor, then an arc preview built from
    // centre, start and cursor.
    if (step_ == 1 && center_) return PreviewRecord{{*center_, *cursor_}, false, PreviewType::Line};
    if (step_ == 2 && center_ && first_) return PreviewRecord{{*center_, *first_, *cursor_}, false, PreviewType::Arc};
    return std::nullopt;
  }
  if (step_ == 1 && first_) return PreviewRecord{{*first_, *cursor_}, false, PreviewType::Arc};
  // arc_start and arc_end swap first_ and second_ in end-first mode, so the preview always
  // receives start, end and cursor in that order.
  if (step_ == 2 && first_ && second_) return PreviewRecord{{*arc_start(), *arc_end(), *cursor_}, false, PreviewType::Arc};
  return std::nullopt;
}

}  // namespace cad::draw
