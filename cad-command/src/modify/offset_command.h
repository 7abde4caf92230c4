// OFFSET: the shared selection, then a distance, then a point on the side
// to offset toward; one offset of the whole selection ends the command.
#pragma once

#include <optional>
#include <vector>

#include "modify/select_then_points.h"

namespace cad::modify {

class OffsetCommand final : public SelectThenPointsCommand {
 public:
  OffsetCommand() : SelectThenPointsCommand("OFFSET") {}

  // "sel:" (or no prefix) and ids split at blanks, commas and semicolons
  // select those ids and ask for the distance; a number alone sets the
  // distance, and with entities already chosen asks for the side.
  bool use_preselection(std::string_view text) override;
  // The entities the last offset made.
  const std::vector<EntityId>& made() const { return made_; }

 protected:
  std::string_view after_selection() const override { return "输入距离"; }
  CommandPrompt point_prompt() const override;
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_value(double value, Document& doc) override;

 private:
  // The distance has been asked for and given, or came with the command.
  bool asking_side_ = false;
  std::optional<double> distance_;
  std::vector<EntityId> made_;
};

}  // namespace cad::modify
