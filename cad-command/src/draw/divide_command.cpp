/*
 * Places Point entities along one curve for DIVIDE and MEASURE, which share this class and differ
 * only by by_length_. The curve comes either from use_preselection, which takes the first id in
 * the text after the command name, or from a click resolved by pick_curve. handle_value then
 * measures the curve through geom::CurvePath, works out the spacing and the number of marks,
 * builds every mark, and adds them together through made, which ends the command.
 */
#include "draw/divide_command.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "cad/command/selection/selection.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/curve_length.h"
#include "draw/new_entity.h"

namespace cad::draw {
namespace {

// A MEASURE spacing or a curve length at or below this counts as zero.
constexpr double kZeroCurveLength = 1e-12;

bool is_dividable(const EntityRecord& entity) {
  return entity_is<Line>(entity) || entity_is<Circle>(entity) || entity_is<Arc>(entity) ||
         entity_is<Polyline>(entity) || entity_is<Spline>(entity);
}

// Among the curves whose bounding boxes, grown by the margin, hold the
// point: the one whose box centre is nearest (the earlier in draw order on a
// tie).
std::optional<EntityId> pick_curve(const Document& doc, Point2D p) {
  return pick_by_box(doc, p, DivideCommand::kPickMargin, is_dividable);
}

}  // namespace

std::optional<CommandPrompt> DivideCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (!chosen_) return CommandPrompt{fmt::format("选择要{}的对象:", command_name()), {}, true, false, false};
  return CommandPrompt{by_length_ ? "指定分段长度:" : "输入线段数目:", {}, false, false, true};
}

bool DivideCommand::use_preselection(std::string_view text) {
  // Once a curve is held, later text is not read as ids.
  if (chosen_) return false;
  if (text.starts_with("sel:")) text.remove_prefix(4);
  while (!text.empty()) {
    // Tokens are split on space, tab, comma or semicolon. Tokens that do not parse as ids are
    // skipped, and the first one that parses wins.
    const std::size_t end = text.find_first_of(" \t,;");
    if (const auto id = Uuid::parse(text.substr(0, end))) {
      chosen_ = *id;
      return true;
    }
    // No separator left means the whole rest was the last token, so the loop ends.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return false;
}

StepOutcome DivideCommand::take_point(Point2D point, Document& doc) {
  if (chosen_) return StepOutcome::ignored();
  // A click that hits no curve leaves chosen_ empty, so the next click picks again.
  chosen_ = pick_curve(doc, point);
  if (!chosen_) return StepOutcome::notice("请选择 Line/Arc/Circle/PL/Spline");
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome DivideCommand::handle_value(double value, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (!chosen_) return StepOutcome::failed("请先选择对象");
  // The held id may name an entity that is no longer in the document.
  const EntityRecord* entity = doc.get_entity(*chosen_);
  if (!entity) return StepOutcome::failed(fmt::format("实体不存在: {}", chosen_->to_string()));
  const auto path = geom::CurvePath::of(*entity);
  if (!path) return StepOutcome::failed("不支持的对象类型");
  const double length = path->length();

  // The marks' distances from the start: step, 2 step, ... count step.
  double step = 0, count = 0;
  if (by_length_) {
    if (value <= kZeroCurveLength) return StepOutcome::failed("MEASURE 间距必须为正");
    step = value;
    // Length 10 with spacing 3 gives floor(3.33) = 3 marks, at 3, 6 and 9.
    count = std::floor(length / value);
    if (count < 1) return StepOutcome::failed("间距大于曲线长度");
  } else {
    // A typed 4.6 means 5 segments.
    const double segments = std::round(value);
    if (segments < 2) return StepOutcome::failed("DIVIDE 段数至少为 2");
    if (length <= kZeroCurveLength) return StepOutcome::failed("曲线长度为零");
    step = length / segments;
    // A circle has no end: its last mark comes back to its start.
    count = entity_is<Circle>(*entity) ? segments : segments - 1;
  }
  // Written negated so that a NaN count is refused as well.
  if (!(count <= static_cast<double>(kMaxPoints))) return StepOutcome::failed("点数过多（最多 100000 个）");

  const auto n = static_cast<std::size_t>(count);
  std::vector<EntityRecord> marks;
  marks.reserve(n);
  for (std::size_t k = 1; k <= n; ++k) {
    const auto p = path->point_at(step * static_cast<double>(k));
    // Any mark that cannot be placed abandons the whole set before anything is added.
    if (!p) return StepOutcome::failed("未能放置点");
    marks.push_back(make::point(*p));
  }
  // The last mark added becomes the entity that made reports.
  return made(add_all_with_current_properties(doc, std::move(marks)).back());
}

}  // namespace cad::draw
