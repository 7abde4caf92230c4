/*
 * Fills the outline around a picked point with a solid hatch tied to its boundary. take_point
 * traces the loops in the working space, with islands_ choosing whether inner loops are traced.
 * boundary_entities then finds the entities those loops run along, and the hatch records them as
 * boundary refs. handle_text only toggles islands_. One successful pick ends the command with
 * status 3.
 */
#include "draw/hatch_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/geom/associative.h"
#include "cad/geom/boundary.h"
#include "draw/new_entity.h"

namespace cad::draw {
namespace {

std::string_view on_off(bool on) { return on ? "开" : "关"; }

// The entities of the space, outside block definitions, that the traced
// loops run along: the hatch follows them when they change.
std::vector<EntityId> boundary_entities(const Document& doc, const std::vector<std::vector<Point3D>>& loops,
                                        const Space& space) {
  // The box starts inverted, so the first point sets both corners.
  Box2 box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const auto& loop : loops)
    for (const Point3D& p : loop) box = {std::min(box.min_x, p.x), std::min(box.min_y, p.y), std::max(box.max_x, p.x),
                                         std::max(box.max_y, p.y)};
  std::vector<EntityId> candidates;
  // The spatial index gives candidates by box; these are then kept only when in the same space and
  // not inside a block definition.
  for (const EntityId& id : doc.store().query_intersecting(box)) {
    const EntityRecord* e = doc.get_entity(id);
    if (e && props(*e).space == space && !doc.is_block_member(id)) candidates.push_back(id);
  }
  // In drawing order, so the refs do not depend on the index's order.
  std::sort(candidates.begin(), candidates.end(), [&](const EntityId& a, const EntityId& b) {
    // seq is the drawing order, which the comparison uses.
    return doc.store().view(a)->seq < doc.store().view(b)->seq;
  });
  return geom::hatch_boundary_entities(doc, loops, candidates);
}

}  // namespace

std::optional<CommandPrompt> HatchCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{fmt::format("拾取内部点以确定边界或 [岛(I)]（岛={}）:", on_off(islands_)), {"岛(I)"}, true, true,
                       false};
}

StepOutcome HatchCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string keyword = keyword_of(text);
  // Anything else, a typed point among it, is left to the session.
  if (keyword != "I" && keyword != "ISLAND" && keyword != "岛") return StepOutcome::ignored();
  islands_ = !islands_;
  return StepOutcome::notice(fmt::format("岛检测 = {}", on_off(islands_)));
}

StepOutcome HatchCommand::take_point(Point2D point, Document& doc) {
  const Space space = working_space(doc.layouts().space());
  std::vector<std::vector<Point3D>> loops = geom::trace_boundary(doc, point, islands_, space);
  // Nothing is added when no loop is found, and the command stays open.
  if (loops.empty()) return StepOutcome::failed("未找到闭合边界，请先绘制闭合线段环");
  // The refs must be read from the loops before the loops are moved into the hatch.
  std::vector<EntityId> refs = boundary_entities(doc, loops, space);
  Hatch hatch = make::hatch("SOLID", std::move(loops));
  hatch.pattern_scale = 1.0;
  hatch.pattern_angle = 0.0;
  // Associative, together with the refs, makes the hatch follow its boundary entities when they
  // change.
  hatch.associative = true;
  hatch.boundary_refs = std::move(refs);
  created_ = add_with_current_properties(doc, std::move(hatch));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::draw
