/*
 * Runs VPORT as a staged dialogue over one viewport entity. A click (viewport_at) or a number or
 * id (viewport_named) fixes viewport_ and moves on to Option. Scale and Lock then copy the entity,
 * change the copy and put it back with replace_entity, while Query and Analyze only build a
 * notice. Each later stage looks the entity up again by viewport_, so one that is gone or is no
 * longer a viewport ends the command with "Invalid viewport".
 */
#include "view/vport_command.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cad/core/layouts.h"
#include "cad/core/number_text.h"

namespace cad::view {
namespace {

using settings::fixed;

const char* yes_no(bool value) { return value ? "true" : "false"; }

// A value counts as whole only below 1e15 in size, so the long long cast in xp_text keeps it; NaN
// and infinities are never whole.
bool whole(double v) { return std::floor(v) == v && std::abs(v) < 1e15; }

// The scale a viewport shows: its standard scale text, or for one without
// the text of its factor (one paper unit to 1/factor drawing units).
std::string scale_text(const ViewportEntity& vp) {
  if (vp.standard_scale) return *vp.standard_scale;
  // For example, factor 0.5 gives 1/0.5 = 2 and the text "1=2XP".
  return xp_text(1.0, 1.0 / vp.scale_factor);
}

// The viewport whose paper-space rectangle holds the point; the last drawn
// wins where viewports overlap.
std::optional<EntityId> viewport_at(const Document& doc, Point2D p) {
  std::optional<EntityId> found;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    const auto* vp = entity_if<ViewportEntity>(e);
    // Viewports inside blocks are skipped, and the edges count as inside. With center (10,10),
    // width 20 and height 10, the point (20,15) is a hit.
    if (!vp || doc.is_block_member(vp->props.id)) return;
    if (std::abs(p.x - vp->center.x) <= vp->width / 2 && std::abs(p.y - vp->center.y) <= vp->height / 2)
      found = vp->props.id;
  });
  return found;
}

// A viewport named by its number or its entity id.
std::optional<EntityId> viewport_named(const Document& doc, std::string_view name) {
  // Text that parses as an id is tried only as an id: the id of something other than a viewport
  // gives nothing, with no fall-back to the number.
  if (const auto id = Uuid::parse(std::string(name))) {
    const EntityRecord* e = doc.get_entity(*id);
    if (e && entity_is<ViewportEntity>(*e)) return *id;
    return std::nullopt;
  }
  const auto number = parse_int(name);
  if (!number) return std::nullopt;
  std::optional<EntityId> found;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    const auto* vp = entity_if<ViewportEntity>(e);
    // !found keeps the first viewport in drawing order that has this number.
    if (vp && !found && vp->id == *number) found = vp->props.id;
  });
  return found;
}

std::string analysis(const Document& doc, const ViewportEntity& chosen) {
  std::vector<const ViewportEntity*> all;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    const auto* vp = entity_if<ViewportEntity>(e);
    // Only viewports in the chosen one's space are counted, and none inside blocks.
    if (vp && vp->props.space == chosen.props.space && !doc.is_block_member(vp->props.id)) all.push_back(vp);
  });
  const auto locked = std::count_if(all.begin(), all.end(), [](const ViewportEntity* vp) { return vp->locked; });
  std::string out = fmt::format("Viewport Analysis: {} total, {} locked\n", all.size(), locked);
  // Factors are compared exactly. all_of is true on an empty list, and the !all.empty() branch
  // below keeps that case from reading front().
  const bool uniform = std::all_of(all.begin(), all.end(), [&](const ViewportEntity* vp) {
    return vp->scale_factor == all.front()->scale_factor;
  });
  if (!uniform) {
    out += "  Non-uniform scales detected\n";
  } else if (!all.empty()) {
    const double factor = all.front()->scale_factor;
    // For example, factors that are all 0.3 give "Uniform scale: 1.0000=3.3333XP (0.3000)".
    out += fmt::format("  Uniform scale: {} ({})\n", xp_text(1.0, 1.0 / factor), fixed(factor, 4));
  }
  for (const ViewportEntity* vp : all)
    out += fmt::format("  VP {}: {} (locked: {})\n", vp->id, scale_text(*vp), yes_no(vp->locked));
  return out;
}

}  // namespace

std::string xp_text(double paper, double drawing) {
  // Both numbers must be whole for the integer form: 1 and 2 give "1=2XP", while 1 and 2.5 give
  // "1.0000=2.5000XP".
  if (whole(paper) && whole(drawing))
    return fmt::format("{}={}XP", static_cast<long long>(paper), static_cast<long long>(drawing));
  return fixed(paper, 4) + "=" + fixed(drawing, 4) + "XP";
}

std::optional<CommandPrompt> VportCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Viewport: return asking({"选择视口或输入视口名称: ", {}, false, true, false});
    case Stage::Option: return asking({"[Scale/Lock/Query/Analyze] <Scale>: ", {}, false, true, false});
    case Stage::Scale: return asking({"输入 XP 比例 (如 1=100XP): ", {}, false, true, false});
    case Stage::Lock: return asking({"锁定视口 [On/Off] <Off>: ", {}, false, true, false});
  }
  return std::nullopt;
}

