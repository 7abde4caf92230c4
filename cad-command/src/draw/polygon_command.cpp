/*
 * POLYGON's first point is the centre. A second pick sets the radius as its distance from the
 * centre, with the first vertex at angle 0. A typed value sets the radius and turns the first
 * vertex toward the cursor. The side count comes from the preselection words or from an "S<n>"
 * keyword. make_polygon spaces sides_ vertices evenly on the circle and adds one closed polyline
 * at height 0.
 */
#include "draw/polygon_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {
namespace {

// The side count a typed word gives ("5", or "S5" without its S): a whole
// number from 3 to 1024; else why not.
struct SideCount {
  std::uint32_t sides = 0;
  std::optional<std::string> fault;
};

// The word is trimmed before parsing.
SideCount side_count(std::string_view word) {
  const auto n = parse_real(trim(word));
  // Tested before the lower bound, so an oversized count gets its own message.
  if (n && *n > PolygonCommand::kMaxSides) return {0, "边数必须 ≤ 1024"};
  // Non-numbers, counts below 3 and fractions such as 4.5 all fail here.
  if (!n || *n < 3 || *n != std::floor(*n)) return {0, "边数必须 ≥ 3"};
  return {static_cast<std::uint32_t>(*n), std::nullopt};
}

}  // namespace

std::optional<CommandPrompt> PolygonCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (points_.empty()) return CommandPrompt{fmt::format("指定中心点（{} 边形）", sides_), {}, true, false, false};
  return CommandPrompt{"指定半径或键入数值 [边数(S)/外切(I)]", {"边数(S)", "外切(I)"}, true, false, true};
}

bool PolygonCommand::use_preselection(std::string_view text) {
  const SideCount count = side_count(text);
  // A faulty preselection is refused and sides_ keeps its earlier value, 6 by default.
  if (count.fault) return false;
  sides_ = count.sides;
  return true;
}

StepOutcome PolygonCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string keyword = keyword_of(text);
  // "I" is shown in the prompt but switches nothing: the vertices always lie
  // on the circle.
  if (!keyword.starts_with('S')) return StepOutcome::ignored();
  // The leading S is dropped, so "S5" parses "5" and gives 5 sides.
  SideCount count = side_count(std::string_view(keyword).substr(1));
  if (count.fault) return StepOutcome::failed(std::move(*count.fault));
  sides_ = count.sides;
  return StepOutcome::proceed();
}

StepOutcome PolygonCommand::take_point(Point2D point, Document& doc) {
  // The first pick is the centre.
  if (points_.empty()) return append(point);
  const double radius = geom::distance(points_.front(), point);
  // A radius pick on the centre is refused, and the command keeps waiting for a radius.
  if (radius < kZeroLength) return StepOutcome::failed("半径不能为零");
  return make_polygon(radius, 0.0, doc);
}

StepOutcome PolygonCommand::handle_value(double value, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (points_.empty()) return StepOutcome::failed("请先指定中心点");
  if (value <= 0) return StepOutcome::failed("半径必须为正数");
  // The first vertex points at the cursor.
  const double first_angle = cursor_ ? geom::point_angle(points_.front(), *cursor_) : 0.0;
  return make_polygon(value, first_angle, doc);
}

StepOutcome PolygonCommand::make_polygon(double radius, double first_angle, Document& doc) {
  const Point2D center = points_.front();
  std::vector<Point2D> vertices;
  vertices.reserve(sides_);
  for (std::uint32_t k = 0; k < sides_; ++k) {
    // Example: 4 sides, radius 1, centre (0,0), first angle 0. The angles are 0, π/2, π and 3π/2,
    // giving (1,0), (0,1), (-1,0) and (0,-1).
    const double angle = first_angle + geom::kTwoPi * k / sides_;
    vertices.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  // A huge radius can overflow to infinity; it is refused before anything is added.
  if (!all_finite(vertices)) return StepOutcome::failed(kOutOfRange);
  return made(add_with_current_properties(doc, make::polyline(at_height(vertices), true)));
}

}  // namespace cad::draw
