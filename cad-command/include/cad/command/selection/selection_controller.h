// The engine's selection and grip operations while no command runs: pick,
// window, set, clear, grips of an entity, grip modes and grip drags. Each
// answers plain values (the selection and grip state are read after it);
// each drag that edits records one undo step.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cad/command/selection/grips.h"
#include "cad/command/selection/selection.h"
#include "cad/core/drawing.h"
#include "cad/core/result.h"

namespace cad {

// What a click with no command running did.
struct PickOutcome {
  std::optional<EntityId> picked;
  // False when PICKFIRST is 0: nothing is picked and the selection stays.
  bool pickfirst = true;
  std::int64_t pickadd = 1;  // the PICKADD in force
};

// How a drag of the active grip in the current grip mode ended.
enum class GripEdit { NoActiveGrip, Edited, Refused };

class SelectionController {
 public:
  // A click with no command running; view_scale is pixels per drawing unit.
  PickOutcome pick(Drawing& drawing, Point2D point, double view_scale, bool shift);
  // Both answer the selection as it stands after them.
  const std::vector<EntityId>& select_window(Drawing& drawing, Point2D a, Point2D b, bool crossing);
  // The selection becomes these ids, each once, whether or not they name entities.
  const std::vector<EntityId>& select_by_ids(const std::vector<EntityId>& ids);

  // The grips of the entity the id text names, which are held from then on;
  // none for a text that names no entity.
  std::span<const Grip> grips_for(const Document& doc, const std::string& id_text);
  // grips_for of each id in one call: five numbers a grip, x, y, index, kind
  // code and the id's place in the list (ids that are missing keep their
  // place). The held grips end as grips_for of each id in turn leaves them:
  // the last id naming an entity is held.
  std::vector<double> grips_for_ids(const Document& doc, const std::vector<std::optional<EntityId>>& ids);
  // Refused with "no grips" while no grips are held, and with "grip index
  // out of range" or "bad mode"; grip_state() tells the mode and active grip.
  OpResult grip_select(std::uint32_t index);
  OpResult grip_set_mode(std::uint32_t code);
  OpResult grip_cycle_mode();
  // False when no grips are held, the index is past them or the grip cannot move there.
  bool grip_drag(Drawing& drawing, std::uint32_t index, double x, double y);
  GripEdit grip_edit_drag(Drawing& drawing, double x, double y);

  // Clears the selection and the grips (a command that ends at once, a new drawing).
  void reset() {
    selection_.clear();
    grips_.reset();
  }
  const Selection& selection() const { return selection_; }
  const GripState& grip_state() const { return grips_; }

 private:
  // Stores the edited entity and records its undo step.
  bool commit_edit(Drawing& drawing, const EntityId& id, EntityRecord edited);

  Selection selection_;
  GripState grips_;
};

}  // namespace cad
