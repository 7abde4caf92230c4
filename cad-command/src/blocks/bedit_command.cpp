/*
 * Drives the block editor. handle_input sends clicks to choose until a block is chosen, then to
 * take_point, which acts by the current Mode. A right click saves and the cancel input rolls back.
 * handle_text switches Mode through start_mode, and handle_value gives a pending circle its radius
 * as a number. Each change goes straight into the document and the definition's member list,
 * inside the transaction that choose opens and that save or cancel closes.
 */
#include "blocks/bedit_command.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "blocks/reference_pick.h"
#include "cad/command/selection/selection.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/geom/transform.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::blocks {
namespace {

// Returns the named definition's member list, or null when no definition has that name; callers
// look it up again before each change.
const std::vector<EntityId>* members_of(const Document& doc, const std::string& name) {
  const BlockDefinition* block = doc.blocks().definitions.find(name);
  return block ? &block->members : nullptr;
}

}  // namespace

std::optional<CommandPrompt> BeditCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (block_.empty()) return CommandPrompt{"Select a block reference to edit:", {}, true, false, false};
  // The prompt follows the state: a pending line start or circle centre first, then an open
  // polyline, then the general menu.
  if (first_ && mode_ == Mode::Line) return CommandPrompt{"Specify end point of line:", {}, true, false, false};
  if (first_ && mode_ == Mode::Circle) return CommandPrompt{"Specify radius of circle:", {}, true, false, true};
  if (!vertices_.empty())
    return CommandPrompt{"Specify next vertex or Right-click to close polyline:", {}, true, false, false};
  return CommandPrompt{
      fmt::format("Block editor [{}]: LINE/CIRCLE/PLINE/D/M or click (Right-click=Save, Escape=Cancel):", block_),
      {"LINE", "CIRCLE", "PLINE", "D", "M"},
      true,
      true,
      false};
}

std::optional<PreviewRecord> BeditCommand::preview_geometry() const {
  if (!cursor_) return std::nullopt;
  // The rubber band runs from the stored first point to the last Move position; for a circle it
  // spans centre to cursor, which is the radius.
  if (first_ && mode_ == Mode::Line) return PreviewRecord{{*first_, *cursor_}, false, PreviewType::Line};
  if (first_ && mode_ == Mode::Circle) return PreviewRecord{{*first_, *cursor_}, false, PreviewType::Circle};
  if (!vertices_.empty()) {
    std::vector<Point2D> points = vertices_;
    points.push_back(*cursor_);
    return PreviewRecord{std::move(points), false, PreviewType::Polyline};
  }
  return std::nullopt;
}

StepOutcome BeditCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      return cancel(doc);
    case CommandInput::Kind::Point:
      if (block_.empty()) return choose(input.point, doc);
      return take_point(input.point, doc);
    case CommandInput::Kind::RightClick:
      if (block_.empty()) return StepOutcome::failed("No block selected");
      return save(doc);
    case CommandInput::Kind::Move:
      cursor_ = input.point;
      return StepOutcome::proceed();
  }
  return StepOutcome::ignored();
}

StepOutcome BeditCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  if (block_.empty()) return StepOutcome::failed("No block selected");
  const std::string word = to_upper_ascii(trim(text));
  // Words are matched after trimming and upper-casing, so " pline " selects Polyline; unknown
  // words are ignored, not failed.
  if (word == "LINE") start_mode(Mode::Line);
  else if (word == "PLINE") start_mode(Mode::Polyline);
  else if (word == "M") start_mode(Mode::Move);
  else if (word == "CIRCLE") {
    start_mode(Mode::Circle);
    return StepOutcome::notice("CIRCLE: click to specify center.");
  } else if (word == "D") {
    const auto* members = members_of(doc, block_);
    // D is refused while the definition has no members, so Delete mode never starts on an empty
    // block.
    if (!members || members->empty()) return StepOutcome::notice("Block definition is empty, nothing to delete.");
    start_mode(Mode::Delete);
  } else {
    return StepOutcome::ignored();
  }
  return StepOutcome::proceed();
}

StepOutcome BeditCommand::handle_value(double value, Document& doc) {
  if (is_finished(status_) || block_.empty()) return StepOutcome::ignored();
  // A number counts as a radius only once a circle centre is set. Non-finite, zero or negative
  // values are ignored and the centre is kept.
  if (!(mode_ == Mode::Circle && first_)) return StepOutcome::ignored();
  if (!std::isfinite(value) || value <= 0) return StepOutcome::ignored();
  const Point2D centre = *first_;
  first_.reset();
  return add_member(make::circle(draw::at_height(centre), value), doc);
}

// Switching mode discards unfinished input: an open polyline's vertices are cleared without being
// added, unlike in save.
void BeditCommand::start_mode(Mode mode) {
  mode_ = mode;
  first_.reset();
  moving_.reset();
  vertices_.clear();
}

StepOutcome BeditCommand::choose(Point2D point, Document& doc) {
  const ReferencePick pick = pick_reference(doc, point);
  if (pick.kind == ReferencePick::Kind::Nothing) return StepOutcome::failed("No block reference found at that point.");
  if (pick.kind == ReferencePick::Kind::NotAReference) return StepOutcome::failed("Selected entity is not a block reference");
  const std::string& name = entity_as<BlockEntity>(*doc.get_entity(pick.id)).name;
  const auto* members = members_of(doc, name);
  if (!members) return StepOutcome::failed("Block definition not found");
  block_ = name;
  // Each edit is committed as a step of its own; cancelling takes them all
  // back through this transaction.
  doc.begin_transaction();
  status_ = CommandStatus::Running;
  return StepOutcome::proceed();
}

