// How far picks and object snaps reach, in drawing units: a number of screen
// pixels (PICKBOX for picks, APERTURE for snaps) at the zoom the pointer is
// seen at, so a pick means the same on a plan in millimetres as on a detail
// zoomed close.
//
// Commands pick through the pickers of pick.h and entity_pick.h with a
// document and a point only; the session that hands a command its input knows
// the zoom, so it states the reach for the picks made while the input is
// handled (PickReachScope). A picker called outside any such scope (a
// drawing handled without a view) keeps its own reach in drawing units.
#pragma once

#include <optional>

#include "cad/core/sysvars.h"

namespace cad::geom {

inline constexpr double kDefaultPickbox = 3.0;    // pixels
inline constexpr double kDefaultAperture = 10.0;  // pixels

// `pixels` in drawing units at `view_scale` pixels per unit; a scale that is
// not a positive finite number counts as 1.
double pixels_in_units(double pixels, double view_scale);

// PICKBOX pixels (3 when it is not a number from 0 up) in drawing units.
double pickbox_reach(const SysvarTable& vars, double view_scale);
// APERTURE pixels (10 when it is not a number above 0) in drawing units.
double aperture_reach(const SysvarTable& vars, double view_scale);

// The reach stated for the picks of the input being handled, if any.
std::optional<double> scoped_pick_reach();

// States the reach of every pick made while it lives; scopes nest.
class PickReachScope {
 public:
  explicit PickReachScope(double reach);
  ~PickReachScope();
  PickReachScope(const PickReachScope&) = delete;
  PickReachScope& operator=(const PickReachScope&) = delete;

 private:
  std::optional<double> previous_;
};

}  // namespace cad::geom
