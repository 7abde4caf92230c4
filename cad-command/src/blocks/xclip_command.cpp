/*
 * Runs XCLIP as a stage machine held in stage_. Target picks a block reference and Option reads an
 * option word. Corner1/Corner2, Polygon and Boundary collect a rectangle, a vertex list or a
 * picked polyline. A reference and an option word can come beforehand through use_preselection and
 * on_start, which skip to Option or to a boundary's first prompt. Every change passes through
 * target(), which rechecks the reference, and ends through finish. A boundary switched off is kept
 * in the document's reference-clip table so that ON can restore it.
 */
#include "blocks/xclip_command.h"

#include <cmath>

#include <fmt/format.h>

#include "blocks/reference_pick.h"
#include "cad/command/preselection.h"
#include "cad/command/selection/selection.h"
#include "cad/core/number_text.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"
#include "modify/pick_command.h"

namespace cad::blocks {
namespace {

constexpr const char* kTooFewVertices = "多边形顶点不足（至少 3 个）";
constexpr const char* kIncomplete = "剪裁边界点不完整";

// Both OFF and 0 switch the clip off, here and in completes_immediately.
bool is_off(const std::string& word) { return word == "OFF" || word == "0"; }

}  // namespace

// The stage an option that draws a boundary starts at.
std::optional<XclipCommand::Stage> XclipCommand::boundary_stage(const std::string& word) {
  // Maps the three boundary options to their first stage; any other word, including the switches,
  // gives nullopt.
  if (word == "S" || word == "SELECT") return Stage::Boundary;
  if (word == "NR" || word == "NEW" || word == "NEWRECT") return Stage::Corner1;
  if (word == "NP" || word == "NEWPOLY") return Stage::Polygon;
  return std::nullopt;
}

bool XclipCommand::use_preselection(std::string_view text) {
  // Preselected ids take precedence: the text is read as an option word only when it names no
  // entities, so both are never kept at once.
  std::vector<EntityId> ids = ids_from_preselection(text);
  if (!ids.empty()) preselected_ = std::move(ids);
  else argument_ = modify::option_keyword_of(text);
  // The text is claimed whichever way it was read.
  return true;
}

void XclipCommand::on_start(const Document& doc) {
  // The first preselected id that is still a block reference becomes the target and others are
  // skipped. With none, the command starts at Target and any option word waits in argument_ for
  // choose.
  for (const EntityId& id : preselected_) {
    const EntityRecord* entity = doc.get_entity(id);
    if (entity && entity_is<BlockEntity>(*entity)) {
      target_ = id;
      stage_ = Stage::Option;
      // A boundary typed after the name starts at its first prompt.
      if (const auto stage = boundary_stage(argument_)) {
        stage_ = *stage;
        argument_.clear();
      }
      return;
    }
  }
}

bool XclipCommand::completes_immediately() const { return target_ && is_off(argument_); }

std::optional<CommandPrompt> XclipCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  switch (stage_) {
    case Stage::Target: return CommandPrompt{"选择要剪裁的外部参照", {}, true, false, false};
    case Stage::Option:
      return CommandPrompt{"输入选项 [选择边界(S)/新建矩形(NR)/新建多边形(NP)/反转(I)/开(ON)/关(OFF)/删除(D)]",
                           {"选择边界(S)", "新建矩形(NR)", "新建多边形(NP)", "反转(I)", "开(ON)", "关(OFF)", "删除(D)"},
                           false,
                           true,
                           false};
    case Stage::Corner1: return CommandPrompt{"指定第一角点", {}, true, true, false};
    case Stage::Corner2: return CommandPrompt{"指定对角点", {}, true, true, false};
    case Stage::Polygon:
      // Until three vertices exist, the prompt counts them (with two it shows 2/3); from three on,
      // it offers closing.
      if (vertices_.size() < 3)
        return CommandPrompt{fmt::format("指定多边形顶点 ({}/3 最少)", vertices_.size()), {}, true, true, false};
      return CommandPrompt{"指定下一点或 [闭合(C)]", {"闭合(C)"}, true, true, false};
    case Stage::Boundary: return CommandPrompt{"选择多段线作为剪裁边界", {}, true, false, false};
  }
  return std::nullopt;
}

