#include "cad/engine/view/view_2d.h"

#include <algorithm>
#include <cmath>

#include "cad/core/entity_bounds.h"
#include "cad/engine/json_text.h"

namespace cad {
namespace {

// Sizes of a fitted box below this (or not numbers) count as this, so a point
// or a line along an axis still gives a finite scale.
constexpr double kMinFitSize = 1e-6;
constexpr double kFitMargin = 0.9;

double at_least_min_size(double size) { return size > kMinFitSize ? size : kMinFitSize; }

// The reach of a view that zoom extents fits: a drawing that reaches
// further (a line to ±1e308) would make its width overflow and the scale
// zero, and every click would land on one point. Such extents are cut to it.
constexpr double kViewReach = 1e15;

// The box cut to the reach; true when anything was cut.
bool clamp_to_reach(Box3& box) {
  bool cut = false;
  for (double* v : {&box.min.x, &box.min.y, &box.max.x, &box.max.y}) {
    const double kept = std::clamp(*v, -kViewReach, kViewReach);
    if (kept != *v) cut = true;
    *v = kept;
  }
  return cut;
}

std::string clamped_message() {
  return "The drawing reaches beyond ±1e15 units: zoom extents shows that range only";
}

// Measures the drawing afresh for every zoom that needs it, and clears the
// document's extents-stale flag. No box is kept here: switching a layer off or
// on changes the extents without raising that flag.
std::optional<Box3> measure_extents(Document& doc) {
  auto box = drawing_extents(doc);
  doc.clear_extents_stale();
  return box;
}

// XLines and rays reach ±1e10 (their boxes stand for "unbounded"): fitted
// with the rest of a drawing they would shrink it to nothing on screen.
bool is_unbounded(const EntityRecord& entity) {
  const EntityKind kind = kind_of(entity);
  return kind == EntityKind::XLine || kind == EntityKind::Ray;
}

// What zoom extents fits: the shown entities other than xlines and rays, or,
// when the drawing shows nothing else, the whole drawing extents.
std::optional<Box3> fit_extents(Document& doc) {
  std::optional<Box3> bounded;
  // The store's walk hands each box over with its entity: no look-up by id.
  doc.store().for_each_ordered_view([&](const EntityStore::View& view) {
    const EntityRecord& entity = *view.entity;
    if (is_unbounded(entity) || doc.is_block_member(id_of(entity)) || is_entity_hidden(doc.layers(), entity)) return;
    const Box3* box = view.box;
    if (!has_finite_x_range(*box)) return;
    if (!bounded) {
      bounded = *box;
      return;
    }
    bounded->min.x = std::fmin(bounded->min.x, box->min.x);
    bounded->min.y = std::fmin(bounded->min.y, box->min.y);
    bounded->max.x = std::fmax(bounded->max.x, box->max.x);
    bounded->max.y = std::fmax(bounded->max.y, box->max.y);
  });
  if (!bounded) return measure_extents(doc);
  doc.clear_extents_stale();
  return bounded;
}

std::string point_answer(Point2D p) { return json_text(Json{{"x", p.x}, {"y", p.y}}); }

}  // namespace

void View2D::set_canvas_size(double width, double height) {
  width_ = width;
  height_ = height;
}

void View2D::set_view(double scale, double offset_x, double offset_y) { view_ = {scale, offset_x, offset_y}; }

std::string View2D::view_json() const { return json_text(view_object()); }

Json View2D::view_object() const {
  return Json{{"scale", view_.scale},
              {"offsetX", view_.offset_x},
              {"offsetY", view_.offset_y},
              {"width", width_},
              {"height", height_}};
}

void View2D::push_history() {
  if (!history_.empty() && history_.back() == view_) return;
  history_.push_back(view_);
  if (history_.size() > kHistoryLimit) history_.pop_front();
}

bool View2D::zoom_at(double factor, double sx, double sy) {
  // A zero factor would divide by a zero scale on the next zoom and a negative
  // one would mirror the drawing: neither is a zoom.
  if (!std::isfinite(factor) || factor <= 0.0) return false;
  push_history();
  const double scale = view_.scale * factor;
  view_.offset_x = sx - scale * (sx - view_.offset_x) / view_.scale;
  view_.offset_y = sy - scale * (sy - view_.offset_y) / view_.scale;
  view_.scale = scale;
  return true;
}

void View2D::pan(double dx, double dy) {
  view_.offset_x += dx;
  view_.offset_y += dy;
}

double View2D::fit_scale(double dx, double dy) const {
  const double sx = width_ * kFitMargin / at_least_min_size(dx);
  const double sy = height_ * kFitMargin / at_least_min_size(dy);
  return std::fmin(sx, sy);  // fmin takes the other value when one is NaN
}

void View2D::fit(double cx, double cy, double dx, double dy) {
  view_.scale = fit_scale(dx, dy);
  view_.offset_x = width_ / 2.0 - cx * view_.scale;
  view_.offset_y = height_ / 2.0 + cy * view_.scale;
}

void View2D::fit(const Box3& box) {
  fit((box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0, box.max.x - box.min.x, box.max.y - box.min.y);
}

std::string View2D::scale_answer() const { return json_text(Json{{"status", "ok"}, {"scale", view_.scale}}); }

std::string View2D::zoom_window(double x1, double y1, double x2, double y2) {
  push_history();
  fit((x1 + x2) / 2.0, (y1 + y2) / 2.0, std::fabs(x2 - x1), std::fabs(y2 - y1));
  return scale_answer();
}

std::string View2D::zoom_center(double x, double y, std::optional<double> world_height) {
  push_history();
  if (world_height) view_.scale = height_ * kFitMargin / at_least_min_size(*world_height);
  view_.offset_x = width_ / 2.0 - x * view_.scale;
  view_.offset_y = height_ / 2.0 + y * view_.scale;
  return scale_answer();
}

std::string View2D::zoom_scale(double factor, bool relative, Document& doc) {
  // An infinite factor would leave a view nothing can be drawn in; NaN has no
  // meaning as a scale either.
  if (!std::isfinite(factor)) return error_answer("zoom factor must be a finite number");
  push_history();
  factor = at_least_min_size(factor);
  if (relative) {
    view_.scale *= factor;
  } else if (auto box = measure_extents(doc)) {
    clamp_to_reach(*box);
    view_.scale = factor * fit_scale(box->max.x - box->min.x, box->max.y - box->min.y);
  } else {
    view_.scale *= factor;
  }
  return scale_answer();
}

std::string View2D::zoom_extents(Document& doc) {
  auto box = fit_extents(doc);
  if (!box) {
    view_ = {1.0, width_ / 2.0, height_ / 2.0};
    return json_text(Json{{"status", "empty"}});
  }
  const bool clamped = clamp_to_reach(*box);
  fit(*box);
  if (!clamped) return scale_answer();
  return json_text(Json{{"status", "ok"}, {"scale", view_.scale}, {"clamped", true}, {"message", clamped_message()}});
}

std::string View2D::zoom_previous() {
  if (history_.empty()) return json_text(Json{{"status", "empty"}, {"message", "no previous view"}});
  view_ = history_.back();
  history_.pop_back();
  return ok_answer();
}

Point2D View2D::to_world(Point2D screen) const {
  // (offset − sy) rather than −(sy − offset): the same value without a
  // negative zero on the axis.
  return {(screen.x - view_.offset_x) / view_.scale, (view_.offset_y - screen.y) / view_.scale};
}

Point2D View2D::to_screen(Point2D world) const {
  return {world.x * view_.scale + view_.offset_x, view_.offset_y - world.y * view_.scale};
}

std::string View2D::screen_to_world(double sx, double sy) const { return point_answer(to_world({sx, sy})); }

std::string View2D::world_to_screen(double x, double y) const { return point_answer(to_screen({x, y})); }

}  // namespace cad
