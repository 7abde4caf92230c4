// The 2D view through which the page shows the drawing: a scale and an offset
// mapping drawing units to device pixels of the canvas (y grows downward on
// screen), the canvas size, and the history that zoom previous walks back.
// The methods named after engine operations answer the engine's JSON text.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "cad/core/document.h"
#include "cad/core/geometry_types.h"
#include "cad/engine/json_text.h"

namespace cad {

// World → screen: sx = x × scale + offset_x; sy = −y × scale + offset_y.
struct ViewTransform {
  double scale = 1.0;
  double offset_x = 0.0;
  double offset_y = 0.0;
  bool operator==(const ViewTransform&) const = default;
};

class View2D {
 public:
  static constexpr std::size_t kHistoryLimit = 32;

  // --- engine operations -----------------------------------------------------
  void set_canvas_size(double width, double height);
  // Replaces the transform as given (even a scale of 0); no history entry.
  void set_view(double scale, double offset_x, double offset_y);
  // {"height","offsetX","offsetY","scale","width"}
  std::string view_json() const;
  Json view_object() const;
  // Zooms about a screen point, which keeps its world point. A factor that is
  // zero, negative or not finite is refused: nothing changes, false.
  bool zoom_at(double factor, double sx, double sy);
  void pan(double dx, double dy);
  // {"scale","status":"ok"}
  std::string zoom_window(double x1, double y1, double x2, double y2);
  // Centres a world point; with a height, fits that many drawing units into
  // 90% of the canvas height. {"scale","status":"ok"}
  std::string zoom_center(double x, double y, std::optional<double> world_height);
  // {"scale","status":"ok"}; a factor that is not finite is refused with an
  // error answer. Measuring the extents clears the document's stale flag.
  std::string zoom_scale(double factor, bool relative, Document& doc);
  // {"scale","status":"ok"}, or {"status":"empty"} for a drawing without
  // extents (the world origin is then centred at scale 1).
  std::string zoom_extents(Document& doc);
  // {"status":"ok"} or {"message":"no previous view","status":"empty"}
  std::string zoom_previous();
  // {"x","y"}
  std::string screen_to_world(double sx, double sy) const;
  std::string world_to_screen(double x, double y) const;

  // --- plain values for the engine's own code -------------------------------
  Point2D to_world(Point2D screen) const;
  Point2D to_screen(Point2D world) const;
  const ViewTransform& transform() const { return view_; }
  double width() const { return width_; }
  double height() const { return height_; }
  std::size_t history_size() const { return history_.size(); }

 private:
  void push_history();
  // The scale that fits a world box of dx × dy into 90% of the canvas.
  double fit_scale(double dx, double dy) const;
  void fit(double cx, double cy, double dx, double dy);
  void fit(const Box3& box);
  std::string scale_answer() const;

  ViewTransform view_;
  double width_ = 800.0;
  double height_ = 600.0;
  std::deque<ViewTransform> history_;  // newest last
};

}  // namespace cad
