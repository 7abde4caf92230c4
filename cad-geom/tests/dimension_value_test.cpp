// The value a dimension shows: stored measurements as they are kept, the
// worked-out value where none is stored, the sign of each kind, decimals from
// DIMDEC and the text override.
#include <gtest/gtest.h>

#include <numbers>

#include "cad/core/entity_factory.h"
#include "cad/geom/dimension_value.h"

using namespace cad;

namespace dimension_value_test {

// A measurement of 0 counts as none stored: the "without a measurement" case expects the value
// worked out from the points.
DimensionEntity dim_of(DimensionType type, double measurement = 0.0, double rotation = 0.0) {
  DimensionEntity d = make::dimension(type);
  d.actual_measurement = measurement;
  d.rotation = rotation;
  return d;
}

TEST(DimensionValue, EachKindShowsItsValueWithItsSign) {
  constexpr double kPi = std::numbers::pi;
  struct Case {
    const char* what;
    DimensionEntity dim;
    std::string text;
  };
  // Worked values: with rotation 0 the linear dimension from (0,0) to (3,4) measures along x,
  // giving 3; turned by π/2 it measures along y, giving 4. The aligned points (60,80) and (30,40)
  // are 50 apart. Radius 5 shows ⌀10, and a stored 10 is taken as the diameter itself. A stored
  // angle π/4 is read as radians and shown as 45°. An arc of radius 2 over π/2 is π, about 3.14.
  // An ordinate reads its first point's x or y, and -0.001 rounds to 0.00 with no minus.
  const std::vector<Case> cases = {
      {"linear, stored", dim_of(dimension::Linear{{0, 0, 0}, {3, 4, 0}}, 5.0), "5.00"},
      {"linear without a measurement runs along its rotation", dim_of(dimension::Linear{{0, 0, 0}, {3, 4, 0}}), "3.00"},
      {"linear turned upright", dim_of(dimension::Linear{{0, 0, 0}, {3, 4, 0}}, 0.0, kPi / 2), "4.00"},
      {"aligned: the distance", dim_of(dimension::Aligned{{60, 80, 0}, {30, 40, 0}}), "50.00"},
      {"radial", dim_of(dimension::Radial{{0, 0, 0}, 10}), "R10.00"},
      {"diametric: twice the radius", dim_of(dimension::Diametric{{0, 0, 0}, 5}), "⌀10.00"},
      {"diametric, stored as the diameter", dim_of(dimension::Diametric{{0, 0, 0}, 5}, 10.0), "⌀10.00"},
      {"angular in degrees", dim_of(dimension::Angular{{0, 0, 0}, 0, kPi / 2}), "90.00°"},
      {"angular: the smaller sweep", dim_of(dimension::Angular{{0, 0, 0}, kPi / 2, 0}), "90.00°"},
      {"angular across the zero direction", dim_of(dimension::Angular{{0, 0, 0}, 7 * kPi / 4, kPi / 4}), "90.00°"},
      {"angular, stored in radians", dim_of(dimension::Angular{{0, 0, 0}, 0, 1}, kPi / 4), "45.00°"},
      {"arc length", dim_of(dimension::ArcLength{{0, 0, 0}, 0, kPi / 2, 2}), "⌒3.14"},
      {"jogged: the radius", dim_of(dimension::Jogged{{0, 0, 0}, 7, 45, 3}), "R7.00"},
      {"ordinate along x", dim_of(dimension::Ordinate{{12.5, 3, 0}, {20, 3, 0}, dimension::Ordinate::Axis::X}), "12.50"},
      {"ordinate along y", dim_of(dimension::Ordinate{{12.5, -3, 0}, {12.5, 9, 0}, dimension::Ordinate::Axis::Y}), "-3.00"},
      {"a value rounding to zero has no sign", dim_of(dimension::Ordinate{{-0.001, 0, 0}, {}, dimension::Ordinate::Axis::X}), "0.00"},
  };
  // The second argument is the number of decimals written.
  for (const Case& c : cases) EXPECT_EQ(geom::dimension_text(c.dim, 2), c.text) << c.what;
}

TEST(DimensionValue, TheTextOverrideStandsUnlessItIsTheValueMark) {
  DimensionEntity d = dim_of(dimension::Radial{{0, 0, 0}, 10});
  // "<>" stands for the worked-out value, so it is replaced; any other override is shown as
  // written.
  d.text_override = "<>";
  EXPECT_EQ(geom::dimension_text(d, 1), "R10.0");
  d.text_override = "TYP. R10";
  EXPECT_EQ(geom::dimension_text(d, 1), "TYP. R10");
}

TEST(DimensionValue, DecimalsComeFromDimdecHeldToTheirRange) {
  struct Case {
    const char* what;
    std::optional<SysvarValue> dimdec;
    int decimals;
  };
  // A missing DIMDEC and the out-of-range -1 both give 2; 12 is held at 8; the real 3.0 is read as
  // 3.
  const std::vector<Case> cases = {
      {"the default", std::nullopt, 2},   {"an integer", SysvarValue{std::int64_t{4}}, 4},
      {"negative", SysvarValue{std::int64_t{-1}}, 2}, {"above eight", SysvarValue{std::int64_t{12}}, 8},
      {"a real", SysvarValue{3.0}, 3},
  };
  for (const Case& c : cases) {
    SysvarTable vars;
    // Left unset for the nullopt case, so the default path is the one tested.
    if (c.dimdec) vars.set("DIMDEC", *c.dimdec);
    EXPECT_EQ(geom::dimension_decimals(vars), c.decimals) << c.what;
  }
  // With zero decimals the value is written with no decimal point.
  EXPECT_EQ(geom::dimension_text(dim_of(dimension::Aligned{{0, 0, 0}, {1, 0, 0}}), 0), "1");
}

}  // namespace dimension_value_test
