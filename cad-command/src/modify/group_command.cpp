/*
 * Drives GROUP through three stages: an option (new, list, delete, add, remove), a group name,
 * then object picks closed by 完成 or DONE. take_text sends text to take_option or take_name
 * according to the stage. take_point gathers unique picks into picked_, and done writes the result
 * into the document's groups. Listing and deleting finish without reaching the pick stage, and
 * preselected ids become the members of a new group.
 */
#include "modify/group_command.h"

#include <algorithm>

#include <fmt/format.h>

#include "cad/geom/pick.h"
#include "inquiry/area_command.h"

namespace cad::modify {

std::optional<CommandPrompt> GroupCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Option:
      return asking({"输入选项 [新建(N)/列表(L)/删除(D)/添加(A)/移除(R)]:", {"新建", "列表", "删除", "添加", "移除"},
                     true, true, false});
    case Stage::Name: return asking({"输入组名:", {}, false, true, false});
    case Stage::Picking: break;
  }
  std::string message;
  // The new-group prompt counts the objects gathered so far, preselected ones included.
  if (action_ == Action::New) message = fmt::format("选择对象加入组 '{}'（已 {}）或 [完成]:", name_, picked_.size());
  else if (action_ == Action::Add) message = fmt::format("选择要添加到 '{}' 的对象或 [完成]:", name_);
  else message = fmt::format("选择要从 '{}' 移除的对象或 [完成]:", name_);
  return asking({std::move(message), {"完成"}, true, true, false});
}

bool GroupCommand::use_preselection(std::string_view text) {
  // Replaces any earlier picks, and answers true only when at least one id came through.
  picked_ = inquiry::preselected_ids(text);
  return !picked_.empty();
}

StepOutcome GroupCommand::take_point(Point2D point, Document& doc) {
  if (stage_ != Stage::Picking) return StepOutcome::notice("请先选择选项/组名");
  const auto id = geom::pick_edit_entity(doc, point);
  if (!id) return StepOutcome::notice("未命中对象");
  // A second pick on the same entity adds nothing, so picks never put duplicates into picked_.
  if (std::find(picked_.begin(), picked_.end(), *id) == picked_.end()) picked_.push_back(*id);
  return StepOutcome::proceed();
}

StepOutcome GroupCommand::take_text(std::string_view text, Document& doc) {
  switch (stage_) {
    case Stage::Option: return take_option(text, doc);
    case Stage::Name: return take_name(text, doc);
    case Stage::Picking:
      if (text == "完成" || settings::upper_word(text) == "DONE") return done(doc);
      return StepOutcome::notice("请点选对象或输入完成");
  }
  return StepOutcome::ignored();
}

StepOutcome GroupCommand::take_option(std::string_view text, const Document& doc) {
  const std::string word = settings::upper_word(text);
  if (word == "L" || text == "列表") {
    const auto& groups = doc.groups().records();
    // With no named groups the command still finishes, with a notice saying so.
    if (groups.empty()) return finish(StepOutcome::notice("GROUP: （无命名组）"));
    std::string lines;
    for (const EntityGroup& group : groups)
      lines += (lines.empty() ? "" : "\n") + fmt::format("{}  ({} 对象)", group.name, group.members.size());
    return finish(StepOutcome::notice("GROUP LIST:\n" + lines));
  }
  if (word == "N" || text == "新建") action_ = Action::New;
  else if (word == "D" || text == "删除") action_ = Action::Delete;
  else if (word == "A" || text == "添加") action_ = Action::Add;
  else if (word == "R" || text == "移除") action_ = Action::Remove;
  else return StepOutcome::notice("未知选项");
  // Picks made before choosing belong to a new group only.
  if (action_ != Action::New) picked_.clear();
  stage_ = Stage::Name;
  return StepOutcome::proceed();
}

StepOutcome GroupCommand::take_name(std::string_view text, Document& doc) {
  if (text.empty()) return StepOutcome::notice("组名不能为空");
  name_ = std::string(text);
  // A new group's name isn't checked here. done refuses it later, after the picks, if a group of
  // that name already exists.
  if (action_ == Action::New) {
    stage_ = Stage::Picking;
    return StepOutcome::proceed();
  }
  if (!doc.groups().find(name_)) return StepOutcome::notice("组不存在: " + name_);
  if (action_ == Action::Delete) {
    // Delete needs no picks: the group is removed and the command ends at once.
    doc.change_groups().remove(name_);
    return finish(StepOutcome::notice("已删除组: " + name_));
  }
  stage_ = Stage::Picking;
  return StepOutcome::proceed();
}

StepOutcome GroupCommand::done(Document& doc) {
  if (action_ == Action::New) {
    // An empty new group is refused, but the command stays in the pick stage so objects can still
    // be added.
    if (picked_.empty()) return StepOutcome::notice("请选择至少一个对象");
    // A name already in use ends the command without making or changing any group.
    if (doc.groups().find(name_)) return finish(StepOutcome::notice(fmt::format("group '{}' already exists", name_)));
    doc.change_groups().add(EntityGroup{name_, picked_, {}, true});
    return finish(StepOutcome::proceed());
  }
  // The group is looked up again because it may be gone since its name was checked. Add appends
  // only ids that are not yet members, and Remove erases one matching entry for each picked id.
  EntityGroup* group = doc.change_groups().find(name_);
  if (!group) return finish(StepOutcome::notice("组不存在: " + name_));
  auto& members = group->members;
  for (const EntityId& id : picked_) {
    const auto at = std::find(members.begin(), members.end(), id);
    if (action_ == Action::Add && at == members.end()) members.push_back(id);
    if (action_ == Action::Remove && at != members.end()) members.erase(at);
  }
  return finish(StepOutcome::proceed());
}

}  // namespace cad::modify
