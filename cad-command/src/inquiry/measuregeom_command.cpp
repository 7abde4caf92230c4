/*
 * MEASUREGEOM starts with no mode and accepts only a typed option, which fixes the measurement for
 * the rest of the command. Distance and angle modes collect points in points_ and finish once they
 * hold two or three. Area and radius modes take one pick each, resolve it to an entity, and finish
 * on the first usable hit. picks_objects answers true only in those two pick modes.
 */
#include "inquiry/measuregeom_command.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "cad/geom/measure.h"
#include "cad/geom/pick.h"
#include "cad/geom/angles.h"

namespace cad::inquiry {
namespace {

using settings::fixed;

using geom::degrees;

std::string distance_report(Point2D a, Point2D b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double angle = degrees(std::atan2(dy, dx));
  // atan2 answers from -180° to 180°, so negative angles are moved into 0° to 360°. For example,
  // dx 0 and dy -1 give -90°, reported as 270°.
  if (angle < 0) angle += 360.0;
  return fmt::format("距离 = {}  ΔX={}  ΔY={}  角度={}°", fixed(std::hypot(dx, dy), 4), fixed(dx, 4), fixed(dy, 4),
                     fixed(angle, 2));
}

std::string angle_report(Point2D vertex, Point2D a, Point2D b) {
  const double a1 = std::atan2(a.y - vertex.y, a.x - vertex.x);
  const double a2 = std::atan2(b.y - vertex.y, b.x - vertex.x);
  double between = std::fabs(a1 - a2);
  // The difference of the two directions is folded so the result is the smaller angle between the
  // rays, from 0° to 180°. For example, directions of 170° and -170° differ by 340°, which folds
  // to 20°.
  if (between > std::numbers::pi) between = 2 * std::numbers::pi - between;
  return "角度 = " + fixed(degrees(between), 4) + "°";
}

}  // namespace

std::optional<CommandPrompt> MeasuregeomCommand::current_prompt() const {
  switch (mode_) {
    case Mode::None:
      return asking({"输入选项 [距离(D)/面积(A)/半径(R)/角度(N)]:", {"距离", "面积", "半径", "角度"}, true, true, false});
    // Text at a point prompt is answered, not dropped: requires_input as well.
    case Mode::Distance:
      return asking({points_.empty() ? "指定第一点:" : "指定第二点:", {}, true, true, false});
    case Mode::Area: return asking({"选择封闭对象 (Circle/闭合PL/Hatch/…):", {}, true, true, false});
    case Mode::Radius: return asking({"选择圆或圆弧:", {}, true, true, false});
    case Mode::Angle: {
      static constexpr const char* kAsks[] = {"指定角顶点:", "指定第一个端点:", "指定第二个端点:"};
      // The number of points held chooses the prompt: vertex, then first end, then second end. The
      // clamp keeps the index within the three entries.
      return asking({kAsks[std::min<std::size_t>(points_.size(), 2)], {}, true, true, false});
    }
  }
  return std::nullopt;
}

StepOutcome MeasuregeomCommand::take_text(std::string_view text, Document&) {
  // Once a mode is chosen, text is no longer read as an option, so the mode cannot be changed.
  if (mode_ != Mode::None) return StepOutcome::notice("请按提示操作");
  const std::string word = settings::upper_word(text);
  if (word == "D" || text == "距离") mode_ = Mode::Distance;
  else if (word == "A" || text == "面积") mode_ = Mode::Area;
  else if (word == "R" || text == "半径") mode_ = Mode::Radius;
  else if (word == "N" || text == "角度") mode_ = Mode::Angle;
  else return StepOutcome::notice("未知选项");
  return StepOutcome::proceed();
}

StepOutcome MeasuregeomCommand::take_point(Point2D point, Document& doc) {
  switch (mode_) {
    case Mode::None: return StepOutcome::notice("请先选择测量类型");
    case Mode::Distance:
      points_.push_back(point);
      // The first point is only stored; the report waits for the second.
      if (points_.size() < 2) return StepOutcome::proceed();
      return finish(StepOutcome::notice(distance_report(points_[0], points_[1])));
    case Mode::Angle:
      points_.push_back(point);
      if (points_.size() < 3) return StepOutcome::proceed();
      return finish(StepOutcome::notice(angle_report(points_[0], points_[1], points_[2])));
    case Mode::Area: {
      const auto id = geom::pick_edit_entity(doc, point);
      const EntityRecord* entity = id ? doc.get_entity(*id) : nullptr;
      // A miss, a vanished entity or an entity with no area all give no value, and the same prompt
      // stays.
      const auto area = entity ? geom::entity_area(*entity) : std::nullopt;
      if (!area) return StepOutcome::notice("无法计算面积（需封闭对象）");
      return finish(StepOutcome::notice("面积 = " + fixed(*area, 4)));
    }
    case Mode::Radius: {
      const auto id = geom::pick_edit_entity(doc, point);
      const EntityRecord* entity = id ? doc.get_entity(*id) : nullptr;
      // A circle reports both radius and diameter; an arc reports only its radius.
      if (const auto* circle = entity ? entity_if<Circle>(*entity) : nullptr)
        return finish(StepOutcome::notice(
            fmt::format("半径 = {}  直径 = {}", fixed(circle->radius, 4), fixed(2 * circle->radius, 4))));
      if (const auto* arc = entity ? entity_if<Arc>(*entity) : nullptr)
        return finish(StepOutcome::notice("半径 = " + fixed(arc->radius, 4)));
      // Any other entity, or a miss, keeps the radius prompt.
      return StepOutcome::notice("请选择圆或圆弧");
    }
  }
  return StepOutcome::ignored();
}

}  // namespace cad::inquiry
