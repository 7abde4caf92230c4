// The engine's selection and grip operations while no command runs: pick,
// window, set, clear, grips of an entity, grip modes and grip drags. Each
// answer is the JSON the page reads; each drag that edits records one undo step.
#pragma once

#include <string>
#include <vector>

#include "cad/command/selection/grips.h"
#include "cad/command/selection/selection.h"
#include "cad/core/drawing.h"

namespace cad {

class SelectionController {
 public:
  // A click with no command running; view_scale is pixels per drawing unit.
  std::string pick(Drawing& drawing, Point2D point, double view_scale, bool shift);
  std::string select_window(Drawing& drawing, Point2D a, Point2D b, bool crossing);
  std::string select_by_ids(const std::string& ids_json);
  std::string selection_ids() const { return selection_json(selection_); }
  std::string clear_selection();

  std::string grips_for(const Document& doc, const std::string& id_text);
  // grips_for of each id of a JSON array in one call: five numbers a grip,
  // x, y, index, kind code and the id's place in the array. The held grips
  // end as grips_for of each id in turn leaves them: the last id naming an
  // entity is held.
  std::vector<double> grips_for_ids(const Document& doc, const std::string& ids_json);
  std::string grip_select(std::uint32_t index);
  std::string grip_set_mode(std::uint32_t code);
  std::string grip_cycle_mode();
  std::string grip_drag(Drawing& drawing, std::uint32_t index, double x, double y);
  std::string grip_edit_drag(Drawing& drawing, double x, double y);

  // Clears the selection and the grips (a command that ends at once, a new drawing).
  void reset() {
    selection_.clear();
    grips_.reset();
  }
  const Selection& selection() const { return selection_; }
  const GripState& grip_state() const { return grips_; }

 private:
  std::string grip_status() const;
  // Stores the edited entity and records its undo step.
  bool commit_edit(Drawing& drawing, const EntityId& id, EntityRecord edited);

  Selection selection_;
  GripState grips_;
};

}  // namespace cad
