/*
 * Tests fit_to_sheet and sheet_size, which turn a page setup and the drawing's extents into a
 * sheet in millimetres and a transform from drawing units onto it. The transform's scale fits the
 * extents inside the margins. Its offsets place the fitted extents' lower-left corner, measured
 * from the sheet's lower left, and map then turns y downward for the sheet. Failures come back as
 * an OpResult, with the margins checked before the extents.
 */
#include "cad/render/plot_transform.h"

#include <gtest/gtest.h>

namespace cad::render {
namespace {

// Builds a page setup from paper, orientation and margins only; a default PaperSize{} gives the
// 210 × 297 sheet these tests expect.
PageSetup setup(PaperSize paper, Orientation orientation, Margins margins) {
  PageSetup s;
  s.paper = paper;
  s.orientation = orientation;
  s.margins = margins;
  return s;
}

// An extents box in the z = 0 plane from (x0, y0) to (x1, y1).
Box3 box(double x0, double y0, double x1, double y1) { return {{x0, y0, 0}, {x1, y1, 0}}; }

TEST(PlotTransform, FitsAndCentresTheExtentsInThePrintableArea) {
  // The printable area is 190 × 277, so scale = min(190 / 100, 277 / 50) = 1.9. The plot is 190 ×
  // 95, flush with the side margins at x = 10 and centred upright at (277 − 95) / 2 + 10 = 101.
  const auto fitted = fit_to_sheet(setup({}, Orientation::Portrait, {10, 10, 10, 10}), box(0, 0, 100, 50));
  const auto& frame = std::get<PlotFrame>(fitted);
  EXPECT_DOUBLE_EQ(frame.sheet.width, 210);
  EXPECT_DOUBLE_EQ(frame.sheet.height, 297);
  EXPECT_DOUBLE_EQ(frame.transform.scale, 1.9);
  EXPECT_DOUBLE_EQ(frame.transform.offset_x, 10);
  EXPECT_DOUBLE_EQ(frame.transform.offset_y, 101);
}

TEST(PlotTransform, MapsTheExtentsUprightOntoTheSheet) {
  // Extents away from the origin land where those at the origin would.
  const auto fitted = fit_to_sheet(setup({}, Orientation::Portrait, {10, 10, 10, 10}), box(500, -80, 600, -30));
  const PlotTransform& t = std::get<PlotFrame>(fitted).transform;
  // (500, −80) lands where (0, 0) lands in the first test, and (600, −30) lands at x 200, 95
  // higher at y 101. length scales a distance with no offset: 10 × 1.9 = 19.
  const Point2D lower_left = t.map({500, -80}), upper_right = t.map({600, -30});
  EXPECT_NEAR(lower_left.x, 10, 1e-9);
  EXPECT_NEAR(lower_left.y, 297 - 101, 1e-9);
  EXPECT_NEAR(upper_right.x, 200, 1e-9);
  EXPECT_NEAR(upper_right.y, 297 - 101 - 95, 1e-9);
  EXPECT_DOUBLE_EQ(t.length(10), 19);
}

TEST(PlotTransform, SheetSizes) {
  struct Case {
    PaperSize paper;
    Orientation orientation;
    double width, height;
  } cases[] = {
      {{PaperSize::Kind::A4}, Orientation::Portrait, 210, 297},
      {{PaperSize::Kind::A4}, Orientation::Landscape, 297, 210},
      {{PaperSize::Kind::A0}, Orientation::Portrait, 841, 1189},
      {{PaperSize::Kind::Letter}, Orientation::Landscape, 279.4, 215.9},
      {{PaperSize::Kind::AnsiE}, Orientation::Portrait, 863.6, 1117.6},
      {{PaperSize::Kind::Custom, 100, 50}, Orientation::Portrait, 100, 50},
      {{PaperSize::Kind::Custom, 100, 50}, Orientation::Landscape, 50, 100},
  };
  for (const Case& c : cases) {
    const SheetSize sheet = sheet_size(setup(c.paper, c.orientation, {}));
    EXPECT_DOUBLE_EQ(sheet.width, c.width) << c.paper.name();
    EXPECT_DOUBLE_EQ(sheet.height, c.height) << c.paper.name();
  }
}

TEST(PlotTransform, Refusals) {
  struct Case {
    const char* what;
    Margins margins;
    std::optional<Box3> extents;
    std::string_view message;
  } cases[] = {
      {"margins wider than the paper", {150, 150, 10, 10}, box(0, 0, 1, 1), kMarginsExceedPaper},
      {"margins first, even without extents", {150, 150, 10, 10}, std::nullopt, kMarginsExceedPaper},
      {"margins as tall as the paper", {0, 0, 200, 97}, box(0, 0, 1, 1), kMarginsExceedPaper},
      {"no extents", {}, std::nullopt, kDrawingEmpty},
      {"extents without height", {}, box(0, 5, 10, 5), kDrawingEmpty},
      {"extents without width", {}, box(3, 0, 3, 10), kDrawingEmpty},
  };
  for (const Case& c : cases) {
    const auto fitted = fit_to_sheet(setup({}, Orientation::Portrait, c.margins), c.extents);
    ASSERT_TRUE(std::holds_alternative<OpResult>(fitted)) << c.what;
    EXPECT_EQ(std::get<OpResult>(fitted).message, c.message) << c.what;
  }
}

}  // namespace
}  // namespace cad::render
