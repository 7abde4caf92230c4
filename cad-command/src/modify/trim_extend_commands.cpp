/*
 * Runs the two-phase TRIM and EXTEND commands. EdgesThenTargetsCommand collects cutting edges or
 * boundaries by pick until a right click, then routes each further pick to the subclass's
 * take_target. If no edges were chosen at that right click, every entity becomes an edge. EXTEND
 * adds a Fence keyword with a two-point fence that gathers boundaries, and precomputed boundary
 * pieces against which it lengthens the picked end of a target.
 */
#include "modify/trim_extend_commands.h"

#include <cmath>

#include "cad/core/number_text.h"
#include "cad/geom/angles.h"
#include "cad/geom/distance.h"
#include "cad/geom/pick.h"
#include "cad/geom/vec.h"
#include "missed_pick.h"

namespace cad::modify {
namespace {

// Trimmed and upper-cased, so " e " and "Edge" match as "E" and "EDGE".
std::string keyword(std::string_view text) { return to_upper_ascii(trim(text)); }

// Twice the signed area of triangle a-b-p: positive when p lies left of a→b, negative to the
// right, zero on the line; with a=(0,0), b=(10,0), p=(5,3) it is 10·3 − 0·5 = 30.
double side(Point2D a, Point2D b, Point2D p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Whether the fence a-b crosses the entity: a line with its ends strictly on
// either side of the fence and the fence's ends strictly on either side of
// it; a circle or an arc (as its whole circle) within its radius of it.
bool fence_crosses(const EntityRecord& e, Point2D a, Point2D b) {
  if (const auto* line = entity_if<Line>(e)) {
    const Point2D s = geom::to_2d(line->start), t = geom::to_2d(line->end);
    // Both products must be strictly negative, so a fence that only touches the line or passes
    // through one of its ends does not count.
    return side(a, b, s) * side(a, b, t) < 0 && side(s, t, a) * side(s, t, b) < 0;
  }
  const auto within = [&](const Point3D& c, double r) { return geom::point_segment_distance(geom::to_2d(c), a, b) <= r; };
  if (const auto* circle = entity_if<Circle>(e)) return within(circle->center, circle->radius);
  if (const auto* arc = entity_if<Arc>(e)) return within(arc->center, arc->radius);
  return false;
}

}  // namespace

// --- the shared edge phase -----------------------------------------------------

void EdgesThenTargetsCommand::add_edge(const EntityId& id) {
  // The set rejects an id already chosen, so picking an edge twice or fencing it again keeps one
  // entry in edges_.
  if (edge_set_.insert(id).second) edges_.push_back(id);
}

std::vector<EntityId> EdgesThenTargetsCommand::current_edges(const Document& doc) const {
  // With every entity an edge, the list is rebuilt from the drawing on each call, so it also holds
  // entities created since.
  if (!every_entity_) return edges_;
  std::vector<EntityId> all;
  for (const EntityRecord* e : doc.ordered_entities()) all.push_back(id_of(*e));
  return all;
}

StepOutcome EdgesThenTargetsCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Move:
      return StepOutcome::ignored();
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::RightClick:
      // Any right click while the command runs first marks it Running; in the target phase it then
      // ends the command.
      status_ = CommandStatus::Running;
      if (!choosing_edges_) {
        status_ = CommandStatus::Completed;
        return StepOutcome::proceed();
      }
      choosing_edges_ = false;
      // A right click with no edges picked switches to every-entity mode before the subclass is
      // told the edges are done.
      every_entity_ = edges_.empty();
      edges_chosen(doc);
      return StepOutcome::proceed();
    case CommandInput::Kind::Point:
      break;
  }
  status_ = CommandStatus::Running;
  if (choosing_edges_) {
    // A subclass that consumes the point (EXTEND's fence) takes precedence over an entity pick.
    if (auto fenced = take_edge_point(input.point, doc)) return *fenced;
    // Nothing is excluded in the edge phase; later target picks skip the edges, so an entity is
    // both edge and target only in every-entity mode.
    const auto hit = geom::pick_trim_entity(doc, input.point, {}, pick_mode());
    if (!hit) return missed_pick(command_name());
    add_edge(*hit);
    return StepOutcome::proceed();
  }
  // With every entity an edge, every entity is a target too.
  const std::unordered_set<EntityId> skip = every_entity_ ? std::unordered_set<EntityId>{} : edge_set_;
  const auto hit = geom::pick_trim_entity(doc, input.point, skip, pick_mode());
  if (!hit) return missed_pick(command_name());
  return take_target(*hit, input.point, doc);
}

StepOutcome EdgesThenTargetsCommand::handle_text(std::string_view text, Document& /*doc*/) {
  // The Edge keyword is read only while edges are being chosen; it toggles rather than sets, so
  // typing E twice restores the mode.
  if (is_finished(status_) || !choosing_edges_) return StepOutcome::ignored();
  const std::string word = keyword(text);
  if (word != "E" && word != "EDGE") return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  edge_mode_ = !edge_mode_;
  return StepOutcome::proceed();
}

// --- TRIM --------------------------------------------------------------------------