std::optional<PreviewRecord> XclipCommand::preview_geometry() const {
  // The preview follows the last Move; without one, nothing is drawn.
  if (!cursor_) return std::nullopt;
  if (stage_ == Stage::Corner2 && corner_) {
    // The rectangle stretches from the first corner to the cursor.
    const auto c = draw::rectangle_corners(*corner_, *cursor_);
    return PreviewRecord{{c.begin(), c.end()}, true, PreviewType::Rectangle};
  }
  if (stage_ == Stage::Polygon && !vertices_.empty()) {
    // The cursor is appended as the would-be next vertex.
    std::vector<Point2D> points = vertices_;
    points.push_back(*cursor_);
    return PreviewRecord{std::move(points), true, PreviewType::Polygon};
  }
  return std::nullopt;
}

StepOutcome XclipCommand::finish(StepOutcome outcome) {
  // Every outcome routed here ends the command, failures included.
  status_ = CommandStatus::Completed;
  return outcome;
}

StepOutcome XclipCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      // Cancel sets Cancelled through reset_command and reports it.
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Move:
      cursor_ = input.point;
      return StepOutcome::proceed();
    case CommandInput::Kind::RightClick:
      // A right click is ignored at every stage, so closing a polygon needs typed text or Enter.
      return StepOutcome::ignored();
    case CommandInput::Kind::Point:
      break;
  }
  const Point2D p = input.point;
  // Non-finite points are refused before any stage sees them.
  if (!geom::is_finite(p)) return StepOutcome::failed(draw::kOutOfRange);
  switch (stage_) {
    case Stage::Target: return choose(p, doc);
    // At Option only text is accepted; clicks do nothing.
    case Stage::Option: return StepOutcome::ignored();
    case Stage::Corner1:
      corner_ = p;
      stage_ = Stage::Corner2;
      return StepOutcome::proceed();
    case Stage::Corner2: {
      // A rectangle with zero width or height fails but keeps the first corner and stays at
      // Corner2, so another corner can be clicked; corners (0,0) and (5,0) are refused.
      if (std::abs(p.x - corner_->x) < draw::kZeroLength || std::abs(p.y - corner_->y) < draw::kZeroLength)
        return StepOutcome::failed(kIncomplete);
      const auto c = draw::rectangle_corners(*corner_, p);
      // The corners are passed with rectangle set to true, which selects the rectangle notice.
      return set_boundary({c.begin(), c.end()}, true, doc);
    }
    case Stage::Polygon:
      // A click on the last vertex again is dropped, so a double click does not repeat a vertex.
      if (!vertices_.empty() && draw::same_point(vertices_.back(), p)) return StepOutcome::ignored();
      vertices_.push_back(p);
      return StepOutcome::proceed();
    case Stage::Boundary: return take_boundary_polyline(p, doc);
  }
  return StepOutcome::ignored();
}

StepOutcome XclipCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  // An empty word means plain Enter.
  const std::string word = modify::option_keyword_of(text);
  switch (stage_) {
    case Stage::Target:
      return StepOutcome::failed("未选择外部参照");
    case Stage::Option:
      // A typed word runs as is; any option typed with the name then stays pending in argument_.
      if (!word.empty()) return take_option(word, doc);
      // Enter runs the option typed after the command's name.
      if (!argument_.empty()) return take_option(std::exchange(argument_, {}), doc);
      return StepOutcome::failed("无效选项");
    case Stage::Corner1:
      return StepOutcome::failed("缺少第一角点");
    case Stage::Corner2:
      return StepOutcome::failed(kIncomplete);
    case Stage::Polygon:
      // Other text may be a typed vertex: the session then reads it as one.
      if (!word.empty() && word != "C" && word != "CLOSE") return StepOutcome::ignored();
      // Closing with fewer than three vertices fails without leaving the stage, so more points can
      // still be added.
      if (vertices_.size() < 3) return StepOutcome::failed(kTooFewVertices);
      // Plain Enter also closes, because an empty word passes the test above.
      return set_boundary(vertices_, false, doc);
    case Stage::Boundary:
      return StepOutcome::failed("无效选项");
  }
  return StepOutcome::ignored();
}

