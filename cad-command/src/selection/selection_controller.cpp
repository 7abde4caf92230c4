/*
 * Turns pointer picks, window picks and id lists into the controller's selection, and keeps the
 * grips of one held entity in step with the document. pick and select_window read PICKADD, and
 * pick also reads PICKFIRST, to choose between replacing and extending the selection. Grip editing
 * needs a held entity: grip_select chooses the active grip and the mode calls choose how a drag
 * edits. Each drag edits a copy of the entity and commits it as one recorded step through
 * commit_edit, which then rebuilds the grips.
 */
#include "cad/command/selection/selection_controller.h"

#include "cad/core/recorded_step.h"
#include "cad/geom/associative.h"

namespace cad {

PickOutcome SelectionController::pick(Drawing& drawing, Point2D point, double view_scale, bool shift) {
  const SysvarTable& vars = drawing.doc().sysvars();
  PickOutcome out;
  // PICKADD defaults to 1 when unset; it is reported even when PICKFIRST stops the pick.
  out.pickadd = vars.get_int("PICKADD").value_or(1);
  // Only an explicit 0 turns point picking off; an unset PICKFIRST is an empty optional, which
  // does not equal 0, so picking goes on.
  if (vars.get_int("PICKFIRST") == 0) {
    out.pickfirst = false;
    return out;
  }
  out.picked = pick_entity(drawing.doc(), point, pick_tolerance(vars, view_scale));
  if (const auto& picked = out.picked) {
    // PICKADD 0 without shift replaces the selection with the picked entity; shift toggles it in
    // either mode; otherwise it is appended.
    if (out.pickadd == 0 && !shift) {
      selection_.clear();
      selection_.add(*picked);
    } else if (shift) {
      selection_.toggle(*picked);
    } else {
      selection_.add(*picked);
    }
    // The picked entity becomes the held one even when shift has just toggled it out of the
    // selection.
    grips_.hold(*picked, grips_of(*drawing.doc().get_entity(*picked)));
  } else if (!shift) {
    // A miss without shift resets; a miss with shift keeps the selection and grips.
    reset();
  }
  return out;
}

const std::vector<EntityId>& SelectionController::select_window(Drawing& drawing, Point2D a, Point2D b, bool crossing) {
  // With PICKADD 0 a window replaces the selection; otherwise its ids are appended, with add
  // skipping those already present.
  if (drawing.doc().sysvars().get_int("PICKADD").value_or(1) == 0) selection_.clear();
  const auto ids = window_selection(drawing.doc(), a, b, crossing);
  selection_.reserve(selection_.ids().size() + ids.size());
  for (const EntityId& id : ids) selection_.add(id);
  return selection_.ids();
}

const std::vector<EntityId>& SelectionController::select_by_ids(const std::vector<EntityId>& ids) {
  // Starts from reset, so the result is exactly the given ids in the given order, duplicates
  // dropped.
  reset();
  for (const EntityId& id : ids) selection_.add(id);
  return selection_.ids();
}

std::span<const Grip> SelectionController::grips_for(const Document& doc, const std::string& id_text) {
  const auto id = Uuid::parse(id_text);
  // Unparsable text or an unknown id yields an empty span and leaves the held grips alone.
  if (!id) return {};
  const EntityRecord* entity = doc.get_entity(*id);
  if (!entity) return {};
  // A different id takes over the held slot; the same id only has its grip list refreshed.
  if (grips_.held != id)
    grips_.hold(*id, grips_of(*entity));
  else
    grips_.refresh(grips_of(*entity));
  return grips_.grips;
}

std::vector<double> SelectionController::grips_for_ids(const Document& doc,
                                                       const std::vector<std::optional<EntityId>>& ids) {
  std::vector<double> out;
  // Room for a line's three grips an entity: a large selection's answer grows
  // to tens of megabytes, which doubling would copy over and over.
  out.reserve(ids.size() * 3 * 5);
  std::optional<EntityId> last;
  std::vector<Grip> built;
  // Each grip comes out as five doubles: x, y, grip index, kind and the place of its id in the
  // input. For ids {A, empty, B} with two grips each the answer holds 20 doubles, the last ten
  // tagged with place 2.
  for (std::size_t place = 0; place < ids.size(); ++place) {
    const auto& id = ids[place];
    const EntityRecord* entity = id ? doc.get_entity(*id) : nullptr;
    if (!entity) continue;
    last = *id;
    const bool held = grips_.held == id;
    built = grips_of(*entity);
    // The held entity's grips are refreshed from the same build, so a later grip_select or drag
    // indexes the grips just returned.
    if (held) grips_.refresh(built);
    for (const Grip& g : built)
      out.insert(out.end(), {g.x, g.y, double(g.index), double(static_cast<int>(g.kind)), double(place)});
  }
  // The last entity found becomes held, unless it already is.
  if (last && grips_.held != last) grips_.hold(*last, grips_of(*doc.get_entity(*last)));
  return out;
}

OpResult SelectionController::grip_select(std::uint32_t index) {
  if (!grips_.held) return OpResult::refused("no grips");
  // An index past the grip list is refused rather than remembered.
  if (index >= grips_.grips.size()) return OpResult::refused("grip index out of range");
  // State 2 marks the chosen grip and 0 every other.
  for (Grip& g : grips_.grips) g.state = g.index == index ? 2 : 0;
  grips_.active = index;
  return OpResult::success();
}

OpResult SelectionController::grip_set_mode(std::uint32_t code) {
  if (!grips_.held) return OpResult::refused("no grips");
  // Five modes, codes 0 to 4; grip_cycle_mode wraps from 4 back to 0.
  if (code >= 5) return OpResult::refused("bad mode");
  grips_.mode = static_cast<GripMode>(code);
  return OpResult::success();
}

OpResult SelectionController::grip_cycle_mode() {
  if (!grips_.held) return OpResult::refused("no grips");
  grips_.mode = static_cast<GripMode>((static_cast<int>(grips_.mode) + 1) % 5);
  return OpResult::success();
}

bool SelectionController::commit_edit(Drawing& drawing, const EntityId& id, EntityRecord edited) {
  Document& doc = drawing.doc();
  // The replace, reindex and associative update are recorded as one step, committed only after all
  // three.
  RecordedStep step(drawing, StepRecord::OneStep);
  doc.replace_entity(id, std::move(edited));
  doc.reindex_entity(id);
  // What follows the entity (associative dimensions and hatches) follows the drag.
  geom::update_associative_dimensions(doc, {id});
  step.commit();
  // Grips are rebuilt from the stored entity after the commit so they match its new shape.
  if (const EntityRecord* edited_now = doc.get_entity(id); edited_now && grips_.held == id)
    grips_.refresh(grips_of(*edited_now));
  return true;
}

bool SelectionController::grip_drag(Drawing& drawing, std::uint32_t index, double x, double y) {
  const EntityRecord* entity = grips_.held ? drawing.doc().get_entity(*grips_.held) : nullptr;
  // The drag works on a copy: a refused stretch returns false and leaves the document unchanged.
  if (!entity || index >= grips_.grips.size()) return false;
  EntityRecord edited = *entity;
  if (!stretch_grip(edited, index, grips_.grips[index].kind, {x, y})) return false;
  return commit_edit(drawing, *grips_.held, std::move(edited));
}

GripEdit SelectionController::grip_edit_drag(Drawing& drawing, double x, double y) {
  const EntityRecord* entity = grips_.held ? drawing.doc().get_entity(*grips_.held) : nullptr;
  // Needs a held entity and an active grip index still inside the current grip list.
  if (!entity || !grips_.active || *grips_.active >= grips_.grips.size()) return GripEdit::NoActiveGrip;
  const Grip& grip = grips_.grips[*grips_.active];
  EntityRecord edited = *entity;
  // Stretch moves the grip itself; the other modes get the grip's position as base point and the
  // cursor as target.
  const bool ok = grips_.mode == GripMode::Stretch ? stretch_grip(edited, grip.index, grip.kind, {x, y})
                                                   : mode_edit(edited, grips_.mode, {grip.x, grip.y}, {x, y});
  if (!ok) return GripEdit::Refused;
  commit_edit(drawing, *grips_.held, std::move(edited));
  return GripEdit::Edited;
}

}  // namespace cad
