// How an entity's linetype is named: the drawing's own spelling of it (a
// file may say DASHED, dashed or DOT), the value a name stands for, and the
// dash patterns of the standard linetypes for a drawing whose table lacks
// them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cad/core/properties.h"

namespace cad {

// The value a linetype name stands for, compared without regard to case
// ("DOT" and "DOTTED" both give Dotted); nothing for any other name.
std::optional<Linetype> standard_linetype(std::string_view name);

// Sets the linetype a file or a command names: one of the standard values
// (keeping the spelling when it is not the usual one), else Named with the
// name kept. An empty name gives ByLayer.
void set_linetype_by_name(EntityProperties& props, std::string_view name);

// The name under which the entity's linetype is written and looked up in
// the linetype table: its kept spelling, else the usual one ("ByLayer",
// "ByBlock", "Continuous", "DASHED", ...).
std::string linetype_name_of(const EntityProperties& props);

// Gives `to` the linetype of `from`, its kept name included.
void copy_linetype(const EntityProperties& from, EntityProperties& to);

// A standard linetype's description and dash lengths (positive a dash,
// negative a gap, 0 a dot) in drawing units at a linetype scale of 1.
struct StandardLinetype {
  std::string_view name;
  std::string_view description;
  std::span<const double> dashes;
};
// Nothing for ByLayer, ByBlock, Continuous and names that are not standard.
std::optional<StandardLinetype> standard_linetype_pattern(std::string_view name);

}  // namespace cad
