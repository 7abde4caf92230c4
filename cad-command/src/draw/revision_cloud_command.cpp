/*
 * REVISIONCLOUD runs on mode_. Start takes a first point, which leads to Free, or R, which leads
 * to the rectangle modes, or A, which leads to ArcLength and back to Start once a length is set.
 * Free appends points until a right click or a finish word. RectangleSecond uses the four corners
 * as the path. make_cloud splits the closed path with cloud_vertices, gives each step an arc bulge
 * and adds one closed polyline, then sets Done.
 */
#include "draw/revision_cloud_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

using geom::operator+;
using geom::operator-;
using geom::operator*;
namespace {

// tan(π/8): a quarter-circle arc to the next vertex.
constexpr double kQuarterBulge = 0.41421356237;
// Arc lengths below this (or not numbers) are taken as this.
constexpr double kMinArcLength = 0.001;

}  // namespace

std::optional<std::vector<Point2D>> cloud_vertices(std::span<const Point2D> path, double arc_length,
                                                   std::size_t max_vertices) {
  // Example: an arc length of 0.0001 is raised to 0.001.
  const double step = arc_length >= kMinArcLength ? arc_length : kMinArcLength;  // NaN too
  std::vector<double> counts;
  // Starts at 1 for the first point, which is pushed before any edge.
  double total = 1;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The modulo wraps the last edge back to path[0], closing the loop.
    const double d = geom::distance(path[i], path[(i + 1) % path.size()]);
    // Every edge gets at least one step, even at zero length. Example: d=1.2 and step 0.5 give
    // ceil(2.4)=3 steps.
    const double count = std::max(1.0, std::ceil(d / step));
    total += count;
    // Counted before anything is made: one typed arc length must not be able
    // to fill the memory.
    if (!(total <= static_cast<double>(max_vertices))) return std::nullopt;
    counts.push_back(count);
  }
  std::vector<Point2D> vertices;
  vertices.reserve(static_cast<std::size_t>(total));
  // An empty path gives an empty list.
  if (!path.empty()) vertices.push_back(path.front());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Point2D a = path[i], b = path[(i + 1) % path.size()];
    const auto n = static_cast<std::size_t>(counts[i]);
    // The last step pushes b itself, so each corner is exact. Example: a=(0,0), b=(1.2,0), n=3
    // gives (0.4,0), (0.8,0), (1.2,0). Path (0,0),(1,0) at length 0.5 gives (0,0), (0.5,0), (1,0),
    // (0.5,0), (0,0).
    for (std::size_t k = 1; k <= n; ++k) vertices.push_back(k == n ? b : a + (b - a) * (static_cast<double>(k) / n));
  }
  return vertices;
}

std::optional<CommandPrompt> RevisionCloudCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  // The prompt follows mode_; Done shows nothing.
  switch (mode_) {
    case Mode::Start:
      return CommandPrompt{"指定起点或 [矩形(R)/弧长(A)]:", {"矩形", "弧长"}, true, true, false};
    case Mode::ArcLength:
      return CommandPrompt{fmt::format("指定弧长 <{:.3f}>:", arc_length_), {}, false, false, true};
    case Mode::Free:
      return CommandPrompt{fmt::format("指定下一点或 [完成]（已 {} 点，弧长 {:.3f}）:", points_.size(), arc_length_),
                           {"完成"},
                           true,
                           true,
                           false};
    case Mode::RectangleFirst:
      return CommandPrompt{"指定矩形第一个角点:", {}, true, false, false};
    case Mode::RectangleSecond:
      return CommandPrompt{"指定对角点:", {}, true, false, false};
    case Mode::Done:
      break;
  }
  return std::nullopt;
}

