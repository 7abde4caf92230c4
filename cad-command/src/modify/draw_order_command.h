// DRAWORDER (also DRAWORDERFRONT and DRAWORDERBACK): a selection, then the
// option; above and under then take a reference pick. FRONT or BACK typed
// after the name chooses the option ahead, so Enter reorders at once.
#pragma once

#include <optional>

#include "cad/command/edit_operations.h"
#include "modify/select_then_points.h"

namespace cad::modify {

class DrawOrderCommand final : public SelectThenPointsCommand {
 public:
  DrawOrderCommand() : SelectThenPointsCommand("DRAWORDER") {}
  bool use_preselection(std::string_view text) override;

 protected:
  std::string_view after_selection() const override { return "选择次序"; }
  StepOutcome confirm_selection(Document& doc) override;
  std::optional<StepOutcome> nothing_selected() const override { return StepOutcome::failed("请先选择对象"); }
  CommandPrompt point_prompt() const override;
  StepOutcome take_point(Point2D point, Document& doc) override;
  // Above or under asks for the reference object.
  bool picks_objects() const override { return selecting() || mode_.has_value(); }
  StepOutcome take_text(std::string_view text, Document& doc) override;

 private:
  StepOutcome reorder(Document& doc, DrawOrderMode mode, const std::vector<EntityId>& references);

  std::optional<DrawOrderMode> preset_;  // FRONT or BACK typed after the name
  std::optional<DrawOrderMode> mode_;    // Above or Under, waiting for the reference
};

}  // namespace cad::modify
