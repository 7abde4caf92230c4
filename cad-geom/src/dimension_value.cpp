// Values of the dimension kinds. A stored measurement is taken as DXF keeps
// it: a diameter for a diametric dimension and radians for an angle.
#include "cad/geom/dimension_value.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace cad::geom {
namespace {

constexpr double kNoMeasurement = 1e-12;

double planar_distance(const Point3D& a, const Point3D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The smaller of the two sweeps between two directions, in radians.
double smaller_sweep(double start, double end) {
  double sweep = std::fmod(std::fabs(end - start), 2.0 * std::numbers::pi);
  if (sweep > std::numbers::pi) sweep = 2.0 * std::numbers::pi - sweep;
  return sweep;
}

}  // namespace

DimensionValue dimension_value(const DimensionEntity& dim) {
  const double stored = dim.actual_measurement;
  const bool measured = std::fabs(stored) > kNoMeasurement;
  return std::visit(
      [&](const auto& d) -> DimensionValue {
        using T = std::decay_t<decltype(d)>;
        namespace k = dimension;
        if constexpr (std::is_same_v<T, k::Linear>) {
          // Measured along the dimension line, which runs at the rotation.
          const double along = std::fabs((d.end.x - d.start.x) * std::cos(dim.rotation) +
                                         (d.end.y - d.start.y) * std::sin(dim.rotation));
          return {measured ? stored : along, "", ""};
        } else if constexpr (std::is_same_v<T, k::Aligned>) {
          return {measured ? stored : planar_distance(d.start, d.end), "", ""};
        } else if constexpr (std::is_same_v<T, k::Angular>) {
          const double radians = measured ? stored : smaller_sweep(d.start_angle, d.end_angle);
          return {radians * 180.0 / std::numbers::pi, "", "°"};
        } else if constexpr (std::is_same_v<T, k::Radial> || std::is_same_v<T, k::Jogged>) {
          return {measured ? stored : d.radius, "R", ""};
        } else if constexpr (std::is_same_v<T, k::Diametric>) {
          return {measured ? stored : 2.0 * d.radius, "⌀", ""};
        } else if constexpr (std::is_same_v<T, k::ArcLength>) {
          // The arc sign before the value, as drawings mark an arc's length.
          return {measured ? stored : d.radius * std::fabs(d.end_angle - d.start_angle), "⌒", ""};
        } else {
          const double coordinate = d.axis == k::Ordinate::Axis::X ? d.feature.x : d.feature.y;
          return {measured ? stored : coordinate, "", ""};
        }
      },
      dim.dimension_type);
}

int dimension_decimals(const SysvarTable& sysvars) {
  std::int64_t decimals = kDefaultDimensionDecimals;
  if (const auto integer = sysvars.get_int("DIMDEC")) decimals = *integer;
  else if (const auto real = sysvars.get_real("DIMDEC"); real && std::isfinite(*real))
    decimals = static_cast<std::int64_t>(std::clamp(*real, -1.0, double{kMostDimensionDecimals}));
  if (decimals < 0) decimals = kDefaultDimensionDecimals;
  return static_cast<int>(std::min<std::int64_t>(decimals, kMostDimensionDecimals));
}

std::string dimension_text(const DimensionEntity& dim, int decimals) {
  if (!dim.text_override.empty() && dim.text_override != "<>") return dim.text_override;
  const DimensionValue shown = dimension_value(dim);
  const int places = std::clamp(decimals, 0, kMostDimensionDecimals);
  // A value that rounds to zero shows no minus sign.
  const double value = std::fabs(shown.value) < 0.5 * std::pow(10.0, -places) ? 0.0 : shown.value;
  return fmt::format("{}{:.{}f}{}", shown.prefix, value, places, shown.suffix);
}

}  // namespace cad::geom
