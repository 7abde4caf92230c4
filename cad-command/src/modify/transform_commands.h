// MOVE, COPY, ROTATE, SCALE, MIRROR and ALIGN: a selection, then the points
// (or a typed angle or factor) that place the whole entities. Each ends with
// one call of the shared whole-entity edits, so the commands and the page's
// one-call operations change a drawing alike.
#pragma once

#include <optional>
#include <string>

#include "modify/select_then_points.h"

namespace cad::modify {

// A base point, then the input that finishes the command; the rubber band
// runs from the base point to the cursor.
class BasePointCommand : public SelectThenPointsCommand {
 public:
  std::optional<PreviewRecord> preview_geometry() const override;

 protected:
  using SelectThenPointsCommand::SelectThenPointsCommand;

  CommandPrompt point_prompt() const override;
  StepOutcome take_point(Point2D point, Document& doc) override;

  // "NAME: 指定基点: " unless the command names its first point otherwise.
  virtual std::string base_prompt() const { return command_name() + ": 指定基点: "; }
  virtual CommandPrompt second_prompt() const = 0;
  virtual StepOutcome finish_at(Point2D base, Point2D point, Document& doc) = 0;
  // "NAME 完成: n 个对象", the command completed.
  StepOutcome completed_with(std::size_t count);

  std::optional<Point2D> base() const { return base_; }

 private:
  std::optional<Point2D> base_;
};

class MoveCommand : public BasePointCommand {
 public:
  explicit MoveCommand(bool copy = false) : BasePointCommand(copy ? "COPY" : "MOVE"), copy_(copy) {}

 protected:
  std::string selected_prompt(std::size_t count) const override;
  bool right_click_cancels_empty_selection() const override { return false; }
  CommandPrompt second_prompt() const override;
  StepOutcome finish_at(Point2D base, Point2D point, Document& doc) override;

 private:
  bool copy_;
};

class CopyCommand final : public MoveCommand {
 public:
  CopyCommand() : MoveCommand(true) {}
};

// ROTATE and SCALE: after the base point, a number measured from a point or
// typed at the prompt.
class NumberAfterBaseCommand : public BasePointCommand {
 protected:
  using BasePointCommand::BasePointCommand;

  StepOutcome finish_at(Point2D base, Point2D point, Document& doc) final { return apply(measure(base, point), doc); }
  StepOutcome take_value(double value, Document& doc) final;

  virtual double measure(Point2D base, Point2D point) const = 0;
  virtual double typed(double value) const { return value; }
  virtual StepOutcome apply(double number, Document& doc) = 0;
};

class RotateCommand final : public NumberAfterBaseCommand {
 public:
  RotateCommand() : NumberAfterBaseCommand("ROTATE") {}

 protected:
  CommandPrompt second_prompt() const override;
  // The direction of the point from the base, not a turn from a reference.
  double measure(Point2D base, Point2D point) const override;
  double typed(double degrees) const override;
  StepOutcome apply(double radians, Document& doc) override;
};

class ScaleCommand final : public NumberAfterBaseCommand {
 public:
  ScaleCommand() : NumberAfterBaseCommand("SCALE") {}

 protected:
  CommandPrompt second_prompt() const override;
  double measure(Point2D base, Point2D point) const override;
  StepOutcome apply(double factor, Document& doc) override;
};

class MirrorCommand final : public BasePointCommand {
 public:
  MirrorCommand() : BasePointCommand("MIRROR") {}

 protected:
  std::string_view after_selection() const override { return "指定轴第一点"; }
  std::string base_prompt() const override { return "MIRROR: 指定镜像轴第一点: "; }
  CommandPrompt second_prompt() const override;
  StepOutcome finish_at(Point2D first, Point2D second, Document& doc) override;
};

// Two source points, then two destination points; the fourth point aligns.
class AlignCommand final : public SelectThenPointsCommand {
 public:
  AlignCommand() : SelectThenPointsCommand("ALIGN") {}

 protected:
  std::string_view after_selection() const override { return "指定第一个源点"; }
  CommandPrompt point_prompt() const override;
  StepOutcome take_point(Point2D point, Document& doc) override;

 private:
  // First source, second source, first destination; the fourth is the input.
  std::vector<Point2D> points_;
};

}  // namespace cad::modify
