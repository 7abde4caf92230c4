// TRIM and EXTEND: first the cutting edges or boundaries (picks, EXTEND's
// fence, or every entity after a right click with none chosen), then one
// pick per entity to trim or extend until a right click ends the command.
#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "cad/command/interactive_command.h"
#include "cad/geom/pick.h"
#include "cad/geom/trim.h"

namespace cad::modify {

// The edge phase both commands share: picked entities in pick order, the
// Edge keyword, and "every entity" after a right click with none chosen.
class EdgesThenTargetsCommand : public InteractiveCommand {
 public:
  CommandStatus command_status() const final { return status_; }
  StepOutcome handle_input(const CommandInput& input, Document& doc) final;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() final { status_ = CommandStatus::Cancelled; }
  // Edges and targets alike are picked.
  bool picks_objects() const override { return true; }

 protected:
  // "Edge=延伸" or "Edge=无".
  std::string edge_label() const { return edge_mode_ ? "延伸" : "无"; }
  bool choosing_edges() const { return choosing_edges_; }
  bool edge_mode() const { return edge_mode_; }
  // Every entity is an edge and a target: a pick is cut by all the others.
  bool every_entity() const { return every_entity_; }
  const std::vector<EntityId>& edges() const { return edges_; }
  void add_edge(const EntityId& id);
  // The edges now: the chosen ones, or every entity of the drawing.
  std::vector<EntityId> current_edges(const Document& doc) const;

  virtual geom::TrimPick pick_mode() const = 0;
  // A point in the edge phase that is not a pick (EXTEND's fence).
  virtual std::optional<StepOutcome> take_edge_point(Point2D /*point*/, Document& /*doc*/) { return std::nullopt; }
  virtual void edges_chosen(Document& /*doc*/) {}
  virtual StepOutcome take_target(const EntityId& target, Point2D pick, Document& doc) = 0;

 private:
  CommandStatus status_ = CommandStatus::Active;
  bool choosing_edges_ = true;
  bool edge_mode_ = false;
  bool every_entity_ = false;
  std::vector<EntityId> edges_;
  std::unordered_set<EntityId> edge_set_;
};

class TrimCommand final : public EdgesThenTargetsCommand {
 public:
  std::string command_name() const override { return "TRIM"; }
  std::optional<CommandPrompt> current_prompt() const override;

 protected:
  geom::TrimPick pick_mode() const override { return geom::TrimPick::Trim; }
  StepOutcome take_target(const EntityId& target, Point2D pick, Document& doc) override;

 private:
  std::size_t created_ = 0;
};

class ExtendCommand final : public EdgesThenTargetsCommand {
 public:
  std::string command_name() const override { return "EXTEND"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  // A fence is drawn through points.
  bool picks_objects() const override { return fence_ == Fence::None; }

 protected:
  geom::TrimPick pick_mode() const override { return geom::TrimPick::Extend; }
  std::optional<StepOutcome> take_edge_point(Point2D point, Document& doc) override;
  void edges_chosen(Document& doc) override;
  StepOutcome take_target(const EntityId& target, Point2D pick, Document& doc) override;

 private:
  enum class Fence { None, FirstPoint, SecondPoint };
  Fence fence_ = Fence::None;
  Point2D fence_start_;
  // Built once when the boundaries are chosen.
  std::vector<geom::BoundaryPiece> pieces_;
  std::size_t extended_ = 0;
};

}  // namespace cad::modify