StepOutcome BeditCommand::take_point(Point2D point, Document& doc) {
  if (!geom::is_finite(point)) return StepOutcome::failed(draw::kOutOfRange);
  switch (mode_) {
    case Mode::Line: {
      if (!first_) {
        first_ = point;
        return StepOutcome::proceed();
      }
      // Clicking the start point again is ignored and first_ is kept, so no zero-length line is
      // made.
      if (draw::same_point(*first_, point)) return StepOutcome::ignored();
      const Point2D start = *std::exchange(first_, std::nullopt);
      return add_member(make::line(draw::at_height(start), draw::at_height(point)), doc);
    }
    case Mode::Circle: {
      if (!first_) {
        first_ = point;
        return StepOutcome::proceed();
      }
      const double radius = geom::distance(*first_, point);
      // A radius below kZeroLength is ignored and the centre kept; for example, centre (0,0) and a
      // click at (3,4) give radius 5.
      if (radius < draw::kZeroLength) return StepOutcome::ignored();
      const Point2D centre = *std::exchange(first_, std::nullopt);
      return add_member(make::circle(draw::at_height(centre), radius), doc);
    }
    case Mode::Polyline:
      // Repeated clicks on the last vertex are dropped. The vertices become a polyline only when
      // save runs with two or more.
      if (!vertices_.empty() && draw::same_point(vertices_.back(), point)) return StepOutcome::ignored();
      vertices_.push_back(point);
      return StepOutcome::proceed();
    case Mode::Delete: return delete_at(point, doc);
    case Mode::Move: return move_at(point, doc);
  }
  return StepOutcome::ignored();
}

StepOutcome BeditCommand::add_member(EntityRecord entity, Document& doc) {
  // The definition is checked before anything is added, so no entity is added without also
  // becoming a member.
  if (!members_of(doc, block_)) return StepOutcome::failed("Block definition not found");
  const EntityId id = draw::add_with_current_properties(doc, std::move(entity));
  doc.change_block_definitions().find(block_)->members.push_back(id);
  doc.set_block_member(id, true);
  return StepOutcome::proceed();
}

StepOutcome BeditCommand::delete_at(Point2D point, Document& doc) {
  const auto* members = members_of(doc, block_);
  if (!members) return StepOutcome::failed("Block definition not found");
  if (members->empty()) return StepOutcome::notice("Block definition is empty, nothing to delete.");
  // Only the definition's members are candidates, picked within the same margin as references; a
  // miss is ignored and Delete mode stays on.
  const auto id = pick_among(doc, *members, point, kReferencePickMargin);
  if (!id) return StepOutcome::ignored();
  std::erase(doc.change_block_definitions().find(block_)->members, *id);
  doc.set_block_member(*id, false);
  doc.remove_entity(*id);
  return StepOutcome::notice(fmt::format("Deleted entity from block definition '{}'.", block_));
}

StepOutcome BeditCommand::move_at(Point2D point, Document& doc) {
  const auto* members = members_of(doc, block_);
  if (!members) return StepOutcome::failed("Block definition not found");
  // Move takes two clicks: the first picks a member and records the pick point in first_, the
  // second gives the target.
  if (!moving_) {
    const auto id = pick_among(doc, *members, point, kReferencePickMargin);
    if (!id) return StepOutcome::failed("Move: no entity near click; try again.");
    moving_ = id;
    first_ = point;
    return StepOutcome::notice("Move: now click target point.");
  }
  const EntityId id = *std::exchange(moving_, std::nullopt);
  const Point2D from = *std::exchange(first_, std::nullopt);
  const EntityRecord* entity = doc.get_entity(id);
  // Between the clicks the entity may have been removed or left the definition. Both cases fail,
  // and since moving_ and first_ are already cleared, the next click starts over.
  if (!entity || std::find(members->begin(), members->end(), id) == members->end())
    return StepOutcome::failed("Move: entity gone.");
  EntityRecord moved = *entity;
  // The offset is target minus pick point: picked at (1,1) and clicked at (4,5), the entity shifts
  // by (3,4). A failed translation replaces nothing.
  if (!geom::translate_entity(moved, point.x - from.x, point.y - from.y)) return StepOutcome::failed(draw::kOutOfRange);
  doc.replace_entity(id, std::move(moved));
  doc.reindex_entity(id);
  return StepOutcome::notice(fmt::format("Moved entity in block definition '{}'.", block_));
}

StepOutcome BeditCommand::save(Document& doc) {
  // An open polyline with two or more vertices is added before committing, while a single vertex
  // is dropped. If adding fails, the transaction stays open and the command keeps running.
  if (vertices_.size() >= 2) {
    const StepOutcome added = add_member(make::polyline(draw::at_height(vertices_), false), doc);
    if (added.kind == StepOutcome::Kind::Failed) return added;
  }
  vertices_.clear();
  doc.commit_transaction();
  status_ = CommandStatus::Completed;
  return StepOutcome::notice(fmt::format(
      "BEDIT: saved changes to block definition '{}'. All existing INSERT references updated.", block_));
}

StepOutcome BeditCommand::cancel(Document& doc) {
  // Before a block is chosen no transaction is open, so cancelling only ends the command.
  if (block_.empty()) {
    reset_command();
    return StepOutcome::cancelled();
  }
  // Rolling back undoes every member added, deleted or moved since choose opened the transaction.
  doc.rollback_transaction();
  status_ = CommandStatus::Cancelled;
  return StepOutcome::notice(fmt::format("BEDIT: cancelled — block definition '{}' restored to original state.", block_));
}

}  // namespace cad::blocks
