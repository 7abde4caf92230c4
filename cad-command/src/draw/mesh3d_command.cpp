/*
 * 3DMESH reads M and then N as typed values, then takes points until there are M×N of them. The
 * points become a PolyMesh lifted to ELEVATION, or to 0 when ELEVATION is unset. Points picked
 * before N is known are ignored.
 */
#include "draw/mesh3d_command.h"

#include <cmath>

#include <fmt/format.h>

#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> Mesh3DCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (m_ == 0) return CommandPrompt{"输入 M 方向数量:", {}, false, false, true};
  if (n_ == 0) return CommandPrompt{"输入 N 方向数量:", {}, false, false, true};
  return CommandPrompt{fmt::format("指定顶点 {} / {}:", points_.size() + 1, vertex_count()), {}, true, false, false};
}

StepOutcome Mesh3DCommand::handle_value(double value, Document&) {
  if (is_finished(command_status()) || n_ != 0) return StepOutcome::ignored();
  // Rounded first, so 2.6 counts as 3; the negated range test also refuses NaN.
  const double count = std::round(value);
  if (!(count >= kMinCount && count <= kMaxCount))
    return StepOutcome::failed(m_ == 0 ? "M 必须在 2 到 200 之间" : "N 必须在 2 到 200 之间");
  (m_ == 0 ? m_ : n_) = static_cast<std::uint32_t>(count);
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome Mesh3DCommand::take_point(Point2D point, Document& doc) {
  if (n_ == 0) return StepOutcome::ignored();
  append(point);
  // Example: M=3 and N=4 need 12 picks before the mesh is made.
  if (points_.size() < vertex_count()) return StepOutcome::proceed();
  PolyMesh mesh;
  mesh.props = EntityProperties::fresh();
  mesh.m_count = m_;
  mesh.n_count = n_;
  mesh.vertices = at_height(points_, doc.sysvars().get_real("ELEVATION").value_or(0.0));
  return made(add_with_current_properties(doc, std::move(mesh)));
}

}  // namespace cad::draw
