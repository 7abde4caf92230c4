/*
 * Runs QDIM in two phases. While choosing_ is set, each pick adds a distinct Line id. A right
 * click with at least one Line chosen clears choosing_, and the next point makes the whole chain
 * at once. The Lines are reread from the document at that moment.
 */
#include "dimension/quick_dimension.h"

#include <algorithm>

#include "cad/command/dimension_shapes.h"
#include "cad/geom/pick.h"
#include "cad/geom/vec.h"

namespace cad::dimensions {
namespace {

// The offset when the first Line chosen is gone by the time of the offset pick.
constexpr double kFallbackOffset = 5.0;

}  // namespace

std::optional<CommandPrompt> QuickDimensionCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (choosing_)
    return CommandPrompt{
        "选择对象进行快速标注 (已选 " + std::to_string(lines_.size()) + ")，右键结束: ", {}, true, false, false};
  return CommandPrompt{"指定偏移位置: ", {}, true, false, false};
}

StepOutcome QuickDimensionCommand::take_right_click(Document&) {
  if (!choosing_) return StepOutcome::ignored();
  // A right click with nothing chosen keeps the choosing step, so make_chain can rely on lines_
  // holding at least one id.
  if (lines_.empty()) return StepOutcome::failed("请先选择对象");
  choosing_ = false;
  return StepOutcome::proceed();
}

StepOutcome QuickDimensionCommand::take_point(Point2D point, Document& doc) {
  return choosing_ ? pick_line(point, doc) : make_chain(point, doc);
}

StepOutcome QuickDimensionCommand::pick_line(Point2D point, const Document& doc) {
  const std::optional<EntityId> hit = geom::pick_edit_entity(doc, point);
  const EntityRecord* entity = hit ? doc.get_entity(*hit) : nullptr;
  if (!entity || !entity_is<Line>(*entity)) return StepOutcome::failed("未命中线段");
  // Picking a Line already chosen adds nothing.
  if (std::find(lines_.begin(), lines_.end(), *hit) == lines_.end()) lines_.push_back(*hit);
  status_ = CommandStatus::Running;
  return StepOutcome::proceed();
}

StepOutcome QuickDimensionCommand::make_chain(Point2D offset_pick, Document& doc) {
  // Read before anything is added: the Lines as they stand at the pick.
  std::vector<Line> lines;
  for (const EntityId& id : lines_)
    if (const EntityRecord* entity = doc.get_entity(id))
      if (const Line* line = entity_if<Line>(*entity)) lines.push_back(*line);

  const EntityRecord* first = doc.get_entity(lines_.front());
  const Line* first_line = first ? entity_if<Line>(*first) : nullptr;
  // The offset is the pick's height above the first Line's midpoint: first Line (0,0)-(10,0) and
  // pick (5,8) give 8.
  const double offset = first_line ? offset_pick.y - (first_line->start.y + first_line->end.y) / 2.0 : kFallbackOffset;

  std::optional<Point2D> previous_end;
  for (const Line& line : lines) {
    // Each dimension starts at the previous one's end, not at its own Line's start. With Lines
    // (0,0)-(10,0) and (10,0)-(20,0) and offset 8, the texts go at (5,8) then (15,8).
    const Point2D start = previous_end.value_or(geom::to_2d(line.start));
    const Point2D end = geom::to_2d(line.end);
    const Point2D text{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0 + offset};
    DimensionEntity dim = linear(start, end, text);
    dim.definition_point = {offset_pick.x, offset_pick.y, 0.0};
    created_ = add_annotation(doc, std::move(dim));
    previous_end = end;
  }
  // created_ holds the last dimension added; it stays empty only when none of the chosen Lines is
  // still a Line in the document.
  if (!created_) return StepOutcome::failed("未能创建标注");
  status_ = CommandStatus::Completed;
  return StepOutcome::created(*created_);
}

}  // namespace cad::dimensions
