/*
 * Carries out the transform commands after their selection phase. BasePointCommand takes the first
 * clicked point as the base and hands the next input to finish_at. NumberAfterBaseCommand turns
 * that input into one number, either measured from a clicked point or converted from a typed
 * value, before apply edits the document. Each command ends in a single whole-entity edit and
 * reports how many objects it changed; ALIGN collects four points of its own instead of a base.
 */
#include "modify/transform_commands.h"

#include <cmath>

#include "cad/geom/edit.h"
#include "cad/geom/move.h"
#include "cad/geom/angles.h"

namespace cad::modify {
namespace {

using geom::kRadiansPerDegree;

// The prompt for steps that take either a clicked point or a typed number, with no keywords.
CommandPrompt point_or_number(std::string message) { return {std::move(message), {}, true, false, true}; }

}  // namespace

// --- base point ------------------------------------------------------------------

std::optional<PreviewRecord> BasePointCommand::preview_geometry() const {
  // No rubber band before the base point, without a cursor position, or once the command has
  // ended.
  if (!base_ || !cursor() || is_finished(command_status())) return std::nullopt;
  return PreviewRecord{{*base_, *cursor()}, false, PreviewType::Line};
}

CommandPrompt BasePointCommand::point_prompt() const {
  return base_ ? second_prompt() : CommandPrompt::point_only(base_prompt());
}

// The first point becomes the base and keeps the command waiting; the next one is passed with it
// to finish_at.
StepOutcome BasePointCommand::take_point(Point2D point, Document& doc) {
  if (!base_) {
    base_ = point;
    return StepOutcome::proceed();
  }
  return finish_at(*base_, point, doc);
}

StepOutcome BasePointCommand::completed_with(std::size_t count) {
  complete();
  return StepOutcome::notice(command_name() + " 完成: " + std::to_string(count) + " 个对象");
}

// --- MOVE and COPY --------------------------------------------------------------------

std::string MoveCommand::selected_prompt(std::size_t count) const {
  return command_name() + ": 已选 " + std::to_string(count) + " 个（继续点击添加，右键/Enter 指定基点）: ";
}

CommandPrompt MoveCommand::second_prompt() const { return CommandPrompt::point_only(command_name() + ": 指定第二点: "); }

StepOutcome MoveCommand::finish_at(Point2D base, Point2D point, Document& doc) {
  // COPY counts the new entities it created, MOVE the ones it moved.
  const std::size_t count = copy_ ? geom::copy_entities(doc, selected(), base, point).ids.size()
                                  : geom::move_entities(doc, selected(), base, point).moved.size();
  return completed_with(count);
}

// --- ROTATE and SCALE -------------------------------------------------------------

StepOutcome NumberAfterBaseCommand::take_value(double value, Document& doc) {
  // A number typed before the base point is chosen is ignored, so the base prompt stays in place.
  if (!base()) return StepOutcome::ignored();
  return apply(typed(value), doc);
}

CommandPrompt RotateCommand::second_prompt() const { return point_or_number("ROTATE: 指定旋转角度或键入角度值: "); }

double RotateCommand::measure(Point2D base, Point2D point) const {
  // An absolute direction in radians: base (0,0) and point (0,5) give π/2, whatever the entities'
  // current orientation.
  return std::atan2(point.y - base.y, point.x - base.x);
}

double RotateCommand::typed(double degrees) const { return degrees * kRadiansPerDegree; }

StepOutcome RotateCommand::apply(double radians, Document& doc) {
  return completed_with(geom::rotate_entities(doc, selected(), *base(), radians).ids.size());
}

CommandPrompt ScaleCommand::second_prompt() const { return point_or_number("SCALE: 指定缩放比例或键入比例因子: "); }

double ScaleCommand::measure(Point2D base, Point2D point) const {
  const double distance = std::hypot(point.x - base.x, point.y - base.y);
  // Clicking on the base point itself gives a factor of 1, which leaves the size unchanged rather
  // than collapsing everything to zero.
  return distance < 1e-12 ? 1.0 : distance;
}

StepOutcome ScaleCommand::apply(double factor, Document& doc) {
  // A factor that is not a number is as unusable as zero: the command waits.
  if (!(std::fabs(factor) >= 1e-12) || !std::isfinite(factor)) return StepOutcome::notice("SCALE: 比例因子无效");
  return completed_with(geom::scale_entities(doc, selected(), *base(), factor).ids.size());
}

// --- MIRROR -------------------------------------------------------------------------------

CommandPrompt MirrorCommand::second_prompt() const { return CommandPrompt::point_only("MIRROR: 指定镜像轴第二点: "); }

StepOutcome MirrorCommand::finish_at(Point2D first, Point2D second, Document& doc) {
  return completed_with(geom::mirror_entities(doc, selected(), first, second, true).ids.size());
}

// --- ALIGN --------------------------------------------------------------------------------

CommandPrompt AlignCommand::point_prompt() const {
  static constexpr const char* kPrompts[] = {"ALIGN: 指定第一个源点: ", "ALIGN: 指定第二个源点: ",
                                             "ALIGN: 指定第一个目标点: ", "ALIGN: 指定第二个目标点: "};
  // The index stops at 3, so once three points are stored the prompt stays on the second
  // destination point.
  return CommandPrompt::point_only(kPrompts[std::min<std::size_t>(points_.size(), 3)]);
}

StepOutcome AlignCommand::take_point(Point2D point, Document& doc) {
  // The first three points are only stored; the fourth is never stored but goes straight to the
  // alignment.
  if (points_.size() < 3) {
    points_.push_back(point);
    return StepOutcome::proceed();
  }
  const geom::EditOutcome aligned = geom::align_entities(doc, selected(), points_[0], points_[1], points_[2], point);
  // A failure keeps the command at the fourth point.
  if (!aligned.status) return StepOutcome::failed(aligned.status.message);
  complete();
  return StepOutcome::proceed();
}

}  // namespace cad::modify
