/*
 * Turns the PICKBOX and APERTURE system variables from pixels into drawing units, and keeps a
 * per-thread pick reach. PickReachScope sets that reach and puts back the one before it, so nested
 * scopes unwind in order.
 */
#include "cad/geom/pick_reach.h"

#include <cmath>
#include <string_view>

namespace cad::geom {
namespace {

// One engine handles one input at a time on its own thread; engines on other
// threads keep their own reach.
thread_local std::optional<double> current_reach;

// An integer setting is tried first, then a real one, which must be finite.
std::optional<double> number_of(const SysvarTable& vars, std::string_view name) {
  if (const auto i = vars.get_int(name)) return static_cast<double>(*i);
  if (const auto r = vars.get_real(name); r && std::isfinite(*r)) return *r;
  return std::nullopt;
}

}  // namespace

double pixels_in_units(double pixels, double view_scale) {
  // A non-finite or non-positive scale falls back to 1. Example: 10 pixels at a scale of 2 give 5
  // units.
  const double scale = std::isfinite(view_scale) && view_scale > 0 ? view_scale : 1.0;
  return pixels / scale;
}

double pickbox_reach(const SysvarTable& vars, double view_scale) {
  const auto pixels = number_of(vars, "PICKBOX");
  // PICKBOX may be 0, while APERTURE must be positive; otherwise the default is used.
  return pixels_in_units(pixels && *pixels >= 0 ? *pixels : kDefaultPickbox, view_scale);
}

double aperture_reach(const SysvarTable& vars, double view_scale) {
  const auto pixels = number_of(vars, "APERTURE");
  return pixels_in_units(pixels && *pixels > 0 ? *pixels : kDefaultAperture, view_scale);
}

std::optional<double> scoped_pick_reach() { return current_reach; }

// The reach in force before this scope is saved so the destructor can put it back.
PickReachScope::PickReachScope(double reach) : previous_(current_reach) { current_reach = reach; }

PickReachScope::~PickReachScope() { current_reach = previous_; }

}  // namespace cad::geom
