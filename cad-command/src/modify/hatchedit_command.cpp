/*
 * Edits one hatch: a pick or a preselected hatch sets hatch_, then an option loop changes its
 * associativity, scale, angle, name or islands until 完成 or an empty entry. take_text and
 * take_value hand numbers and words back and forth according to the stage. Every change goes
 * through edit, which writes the hatch back only when something actually differs.
 */
#include "modify/hatchedit_command.h"

#include <cmath>

#include "cad/command/selection/selection.h"
#include "cad/core/number_text.h"
#include "inquiry/area_command.h"
#include "cad/geom/angles.h"

namespace cad::modify {
namespace {

constexpr double kWiden = 8.0;
using geom::kRadiansPerDegree;

}  // namespace

// Passes kWiden as the widening, so a point up to 8 units outside a hatch's box still counts as a
// hit.
std::optional<EntityId> pick_by_widened_box(const Document& doc, Point2D p) { return pick_by_box(doc, p, kWiden); }

std::optional<CommandPrompt> HatcheditCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Pick: return asking({"选择填充对象:", {}, true, false, false});
    case Stage::Option:
      return asking({"输入选项 [关联(A)/比例(S)/角度(G)/图案名(N)/删岛(I)/完成]:",
                     {"关联", "比例", "角度", "图案名", "删岛", "完成"},
                     false,
                     true,
                     false});
    case Stage::Scale: return asking({"指定图案比例:", {}, false, true, true});
    case Stage::Angle: return asking({"指定图案角度(度):", {}, false, true, true});
    case Stage::Name: return asking({"指定图案名称:", {}, false, true, false});
  }
  return std::nullopt;
}

bool HatcheditCommand::use_preselection(std::string_view text) {
  preselected_ = inquiry::preselected_ids(text);
  return !preselected_.empty();
}

// The first preselected id that still exists and is a hatch skips the Pick stage; if none
// qualifies, the command asks for a pick.
void HatcheditCommand::on_start(const Document& doc) {
  for (const EntityId& id : preselected_) {
    const EntityRecord* e = doc.get_entity(id);
    if (e && entity_is<Hatch>(*e)) {
      hatch_ = id;
      stage_ = Stage::Option;
      return;
    }
  }
}

StepOutcome HatcheditCommand::take_point(Point2D point, Document& doc) {
  if (stage_ != Stage::Pick) return StepOutcome::ignored();
  const auto id = pick_by_widened_box(doc, point);
  if (!id) return StepOutcome::notice("未找到填充");
  if (!entity_is<Hatch>(*doc.get_entity(*id))) return StepOutcome::notice("请选择填充对象");
  hatch_ = id;
  stage_ = Stage::Option;
  return StepOutcome::proceed();
}

template <class Change>
StepOutcome HatcheditCommand::edit(Document& doc, Change change) {
  // edit works on a copy: the lambda changes the copy's Hatch, and the stored record is replaced
  // only if the copy differs. The lambda's outcome is returned either way.
  const EntityRecord* found = hatch_ ? doc.get_entity(*hatch_) : nullptr;
  if (!found) return StepOutcome::notice("未选择填充");
  if (!entity_is<Hatch>(*found)) return StepOutcome::notice("对象不是填充");
  EntityRecord changed = *found;
  StepOutcome outcome = change(entity_as<Hatch>(changed));
  if (!(changed == *found)) doc.replace_entity(*hatch_, std::move(changed));
  return outcome;
}

StepOutcome HatcheditCommand::take_value(double value, Document& doc) {
  if (stage_ == Stage::Scale) {
    // The negated test also rejects NaN, since NaN > 0 is false. Zero and negative scales give a
    // notice and keep the Scale step.
    if (!(value > 0) || !std::isfinite(value)) return StepOutcome::notice("比例必须为正");
    // The stage returns to Option before the edit, so the option prompt follows even when edit
    // reports no hatch.
    stage_ = Stage::Option;
    return edit(doc, [&](Hatch& h) {
      h.pattern_scale = value;
      return StepOutcome::proceed();
    });
  }
  if (stage_ == Stage::Angle) {
    if (!std::isfinite(value)) return StepOutcome::notice("请输入数值");
    stage_ = Stage::Option;
    return edit(doc, [&](Hatch& h) {
      // Angles are typed in degrees and stored in radians: 90 becomes about 1.5708.
      h.pattern_angle = value * kRadiansPerDegree;
      return StepOutcome::proceed();
    });
  }
  // A value at any other stage is formatted as text and handled as typed. At the Name step a typed
  // 5 becomes the pattern name; at the Option step it is an unknown option.
  return take_text(format_real(value), doc);
}

StepOutcome HatcheditCommand::take_text(std::string_view text, Document& doc) {
  switch (stage_) {
    case Stage::Pick: return StepOutcome::notice("未选择填充");
    case Stage::Option: return take_option(text, doc);
    case Stage::Scale:
    case Stage::Angle: {
      const auto number = parse_real(text);
      if (!number) return StepOutcome::notice("请输入数值");
      return take_value(*number, doc);
    }
    case Stage::Name:
      if (text.empty()) return StepOutcome::notice("图案名不能为空");
      stage_ = Stage::Option;
      return edit(doc, [&](Hatch& h) {
        h.pattern_name = std::string(text);
        return StepOutcome::proceed();
      });
  }
  return StepOutcome::ignored();
}

StepOutcome HatcheditCommand::take_option(std::string_view text, Document& doc) {
  const std::string word = settings::upper_word(text);
  if (word == "A" || text == "关联")
    return edit(doc, [](Hatch& h) {
      h.associative = !h.associative;
      return StepOutcome::notice(h.associative ? "关联 = 开" : "关联 = 关");
    });
  if (word == "I" || text == "删岛")
    return edit(doc, [](Hatch& h) {
      // With one boundary loop or none there are no islands to drop; otherwise only the first
      // boundary is kept.
      if (h.boundaries.size() <= 1) return StepOutcome::notice("无额外岛可删");
      h.boundaries.resize(1);
      return StepOutcome::proceed();
    });
  if (word == "S" || text == "比例") stage_ = Stage::Scale;
  else if (word == "G" || text == "角度") stage_ = Stage::Angle;
  else if (word == "N" || text == "图案名") stage_ = Stage::Name;
  else if (text == "完成" || word.empty()) return finish(StepOutcome::proceed());
  else return StepOutcome::notice("未知选项");
  return StepOutcome::proceed();
}

}  // namespace cad::modify