std::optional<CommandPrompt> TrimCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (!choosing_edges())
    return CommandPrompt{"选择要修剪的对象 (点击被剪对象, 右键结束): ", {}, true, false, false};
  return CommandPrompt{"选择剪切边界 (点击选择, 右键结束) [Edge(E)/Fence(F)]: Edge=" + edge_label(),
                       {"Edge", "Fence"}, true, true, false};
}

StepOutcome TrimCommand::take_target(const EntityId& target, Point2D pick, Document& doc) {
  // With every entity an edge, only those whose boxes meet the target's can
  // cross it: the spatial index finds them without a walk of the drawing.
  std::vector<EntityId> near;
  // If the target has no box, near stays empty and the trim runs with no cutting edges.
  if (every_entity()) {
    if (const auto box = doc.store().box_of(target))
      near = doc.store().query_intersecting(Box2{box->min.x, box->min.y, box->max.x, box->max.y});
  }
  const std::vector<EntityId>& cutting = every_entity() ? near : edges();
  created_ += geom::trim_entities(doc, cutting, {target}, pick, edge_mode()).size();
  return StepOutcome::proceed();
}

// --- EXTEND ------------------------------------------------------------------------

std::optional<CommandPrompt> ExtendCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (fence_ == Fence::FirstPoint) return CommandPrompt{"指定 Fence 第一点: ", {}, true, false, false};
  if (fence_ == Fence::SecondPoint) return CommandPrompt{"指定 Fence 第二点: ", {}, true, false, false};
  if (!choosing_edges())
    return CommandPrompt{"选择要延伸的对象 (点击靠近要延伸的一端): ", {}, true, false, false};
  return CommandPrompt{"选择边界对象 (点击选择, 右键结束) [Edge(E)/Fence(F)]: Edge=" + edge_label(),
                       {"Edge", "Fence"}, true, true, false};
}

StepOutcome ExtendCommand::handle_text(std::string_view text, Document& doc) {
  // Keywords are ignored while a fence is half drawn, so both fence points must be clicked.
  if (is_finished(command_status()) || !choosing_edges() || fence_ != Fence::None) return StepOutcome::ignored();
  const std::string word = keyword(text);
  if (word == "F" || word == "FENCE") {
    fence_ = Fence::FirstPoint;
    return StepOutcome::proceed();
  }
  return EdgesThenTargetsCommand::handle_text(text, doc);
}

std::optional<StepOutcome> ExtendCommand::take_edge_point(Point2D point, Document& doc) {
  if (fence_ == Fence::None) return std::nullopt;
  if (fence_ == Fence::FirstPoint) {
    fence_start_ = point;
    fence_ = Fence::SecondPoint;
    return StepOutcome::proceed();
  }
  // The second fence point scans the whole drawing once, adds every entity the fence crosses as an
  // edge, and returns to plain picking.
  for (const EntityRecord* e : doc.ordered_entities())
    if (fence_crosses(*e, fence_start_, point)) add_edge(id_of(*e));
  fence_ = Fence::None;
  return StepOutcome::proceed();
}

void ExtendCommand::edges_chosen(Document& doc) {
  fence_ = Fence::None;
  // With every entity a boundary no pieces are built; take_target passes the drawing's current
  // entities instead.
  if (!every_entity()) pieces_ = geom::boundary_pieces(doc, edges());
}

StepOutcome ExtendCommand::take_target(const EntityId& target, Point2D pick, Document& doc) {
  const EntityRecord* e = doc.get_entity(target);
  if (!e) return StepOutcome::ignored();
  // The end nearer the click; the start on a tie.
  std::optional<std::pair<Point2D, Point2D>> ends;
  if (const auto* line = entity_if<Line>(*e)) {
    ends = {geom::to_2d(line->start), geom::to_2d(line->end)};
  } else if (const auto* arc = entity_if<Arc>(*e)) {
    const auto at = [&](double a) {
      return Point2D{arc->center.x + arc->radius * std::cos(a), arc->center.y + arc->radius * std::sin(a)};
    };
    ends = {at(arc->start_angle), at(arc->end_angle)};
  } else if (const auto* spline = entity_if<Spline>(*e); spline && !spline->control_points.empty()) {
    ends = {geom::to_2d(spline->control_points.front()), geom::to_2d(spline->control_points.back())};
  }
  // Kinds other than lines, arcs and splines with control points keep the start.
  bool at_start = true;
  if (ends) {
    const double to_start = std::hypot(pick.x - ends->first.x, pick.y - ends->first.y);
    const double to_end = std::hypot(pick.x - ends->second.x, pick.y - ends->second.y);
    // A click at (1,0) on a line from (0,0) to (10,0) gives 1 against 9, so the start end is
    // extended.
    at_start = to_start <= to_end;
  }
  // With every entity a boundary the picked one is extended to all the others.
  const auto error = every_entity()
                         ? geom::extend_entity(doc, target, current_edges(doc), at_start, edge_mode())
                         : geom::extend_entity(doc, target, pieces_, at_start, edge_mode());
  // A failed extension leaves the count unchanged and the command waiting for another pick.
  if (error) return StepOutcome::ignored();
  ++extended_;
  return StepOutcome::proceed();
}

}  // namespace cad::modify
