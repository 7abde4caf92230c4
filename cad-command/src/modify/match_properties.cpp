// MATCHPROP's edit: one entity's general properties copied onto others, and
// a text's look onto other texts.
#include <unordered_set>

#include "cad/command/edit_operations.h"
#include "cad/core/linetype_names.h"
#include "cad/geom/edit.h"

namespace cad::modify {

// Copies layer, colour, linetype and lineweight from the source onto each target. When both the
// source and a target are texts, it also copies height, style, width factor, oblique angle and
// alignment. Returns the targets it visited, including ones that already matched.
std::vector<EntityId> match_properties(Document& doc, const EntityId& source_id, const std::vector<EntityId>& targets) {
  std::vector<EntityId> changed;
  const EntityRecord* stored = doc.get_entity(source_id);
  if (!stored) return changed;
  // A copy: replacing targets may move the stored source.
  const EntityRecord source = *stored;
  const EntityProperties& from = props(source);
  const auto* source_text = entity_if<TextEntity>(source);
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : targets) {
    // The source itself and repeated targets are skipped, as are missing targets and targets on a
    // locked layer.
    if (id == source_id || !seen.insert(id).second) continue;
    const EntityRecord* target = doc.get_entity(id);
    if (!target || geom::on_locked_layer(doc, *target)) continue;
    EntityRecord edited = *target;
    EntityProperties& p = props(edited);
    p.layer = from.layer;
    p.color = from.color;
    copy_linetype(from, p);
    p.lineweight = from.lineweight;
    if (auto* text = entity_if<TextEntity>(edited); text && source_text) {
      text->height = source_text->height;
      text->set_style_name(source_text->style_name());
      text->set_width_factor(source_text->width_factor());
      text->set_oblique_angle(source_text->oblique_angle());
      text->alignment_h = source_text->alignment_h;
      text->alignment_v = source_text->alignment_v;
    }
    // Only a record that differs is replaced, but the id is listed either way.
    if (!(edited == *target)) doc.replace_entity(id, std::move(edited));
    changed.push_back(id);
  }
  return changed;
}

}  // namespace cad::modify
