// The one-call dimension operations the page script calls with coordinates,
// and the re-derivation of associative dimensions: each call is one recorded
// step, so what it adds or changes is one undo step and reaches the next
// display delta.
#include <cmath>
#include <initializer_list>

#include "cad/command/dimension_shapes.h"
#include "cad/engine/json_text.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/geom/angles.h"
#include "cad/geom/associative.h"

namespace cad {
namespace {

bool all_finite(std::initializer_list<double> numbers) {
  for (double n : numbers)
    if (!std::isfinite(n)) return false;
  return true;
}

std::string invalid_number() { return error_answer("invalid number"); }

std::string add_dimension(Drawing& drawing, DimensionEntity dim) {
  RecordedStep step(drawing, StepRecord::OneStep);
  const EntityId id = dimensions::add_annotation(drawing.doc(), std::move(dim));
  step.commit();
  if (step.refusal()) return error_answer(*step.refusal());
  return json_text(Json{{"id", id.to_string()}, {"status", "ok"}});
}

// A radius or diameter dimension with its text at its home position.
DimensionEntity at_home(DimensionEntity dim) {
  dim.text_position = dim.definition_point = dimensions::home_text_position(dim);
  return dim;
}

}  // namespace

std::string Engine::dim_linear(double x1, double y1, double x2, double y2, double text_x, double text_y) {
  if (!all_finite({x1, y1, x2, y2, text_x, text_y})) return invalid_number();
  return add_dimension(drawing_, dimensions::linear({x1, y1}, {x2, y2}, {text_x, text_y}));
}

std::string Engine::dim_aligned(double x1, double y1, double x2, double y2, double text_x, double text_y) {
  if (!all_finite({x1, y1, x2, y2, text_x, text_y})) return invalid_number();
  return add_dimension(drawing_,
                       dimensions::aligned({x1, y1}, {x2, y2}, {text_x, text_y}, std::hypot(x2 - x1, y2 - y1)));
}

std::string Engine::dim_angular(double center_x, double center_y, double x1, double y1, double x2, double y2,
                                double arc_radius) {
  if (!all_finite({center_x, center_y, x1, y1, x2, y2, arc_radius})) return invalid_number();
  const Point2D center{center_x, center_y};
  // The text sits on the dimension arc, halfway along the counter-clockwise
  // sweep from the first direction to the second.
  const double start = geom::point_angle(center, {x1, y1});
  const double middle = start + geom::normalize_angle(geom::point_angle(center, {x2, y2}) - start) / 2.0;
  const Point2D at{center_x + arc_radius * std::cos(middle), center_y + arc_radius * std::sin(middle)};
  return add_dimension(drawing_, dimensions::angular(center, {x1, y1}, {x2, y2}, at));
}

std::string Engine::dim_radius(double center_x, double center_y, double radius) {
  if (!all_finite({center_x, center_y, radius})) return invalid_number();
  return add_dimension(drawing_, at_home(dimensions::radial({center_x, center_y}, radius, {center_x, center_y})));
}

std::string Engine::dim_diameter(double center_x, double center_y, double radius) {
  if (!all_finite({center_x, center_y, radius})) return invalid_number();
  return add_dimension(drawing_, at_home(dimensions::diametric({center_x, center_y}, radius, {center_x, center_y})));
}

std::string Engine::regen_dimensions() {
  std::size_t updated = 0;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    updated = geom::update_associative_dimensions(drawing_.doc());
    step.commit();
  }
  return json_text(Json{{"status", "ok"}, {"updated", updated}});
}

}  // namespace cad