StepOutcome XclipCommand::choose(Point2D point, Document& doc) {
  const ReferencePick pick = pick_reference(doc, point);
  if (pick.kind == ReferencePick::Kind::Nothing) return StepOutcome::failed("未选择块参照");
  if (pick.kind == ReferencePick::Kind::NotAReference) return StepOutcome::failed("所选对象不是块参照");
  // Setting the target moves to Option, and an option typed with the command's name runs at once;
  // exchange consumes it so a later Enter does not repeat it.
  target_ = pick.id;
  stage_ = Stage::Option;
  status_ = CommandStatus::Running;
  if (!argument_.empty()) return take_option(std::exchange(argument_, {}), doc);
  return StepOutcome::proceed();
}

StepOutcome XclipCommand::take_option(const std::string& word, Document& doc) {
  // Set here because a preselected target reaches Option without choose, which otherwise sets
  // Running.
  status_ = CommandStatus::Running;
  if (const auto stage = boundary_stage(word)) stage_ = *stage;
  else if (word == "I" || word == "INVERT") return apply(Switch::Invert, doc);
  else if (word == "ON") return apply(Switch::On, doc);
  else if (is_off(word)) return apply(Switch::Off, doc);
  else if (word == "D" || word == "DELETE") return apply(Switch::Delete, doc);
  else return StepOutcome::failed("未知选项");
  // A boundary option discards corners or vertices from an earlier boundary, so switching from NP
  // to NR starts with none.
  corner_.reset();
  vertices_.clear();
  return StepOutcome::proceed();
}

const BlockEntity* XclipCommand::target(const Document& doc, StepOutcome& failure) {
  // The reference is looked up afresh each time; an id that no longer names a block reference ends
  // the command with a failure.
  const EntityRecord* entity = target_ ? doc.get_entity(*target_) : nullptr;
  const auto* reference = entity ? entity_if<BlockEntity>(*entity) : nullptr;
  if (!reference) {
    failure = finish(StepOutcome::failed("未找到外部参照记录"));
    return nullptr;
  }
  // A reference to an external drawing is clipped only while the drawing
  // still lists that reference.
  const BlockDefinition* block = doc.blocks().definitions.find(reference->name);
  // A definition not marked is_xref, or no definition at all, passes; only an xref definition
  // whose name is missing from the xrefs table is refused.
  if (block && block->is_xref && !doc.blocks().xrefs.count(reference->name)) {
    failure = finish(StepOutcome::failed("未找到对应的外部参照记录"));
    return nullptr;
  }
  return reference;
}

StepOutcome XclipCommand::set_boundary(std::vector<Point2D> points, bool rectangle, Document& doc) {
  StepOutcome failure;
  const BlockEntity* reference = target(doc, failure);
  if (!reference) return failure;
  // The reference is copied, given the boundary at its insertion height, and swapped in through
  // replace_entity rather than edited in place.
  BlockEntity clipped = *reference;
  clipped.clip_boundary = draw::at_height(points, reference->insert_point.z);
  // The name is copied before clipped is moved into the document.
  const std::string name = clipped.name;
  doc.replace_entity(*target_, std::move(clipped));
  // A new boundary is on: nothing is held for it any more.
  const ReferenceClipTable& clips = doc.blocks().clips;
  if (const auto held = clips.find(*target_); held != clips.end() && !held->second.held_boundary.empty()) {
    ReferenceClip& clip = doc.change_reference_clips().at(*target_);
    clip.held_boundary.clear();
    // An entry that is not inverted is erased once its held boundary is cleared; an inverted entry
    // stays for its flag.
    if (!clip.inverted) doc.change_reference_clips().erase(*target_);
  }
  return finish(StepOutcome::notice(rectangle ? fmt::format("[OK] 已设置矩形剪裁边界: {}", name)
                                               : fmt::format("[OK] 已设置多边形剪裁边界: {}", name)));
}

