// Display records: the flattened, drawable form of an entity as a JSON object
// a renderer reads without knowing the entity model, in world coordinates.
// Block references are replaced by the records of their content and of their
// visible attributes; the shown-record walk gives the records of the whole
// drawing in draw order, shared by every display-list form.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "cad/engine/json_text.h"
#include "cad/engine/display/display_context.h"
#include "cad/geom/block_placement.h"
#include "cad/geom/matrix.h"

namespace cad::display {

using geom::kBlockExpansionBudget;
using geom::kMaxBlockDepth;

class ExpansionBudget {
 public:
  explicit ExpansionBudget(std::size_t units = kBlockExpansionBudget) : remaining_(units) {}
  // Takes one unit; false once the budget is spent.
  bool take() {
    if (remaining_ == 0) return false;
    --remaining_;
    return true;
  }

 private:
  std::size_t remaining_;
};

// The record of one entity; a block reference gives its own Block record.
Json display_record(const DisplayContext& ctx, const EntityRecord& entity);

// Appends the records of a block reference's content and of its visible
// attributes. `nested_refs`, when given, collects the ids of the nested
// references expanded on the way (their records carry those ids as insert_id).
void expand_block_reference(const DisplayContext& ctx, const BlockEntity& ref, int depth,
                            const geom::Mat4& parent, ExpansionBudget& budget,
                            const std::function<void(Json&&)>& emit,
                            std::vector<EntityId>* nested_refs = nullptr);

// True when the entity is drawn at the top level: not a block-definition
// member and not hidden.
bool shown_at_top_level(const DisplayContext& ctx, const EntityRecord& entity);

// Every shown record of the drawing, in draw order.
void for_each_shown_record(const DisplayContext& ctx, ExpansionBudget& budget,
                           const std::function<void(Json&&)>& emit);
// The same walk, the entities drawn as they are handed over unconverted; the
// records of block references are still emitted.
void for_each_shown_entity(const DisplayContext& ctx, ExpansionBudget& budget,
                           const std::function<void(const EntityRecord&)>& entity,
                           const std::function<void(Json&&)>& emit);
std::vector<Json> shown_records(const DisplayContext& ctx);

}  // namespace cad::display