StepOutcome VportCommand::take_point(Point2D point, Document& doc) {
  // Clicks only pick the viewport; every later stage takes typed answers.
  if (stage_ != Stage::Viewport) return StepOutcome::ignored();
  const auto found = viewport_at(doc, point);
  if (!found) return StepOutcome::failed("未找到视口，请重新选择");
  viewport_ = *found;
  stage_ = Stage::Option;
  return StepOutcome::proceed();
}

StepOutcome VportCommand::take_text(std::string_view text, Document& doc) {
  switch (stage_) {
    case Stage::Viewport: {
      // Enter fails and leaves the command at this stage.
      if (text.empty()) return StepOutcome::failed("未选择视口");
      const auto found = viewport_named(doc, text);
      if (!found) return StepOutcome::failed("未找到视口，请重新选择");
      viewport_ = *found;
      stage_ = Stage::Option;
      return StepOutcome::proceed();
    }
    case Stage::Option: return take_option(text, doc);
    case Stage::Scale: return take_scale(text, doc);
    case Stage::Lock: return take_lock(text, doc);
  }
  return StepOutcome::ignored();
}

StepOutcome VportCommand::take_option(std::string_view text, Document& doc) {
  const EntityRecord* entity = doc.get_entity(viewport_);
  const auto* vp = entity ? entity_if<ViewportEntity>(*entity) : nullptr;
  // This check comes before the option word, so even Query and Analyze end the command once the
  // viewport is gone.
  if (!vp) return finish(StepOutcome::failed("Invalid viewport"));
  const std::string word = settings::upper_word(text);
  // Enter picks Scale, the default the prompt shows.
  if (word.empty() || word == "S" || word == "SCALE") {
    stage_ = Stage::Scale;
    return StepOutcome::proceed();
  }
  if (word == "L" || word == "LOCK") {
    stage_ = Stage::Lock;
    return StepOutcome::proceed();
  }
  if (word == "Q" || word == "QUERY")
    return finish(StepOutcome::notice(fmt::format("Scale: {} ({}), Locked: {}, On: {}, Frozen layers: {}",
                                                  scale_text(*vp), fixed(vp->scale_factor, 4), yes_no(vp->locked),
                                                  yes_no(vp->viewport_on), vp->frozen_layers.size())));
  if (word == "A" || word == "ANALYZE") return finish(StepOutcome::notice(analysis(doc, *vp)));
  // An unknown word fails but stays at Option, so it can be typed again.
  return StepOutcome::failed("未知选项: " + std::string(text));
}

StepOutcome VportCommand::take_scale(std::string_view text, Document& doc) {
  const EntityRecord* entity = doc.get_entity(viewport_);
  if (!entity) return finish(StepOutcome::failed("Invalid viewport"));
  // The change is made on a copy. On failure the document is untouched, and on success
  // replace_entity swaps the whole record in.
  EntityRecord changed = *entity;
  const OpResult applied = apply_xp_scale(changed, text);
  if (!applied.ok) {
    // A locked viewport stays locked whatever is typed: the command ends.
    const bool locked = entity_is<ViewportEntity>(changed) && entity_as<ViewportEntity>(changed).locked;
    // An unlocked viewport stays at the Scale stage, so another text can be tried.
    return locked ? finish(StepOutcome::failed(applied.message)) : StepOutcome::failed(applied.message);
  }
  const auto& vp = entity_as<ViewportEntity>(changed);
  // The message is built before changed is moved into the document.
  std::string message =
      fmt::format("Viewport scale set to {} (factor: {})", scale_text(vp), fixed(vp.scale_factor, 4));
  doc.replace_entity(viewport_, std::move(changed));
  return finish(StepOutcome::notice(std::move(message)));
}

StepOutcome VportCommand::take_lock(std::string_view text, Document& doc) {
  const std::string word = settings::upper_word(text);
  bool lock = false;
  // The word is checked before the entity, so a bad answer keeps the Lock prompt. Enter, like OFF,
  // 0, N and NO, unlocks.
  if (word == "ON" || word == "1" || word == "Y" || word == "YES") lock = true;
  else if (!(word.empty() || word == "OFF" || word == "0" || word == "N" || word == "NO"))
    return StepOutcome::failed("请输入 On 或 Off");
  const EntityRecord* entity = doc.get_entity(viewport_);
  if (!entity || !entity_is<ViewportEntity>(*entity)) return finish(StepOutcome::failed("Invalid viewport"));
  EntityRecord changed = *entity;
  // Only the locked flag differs from the stored entity.
  entity_as<ViewportEntity>(changed).locked = lock;
  doc.replace_entity(viewport_, std::move(changed));
  return finish(StepOutcome::notice(lock ? "Viewport locked" : "Viewport unlocked"));
}

}  // namespace cad::view
