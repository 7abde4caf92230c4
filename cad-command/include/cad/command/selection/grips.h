// Grips: the handles of one held entity, the active (hot) grip and the grip
// mode, and the edits a grip drag makes in each mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad/core/entities.h"

namespace cad {

enum class GripKind : std::uint8_t { Endpoint, Midpoint, Center, Start, End };
enum class GripMode : std::uint8_t { Stretch, Move, Rotate, Scale, Mirror };

const char* grip_kind_name(GripKind kind);
const char* grip_mode_name(GripMode mode);

struct Grip {
  double x = 0, y = 0;
  std::uint32_t index = 0;
  GripKind kind = GripKind::Endpoint;
  std::uint8_t state = 0;  // 0 normal, 2 hot
};

// The grips of an entity, in their fixed order (none for most annotation kinds).
std::vector<Grip> grips_of(const EntityRecord& entity);

// Moves grip `index` of the entity to `p`; false (entity unchanged) when the
// kind or grip has no stretch edit.
bool stretch_grip(EntityRecord& entity, std::uint32_t index, GripKind kind, Point2D p);

// The Move, Rotate, Scale or Mirror edit about grip point `g` towards `p`;
// false (entity unchanged) for kinds without grip edits.
bool mode_edit(EntityRecord& entity, GripMode mode, Point2D g, Point2D p);

struct GripState {
  std::optional<EntityId> held;
  std::vector<Grip> grips;
  std::optional<std::uint32_t> active;
  GripMode mode = GripMode::Stretch;

  void reset() { *this = GripState{}; }
  void hold(const EntityId& id, std::vector<Grip> list) {
    held = id;
    grips = std::move(list);
    active.reset();
  }
  // The held entity changed (a grip drag, a command, UNDO): its grips stand
  // where it now is, the active grip and the mode kept.
  void refresh(std::vector<Grip> list) {
    for (std::size_t i = 0; i < list.size() && i < grips.size(); ++i) list[i].state = grips[i].state;
    grips = std::move(list);
  }
};

}  // namespace cad
