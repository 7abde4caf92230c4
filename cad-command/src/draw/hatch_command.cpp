#include "draw/hatch_command.h"

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "cad/geom/boundary.h"
#include "draw/new_entity.h"

namespace cad::draw {
namespace {

std::string_view on_off(bool on) { return on ? "开" : "关"; }

}  // namespace

std::optional<CommandPrompt> HatchCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{fmt::format("拾取内部点以确定边界或 [岛(I)]（岛={}）:", on_off(islands_)), {"岛(I)"}, true, true,
                       false};
}

StepOutcome HatchCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string keyword = keyword_of(text);
  // Anything else, a typed point among it, is left to the session.
  if (keyword != "I" && keyword != "ISLAND" && keyword != "岛") return StepOutcome::ignored();
  islands_ = !islands_;
  return StepOutcome::notice(fmt::format("岛检测 = {}", on_off(islands_)));
}

StepOutcome HatchCommand::take_point(Point2D point, Document& doc) {
  std::vector<std::vector<Point3D>> loops =
      geom::trace_boundary(doc, point, islands_, working_space(doc.layouts().space()));
  if (loops.empty()) return StepOutcome::failed("未找到闭合边界，请先绘制闭合线段环");
  Hatch hatch = make::hatch("SOLID", std::move(loops));
  hatch.pattern_scale = 1.0;
  hatch.pattern_angle = 0.0;
  hatch.associative = true;
  created_ = add_with_current_properties(doc, std::move(hatch));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::draw