StepOutcome RevisionCloudCommand::take_point(Point2D point, Document& doc) {
  switch (mode_) {
    case Mode::Start:
      // The first pick leaves Start, so the R and A options are no longer offered.
      mode_ = Mode::Free;
      return append(point);
    case Mode::Free:
      return append(point);
    case Mode::ArcLength:
      // A point typed as a value is refused with a notice while a length is awaited.
      return StepOutcome::notice("请键入弧长数值");
    case Mode::RectangleFirst:
      first_corner_ = point;
      mode_ = Mode::RectangleSecond;
      // Taking the first corner moves status_ to 2.
      status_ = 2;
      return StepOutcome::proceed();
    case Mode::RectangleSecond: {
      if (!first_corner_) return StepOutcome::failed("缺少角点");
      const auto corners = rectangle_corners(*first_corner_, point);
      return make_cloud(corners, doc);
    }
    case Mode::Done:
      break;
  }
  return StepOutcome::ignored();
}

StepOutcome RevisionCloudCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string keyword = keyword_of(text);
  switch (mode_) {
    case Mode::Start:
      // Options are matched against the keyword, not the raw text.
      if (keyword == "R" || keyword == "RECT" || keyword == "矩形") {
        mode_ = Mode::RectangleFirst;
      } else if (keyword == "A" || keyword == "弧长") {
        mode_ = Mode::ArcLength;
      } else {
        // Text that reads as a point is left ignored rather than failed.
        if (reads_as_point(text)) return StepOutcome::ignored();
        return StepOutcome::failed("无效选项");
      }
      status_ = 2;
      return StepOutcome::proceed();
    case Mode::ArcLength: {
      // The keyword is parsed, so the same text works typed or given as a value.
      const auto value = parse_real(keyword);
      if (!value) return StepOutcome::failed("无效弧长");
      return set_arc_length(*value);
    }
    case Mode::Free:
      if (is_finish_word(keyword)) return take_right_click(doc);
      if (reads_as_point(text)) return StepOutcome::ignored();
      return StepOutcome::failed("无效输入");
    // The rectangle modes and Done take no text.
    default:
      return StepOutcome::failed("无效输入");
  }
}

StepOutcome RevisionCloudCommand::handle_value(double value, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (mode_ != Mode::ArcLength) return StepOutcome::failed("当前不接受数值");
  return set_arc_length(value);
}

StepOutcome RevisionCloudCommand::set_arc_length(double value) {
  // The negated test refuses zero, negatives and NaN. A valid length returns to Start, so the user
  // can pick or choose R next.
  if (!(value > 0)) return StepOutcome::failed("弧长必须为正");
  arc_length_ = value;
  mode_ = Mode::Start;
  return StepOutcome::proceed();
}

StepOutcome RevisionCloudCommand::take_right_click(Document& doc) {
  // Only free drawing ends on a right click; the rectangle ends on its second corner.
  if (mode_ != Mode::Free) return StepOutcome::ignored();
  if (points_.size() < 2) return StepOutcome::failed("至少需要 2 个点");
  return make_cloud(points_, doc);
}

StepOutcome RevisionCloudCommand::make_cloud(std::span<const Point2D> path, Document& doc) {
  const auto vertices = cloud_vertices(path, arc_length_, kMaxVertices);
  if (!vertices) return StepOutcome::failed("云线顶点过多（最多 100000 个）");
  if (vertices->size() < 3) return StepOutcome::failed("云线路径过短");
  // Coordinates that overflowed are refused before anything is added.
  if (!all_finite(*vertices)) return StepOutcome::failed(kOutOfRange);
  Polyline cloud = make::polyline(at_height(*vertices), true);
  // The last vertex repeats the first, so the wrap segment of the closed polyline has zero length
  // and gets no arc.
  cloud.bulges.assign(vertices->size(), kQuarterBulge);
  cloud.bulges.back() = 0;
  // Set before adding, so the finished command takes no further input.
  mode_ = Mode::Done;
  return made(add_with_current_properties(doc, std::move(cloud)));
}

}  // namespace cad::draw
