/*
 * Builds one multileader from the points the command gathers. Each pick joins points_ until a
 * right click in the vertex step moves on to the text step, where either a picked point or typed
 * text ends the command. Arrow size and text height are read from DIMASZ and DIMTXT at the moment
 * the leader is made. The landing is twice the arrow size, laid towards the text's side of the
 * last vertex.
 */
#include "dimension/leader_command.h"

#include <cmath>

#include "cad/command/dimension_shapes.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/geom/vec.h"

namespace cad::dimensions {
namespace {

constexpr double kDefaultSize = 2.5;
// How far right of the last vertex typed text goes.
constexpr double kTypedTextOffset = 2.0;

// A size variable, or 2.5 when it is missing or no number.
double size_variable(const Document& doc, std::string_view name) {
  const SysvarTable& vars = doc.sysvars();
  // Tries the variable as a real, then as an integer, then as text parsed to a number; for
  // example, DIMASZ held as the integer 3 gives 3.0. An infinite or NaN result also falls back to
  // the default.
  std::optional<double> value = vars.get_real(name);
  if (!value)
    if (const auto whole = vars.get_int(name)) value = static_cast<double>(*whole);
  if (!value)
    if (const auto text = vars.get_text(name)) value = parse_real(*text);
  return value && std::isfinite(*value) ? *value : kDefaultSize;
}

}  // namespace

std::optional<CommandPrompt> LeaderCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  switch (step_) {
    case Step::Arrow:
      return CommandPrompt{"指定引线箭头位置", {}, true, false, false};
    case Step::Vertices:
      return CommandPrompt{"指定引线下一点或 [右键结束引线]", {}, true, false, false};
    case Step::Text:
      return CommandPrompt{"键入文字内容或点击文字落点", {}, true, true, false};
  }
  return std::nullopt;
}

StepOutcome LeaderCommand::take_right_click(Document&) {
  if (step_ != Step::Vertices) return StepOutcome::ignored();
  step_ = Step::Text;
  return StepOutcome::proceed();
}

// Every pick before the text step is a leader vertex, the first being the arrow head. That first
// pick also moves the command from the arrow step to the vertex step and marks it running.
StepOutcome LeaderCommand::take_point(Point2D point, Document& doc) {
  if (step_ == Step::Text) return make_leader(point, {}, doc);
  points_.push_back(point);
  step_ = Step::Vertices;
  status_ = CommandStatus::Running;
  return StepOutcome::proceed();
}

StepOutcome LeaderCommand::handle_text(std::string_view text, Document& doc) {
  // The text step follows a right click in the vertex step, so points_ holds at least the arrow
  // point here. Typed text always sits right of the last vertex, so its landing points right.
  if (is_finished(status_) || step_ != Step::Text) return StepOutcome::ignored();
  const Point2D last = points_.back();
  return make_leader({last.x + kTypedTextOffset, last.y}, std::string(text), doc);
}

StepOutcome LeaderCommand::make_leader(Point2D text_point, std::string text, Document& doc) {
  const double arrow_size = size_variable(doc, "DIMASZ");
  const double text_height = size_variable(doc, "DIMTXT");
  const double landing = 2.0 * arrow_size;
  const Point2D last = points_.back();
  // Text at or right of the last vertex lands right. For example, last vertex (10,0), DIMASZ 2.5
  // and text at x=12 give landing 5 and a final vertex at (15,0).
  const double side = text_point.x >= last.x ? 1.0 : -1.0;

  MLeaderLine line;
  line.arrow_head_position = geom::to_3d(points_.front());
  for (const Point2D& p : points_) line.vertices.push_back(geom::to_3d(p));
  line.vertices.push_back({last.x + side * landing, last.y, 0.0});
  line.has_dogleg = true;
  line.dogleg_vector = {side, 0.0};

  MLeader leader;
  leader.props = EntityProperties::fresh();
  leader.style.arrow_size = arrow_size;
  leader.style.dogleg_length = landing;
  leader.style.text_height = text_height;
  leader.content = MLeaderMText{make::text(geom::to_3d(text_point), std::move(text), text_height)};
  leader.leaders.push_back(std::move(line));

  // created_ keeps the new entity's id, which last_point reports.
  created_ = add_annotation(doc, std::move(leader));
  status_ = CommandStatus::Completed;
  return StepOutcome::created(*created_);
}

}  // namespace cad::dimensions