StepOutcome XclipCommand::take_boundary_polyline(Point2D point, Document& doc) {
  // Only polylines are hit; a click that finds none is ignored and the Boundary stage waits for
  // another.
  const auto id = pick_by_box(doc, point, kReferencePickMargin,
                              [](const EntityRecord& e) { return entity_is<Polyline>(e); });
  if (!id) return StepOutcome::ignored();
  const Polyline& outline = entity_as<Polyline>(*doc.get_entity(*id));
  if (outline.vertices.size() < 3) return StepOutcome::failed(kTooFewVertices);
  std::vector<Point2D> points;
  // The vertices' z values are dropped; set_boundary gives every point the reference's insertion
  // height instead.
  for (const Point3D& v : outline.vertices) points.push_back({v.x, v.y});
  return set_boundary(std::move(points), false, doc);
}

StepOutcome XclipCommand::apply(Switch change, Document& doc) {
  StepOutcome failure;
  const BlockEntity* reference = target(doc, failure);
  if (!reference) return failure;
  const std::string name = reference->name;
  const EntityId id = *target_;
  const ReferenceClipTable& clips = doc.blocks().clips;
  const auto found = clips.find(id);
  // held is a boundary set aside by OFF, and shown is the one on the reference; each switch below
  // acts on whichever of the two exists.
  const bool held = found != clips.end() && !found->second.held_boundary.empty();
  const bool shown = !reference->clip_boundary.empty();
  switch (change) {
    case Switch::Invert: {
      // Invert needs some boundary, shown or held; otherwise it fails and ends the command.
      if (!shown && !held) return finish(StepOutcome::failed(kIncomplete));
      // operator[] creates the entry when absent, and an entry that toggles back to
      // ReferenceClip{} is erased, so toggling twice with nothing held leaves no entry.
      ReferenceClip& clip = doc.change_reference_clips()[id];
      clip.inverted = !clip.inverted;
      if (clip == ReferenceClip{}) doc.change_reference_clips().erase(id);
      return finish(StepOutcome::notice(fmt::format("[OK] 已切换剪裁反转: {}", name)));
    }
    case Switch::On: {
      if (!shown && !held) return finish(StepOutcome::failed(kIncomplete));
      // With none shown, held proves the entry exists for at(id); its boundary moves back onto the
      // reference, and the entry is dropped if it now equals the default.
      if (!shown) {
        BlockEntity clipped = *reference;
        ReferenceClip& clip = doc.change_reference_clips().at(id);
        clipped.clip_boundary = std::exchange(clip.held_boundary, {});
        if (clip == ReferenceClip{}) doc.change_reference_clips().erase(id);
        doc.replace_entity(id, std::move(clipped));
      }
      // ON with a boundary already shown changes nothing but still reports success.
      return finish(StepOutcome::notice(fmt::format("[OK] 已启用剪裁: {}", name)));
    }
    case Switch::Off: {
      // The boundary is kept aside, so ON brings the same clip back.
      if (shown) {
        BlockEntity unclipped = *reference;
        doc.change_reference_clips()[id].held_boundary = std::exchange(unclipped.clip_boundary, {});
        doc.replace_entity(id, std::move(unclipped));
      }
      // OFF with nothing shown likewise reports success without a change.
      return finish(StepOutcome::notice(fmt::format("[OK] 已禁用剪裁: {}", name)));
    }
    case Switch::Delete: {
      if (shown) {
        BlockEntity unclipped = *reference;
        unclipped.clip_boundary.clear();
        doc.replace_entity(id, std::move(unclipped));
      }
      // Delete clears both the shown boundary and the whole clip entry, including a held boundary
      // and the inverted flag.
      if (found != clips.end()) doc.change_reference_clips().erase(id);
      return finish(StepOutcome::notice(fmt::format("[OK] 已删除剪裁边界: {}", name)));
    }
  }
  return StepOutcome::ignored();
}

}  // namespace cad::blocks
