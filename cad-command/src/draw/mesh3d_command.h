// 3DMESH: the vertex counts M and N (2 to 200 each), then the M x N vertices
// in picking order, lifted to the current elevation. Started by name only.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class Mesh3DCommand final : public PointListCommand {
 public:
  static constexpr std::uint32_t kMinCount = 2;
  static constexpr std::uint32_t kMaxCount = 200;

  std::string command_name() const override { return "3DMESH"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_value(double value, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  std::size_t vertex_count() const { return std::size_t{m_} * n_; }

  std::uint32_t m_ = 0;  // 0 until given
  std::uint32_t n_ = 0;
};

}  // namespace cad::draw
