/*
 * Shares the pick step of BOUNDARY and REGION. take_point finds the closed polyline around the
 * click in the working space and hands it to the subclass's make_from, which returns either the
 * new entity's id or a refusal to pass back. An id ends the command with status 3.
 */
#include "draw/enclosing_polyline_command.h"

#include "cad/core/entity_factory.h"
#include "cad/geom/boundary.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> EnclosingPolylineCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{std::string(prompt_text()), {}, true, false, false};
}

StepOutcome EnclosingPolylineCommand::take_point(Point2D point, Document& doc) {
  const Polyline* found = geom::enclosing_polyline(doc, point, working_space(doc.layouts().space()));
  // A miss leaves the status unchanged, so another point can be picked.
  if (!found) return StepOutcome::failed(std::string(not_found_text()));
  auto made = make_from(*found, doc);
  if (auto* refused = std::get_if<StepOutcome>(&made)) return std::move(*refused);
  created_ = std::get<EntityId>(made);
  status_ = 3;
  return StepOutcome::created(*created_);
}

std::variant<EntityId, StepOutcome> BoundaryCommand::make_from(const Polyline& found, Document& doc) const {
  // The outline keeps its arcs: only the search reads the vertex polygon.
  Polyline outline = make::polyline(found.vertices, true);
  // make::polyline takes only vertices, so the arcs are copied in afterwards.
  outline.bulges = found.bulges;
  doc.begin_transaction();
  try {
    const EntityId id = add_with_current_properties(doc, std::move(outline));
    // A commit that returns false falls through to the failure below.
    if (doc.commit_transaction()) return id;
  } catch (const std::exception&) {
    // The transaction is rolled back, and the exception is turned into the failure result.
    doc.rollback_transaction();
  }
  return StepOutcome::failed("事务失败");
}

std::variant<EntityId, StepOutcome> RegionCommand::make_from(const Polyline& found, Document& doc) const {
  return add_with_current_properties(doc, make::region(found.vertices));
}

}  // namespace cad::draw
