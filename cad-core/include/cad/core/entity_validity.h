// What an entity must be before the drawing holds it: every coordinate and
// size a finite number, and no size its kind cannot have (a circle of radius
// zero, a dimension between two coincident points). The commands, LISP, the
// interchange import and the file readers all ask this one test, so a value
// that one route refuses no other route can store, and a stored drawing can
// always be saved and opened again.
#pragma once

#include <optional>
#include <string_view>

#include "cad/core/entities.h"

namespace cad {

// The refusal of a value that is not a finite number, or overflowed.
inline constexpr std::string_view kValueOutOfRange = "坐标超出范围";
inline constexpr std::string_view kRadiusNotPositive = "半径必须为正数";
inline constexpr std::string_view kDimensionPointsCoincide = "标注的两个定义点不能重合";
inline constexpr std::string_view kSizeNotPositive = "尺寸必须为正数";

// Why the entity cannot be stored (one of the texts above), or nothing when it can.
std::optional<std::string_view> entity_fault(const EntityRecord& entity);

}  // namespace cad
