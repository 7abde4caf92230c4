/*
 * Carries out ERASE and EXPLODE on the confirmed selection. Erase removes the stored, unlocked
 * entities in one call. Explode runs explode_entity on each entity inside one transaction, counts
 * the parts and notes skipped external references and clipped blocks in status_line_. Both call
 * complete before returning their notice.
 */
#include "modify/erase_explode_commands.h"

#include "cad/command/edit_operations.h"
#include "cad/geom/edit.h"

namespace cad::modify {

StepOutcome EraseCommand::act(Document& doc) {
  std::vector<EntityId> erasable;
  erasable.reserve(selected().size());
  for (const EntityId& id : selected()) {
    const EntityRecord* stored = doc.get_entity(id);
    // Ids no longer stored and entities on locked layers are left out and not counted.
    if (stored && !geom::on_locked_layer(doc, *stored)) erasable.push_back(id);
  }
  const std::size_t erased = doc.remove_entities(erasable);
  complete();
  return StepOutcome::notice("ERASE 完成: 删除 " + std::to_string(erased) + " 个对象");
}

StepOutcome ExplodeCommand::act(Document& doc) {
  std::size_t parts = 0, exploded = 0, skipped = 0;
  bool clipped = false;
  // One refused explode leaves every selected entity as it was.
  doc.begin_transaction();
  for (const EntityId& id : selected()) {
    const EntityRecord* stored = doc.get_entity(id);
    if (!stored) continue;
    if (is_external_reference(doc, *stored)) {
      ++skipped;
      continue;
    }
    ExplodeOutcome outcome = explode_entity(doc, id);
    // Only TooManyParts aborts the whole explode; any other error skips just that entity.
    if (outcome.error && outcome.error->kind == ExplodeError::Kind::TooManyParts) {
      doc.rollback_transaction();
      return StepOutcome::failed("EXPLODE: " + outcome.error->message());
    }
    if (outcome.error) continue;
    ++exploded;
    parts += outcome.parts.size();
    clipped = clipped || outcome.clipped;
  }
  doc.commit_transaction();
  std::string notes;
  if (skipped > 0) notes += "\n已跳过 " + std::to_string(skipped) + " 个外部参照（不可分解）";
  if (clipped) notes += "XCLIP 未 bake：分解后子实体保留完整定义范围";
  complete();
  // The status line keeps the notes even when nothing was exploded, for example when only external
  // references were selected.
  if (exploded == 0) {
    status_line_ = "EXPLODE: 无可分解对象。" + notes;
    return StepOutcome::notice("EXPLODE: 无可分解对象");
  }
  status_line_ = "EXPLODE: 已生成 " + std::to_string(parts) + " 个对象。" + notes;
  return StepOutcome::notice("EXPLODE 完成: 生成 " + std::to_string(parts) + " 个对象");
}

}  // namespace cad::modify
