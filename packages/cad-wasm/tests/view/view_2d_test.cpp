/*
 * Checks View2D. It maps world to screen as x·scale + offset_x and offset_y − y·scale, on an 800
 * by 600 canvas by default. Window, center, extents and scale zooms fit the target into 90 percent
 * of the canvas, or 720 by 540 by default. zoom_at, zoom_window, zoom_center and zoom_scale push
 * the prior view onto a history of at most 32 entries, which zoom_previous pops. pan, set_view and
 * zoom_extents push nothing.
 */
#include "cad/engine/view/view_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/core/non_finite.h"

using namespace cad;

namespace {

using cad::kNaN;
using cad::kInf;

// Compares scale and offsets with EXPECT_DOUBLE_EQ, which allows a few units in the last place.
void expect_view(const View2D& view, double scale, double offset_x, double offset_y) {
  EXPECT_DOUBLE_EQ(view.transform().scale, scale);
  EXPECT_DOUBLE_EQ(view.transform().offset_x, offset_x);
  EXPECT_DOUBLE_EQ(view.transform().offset_y, offset_y);
}

}  // namespace

TEST(View2D, NewViewAnswersItsDefaults) {
  View2D view;
  EXPECT_EQ(view.view_json(), R"({"height":600.0,"offsetX":0.0,"offsetY":0.0,"scale":1.0,"width":800.0})");
}

// At scale 2 with offsets (100, 50), world (10, 5) maps to (100 + 20, 50 − 10) = (120, 40).
TEST(View2D, ScreenAndWorldConvertBothWaysWithTheYAxisTurned) {
  View2D view;
  view.set_view(2.0, 100.0, 50.0);
  EXPECT_EQ(view.world_to_screen(10.0, 5.0), R"({"x":120.0,"y":40.0})");
  EXPECT_EQ(view.screen_to_world(120.0, 40.0), R"({"x":10.0,"y":5.0})");
  // The origin of the screen axis is +0, not -0.
  EXPECT_EQ(view.screen_to_world(100.0, 50.0), R"({"x":0.0,"y":0.0})");
  // Round trips must hold for both large and tiny coordinates.
  for (const Point2D world : {Point2D{-3.25, 7.5}, Point2D{1e6, -2e-3}}) {
    const Point2D back = view.to_world(view.to_screen(world));
    EXPECT_NEAR(back.x, world.x, 1e-9);
    EXPECT_NEAR(back.y, world.y, 1e-9);
  }
}

// A 100-square window gives the smaller of 720/100 and 540/100, which is 5.4. Its centre (50, 50)
// lands at (400, 300), so offset_x = 400 − 270 and offset_y = 300 + 270.
TEST(View2D, ZoomWindowFitsTheRectangleIntoNinetyPercentOfTheCanvas) {
  View2D view;
  EXPECT_EQ(view.zoom_window(0, 0, 100, 100), R"({"scale":5.4,"status":"ok"})");
  expect_view(view, 5.4, 130.0, 570.0);
  // Corners in any order give the same view.
  View2D swapped;
  swapped.zoom_window(100, 100, 0, 0);
  EXPECT_EQ(swapped.transform(), view.transform());
}

TEST(View2D, ZoomWindowOnADegenerateRectangleStaysFinite) {
  View2D view;
  // A zero-height window is limited by its width; a point by the 1e-6 floor.
  view.zoom_window(0, 5, 200, 5);
  // The width limits the fit, giving 720/200 = 3.6 centred on (100, 5).
  expect_view(view, 3.6, 400.0 - 100.0 * 3.6, 300.0 + 5.0 * 3.6);
  view.zoom_window(1, 1, 1, 1);
  EXPECT_DOUBLE_EQ(view.transform().scale, 540.0 / 1e-6);
  // Even with a NaN corner, the scale comes out as 54, the value a 10 by 10 window gives.
  view.zoom_window(kNaN, 0, 10, 10);
  EXPECT_DOUBLE_EQ(view.transform().scale, 54.0);
}

// From the identity view, world (400, −300) lies under the cursor, so scale 2 needs offsets (400 −
// 800, 300 − 600).
TEST(View2D, ZoomAtKeepsTheWorldPointUnderTheCursor) {
  View2D view;
  view.zoom_at(2, 400, 300);
  expect_view(view, 2.0, -400.0, -300.0);
  view.zoom_at(0.25, 123, 456);
  const Point2D under = view.to_world({123, 456});
  view.zoom_at(3, 123, 456);
  EXPECT_DOUBLE_EQ(view.to_world({123, 456}).x, under.x);
  EXPECT_DOUBLE_EQ(view.to_world({123, 456}).y, under.y);
}

// Zero, negative and non-finite factors return false and change neither the view nor the history.
TEST(View2D, ZoomAtRefusesAFactorThatIsNotAPositiveNumber) {
  for (const double factor : {0.0, -2.0, kNaN, kInf, -kInf}) {
    View2D view;
    view.set_view(2.0, 10.0, 20.0);
    EXPECT_FALSE(view.zoom_at(factor, 400, 300)) << factor;
    expect_view(view, 2.0, 10.0, 20.0);
    EXPECT_EQ(view.history_size(), 0u) << "a refused zoom leaves no history entry";
  }
}

// pan adds to the offsets. set_view does not check a zero scale.
TEST(View2D, PanAndSetViewLeaveNoHistory) {
  View2D view;
  view.pan(15, -5);
  expect_view(view, 1.0, 15.0, -5.0);
  view.set_view(0.0, 1.0, 2.0);  // stored as given
  expect_view(view, 0.0, 1.0, 2.0);
  EXPECT_EQ(view.history_size(), 0u);
  EXPECT_EQ(view.zoom_previous(), R"({"message":"no previous view","status":"empty"})");
}

// The 33 zooms push scales 1 through 2^32. With room for 32, the 1 is dropped, so popping yields
// 2^32 down to 2 and then reports empty.
TEST(View2D, HistoryKeepsTheNewest32Views) {
  View2D view;
  for (int i = 0; i < 33; ++i) view.zoom_at(2, 0, 0);
  EXPECT_EQ(view.history_size(), 32u);
  for (int i = 32; i >= 1; --i) {
    EXPECT_EQ(view.zoom_previous(), R"({"status":"ok"})");
    EXPECT_DOUBLE_EQ(view.transform().scale, std::ldexp(1.0, i));
  }
  EXPECT_EQ(view.zoom_previous(), R"({"message":"no previous view","status":"empty"})");
  EXPECT_DOUBLE_EQ(view.transform().scale, 2.0) << "the oldest view was dropped";
}

// The first call pushes the default view and the second pushes the fitted view. The third, whose
// view equals the newest entry, adds nothing.
TEST(View2D, RepeatedZoomWindowPushesOnlyWhenTheViewChanged) {
  View2D view;
  for (int i = 0; i < 3; ++i) view.zoom_window(0, 0, 100, 100);
  EXPECT_EQ(view.history_size(), 2u);
  view.zoom_previous();
  expect_view(view, 5.4, 130.0, 570.0);
  view.zoom_previous();
  expect_view(view, 1.0, 0.0, 0.0);
}

// A height of 300 gives 540/300 = 1.8, so centre (10, 20) needs offsets 400 − 18 and 300 + 36.
// With no height, the scale is kept and only the view is recentred. A negative height is floored
// at 1e-6.
TEST(View2D, ZoomCenterWithAndWithoutAHeight) {
  View2D view;
  EXPECT_EQ(view.zoom_center(10, 20, 300.0), R"({"scale":1.8,"status":"ok"})");
  expect_view(view, 1.8, 400.0 - 18.0, 300.0 + 36.0);
  EXPECT_EQ(view.zoom_center(0, 0, std::nullopt), R"({"scale":1.8,"status":"ok"})");
  expect_view(view, 1.8, 400.0, 300.0);
  view.zoom_center(0, 0, -5.0);
  EXPECT_DOUBLE_EQ(view.transform().scale, 540.0 / 1e-6);
  EXPECT_EQ(view.history_size(), 3u);
}

// The line's box is 100 by 100 centred on (0, 50), which gives scale 5.4 and offset_y 300 + 270.
TEST(View2D, ZoomExtentsFitsTheDrawingAndClearsTheStaleFlag) {
  Document doc;
  doc.add_entity(make::line({-50, 0, 0}, {50, 100, 0}));
  View2D view;
  EXPECT_TRUE(doc.extents_stale());
  EXPECT_EQ(view.zoom_extents(doc), R"({"scale":5.4,"status":"ok"})");
  expect_view(view, 5.4, 400.0, 300.0 + 50.0 * 5.4);
  EXPECT_FALSE(doc.extents_stale());
  EXPECT_EQ(view.history_size(), 0u) << "zoom extents pushes no history";
}

// The XLine and Ray are left out of the fit because a line is present. drawing_extents still
// reaches 1e10 through them.
TEST(View2D, ZoomExtentsLeavesXLinesAndRaysOutWhenTheDrawingHoldsAnythingElse) {
  Document doc;
  doc.add_entity(XLine{EntityProperties::fresh(), {0, 0, 0}, {1, 1, 0}});
  doc.add_entity(Ray{EntityProperties::fresh(), {5, 5, 0}, {0, 1, 0}});
  doc.add_entity(make::line({-50, 0, 0}, {50, 100, 0}));
  View2D view;
  EXPECT_EQ(view.zoom_extents(doc), R"({"scale":5.4,"status":"ok"})");
  expect_view(view, 5.4, 400.0, 300.0 + 50.0 * 5.4);
  EXPECT_FALSE(doc.extents_stale());
  EXPECT_EQ(drawing_extents(doc)->max.x, 1e10) << "the drawing extents still take them in";
}

// With nothing else present, the fit uses the XLine's box, 2e10 across.
TEST(View2D, ZoomExtentsOfOnlyAnXLineFitsItsBox) {
  Document doc;
  doc.add_entity(XLine{EntityProperties::fresh(), {0, 0, 0}, {1, 0, 0}});
  View2D view;
  view.zoom_extents(doc);
  EXPECT_DOUBLE_EQ(view.transform().scale, 540.0 / 2e10);
}

// A 5.4 scale fits only the visible 100-square line, not the hidden 1000-square one.
TEST(View2D, ZoomExtentsFitsWhatIsShown) {
  Document doc;
  doc.add_entity(make::line({0, 0, 0}, {100, 100, 0}));
  auto hidden = make::line({0, 0, 0}, {1000, 1000, 0});
  hidden.props.visible = false;
  doc.add_entity(hidden);
  View2D view;
  EXPECT_EQ(view.zoom_extents(doc), R"({"scale":5.4,"status":"ok"})");
}

// An empty drawing resets the scale to 1 and puts the origin at the canvas centre (500, 250).
TEST(View2D, ZoomExtentsOnAnEmptyDrawingCentresTheOrigin) {
  Document doc;
  View2D view;
  view.set_canvas_size(1000, 500);
  view.set_view(3, 4, 5);
  EXPECT_EQ(view.zoom_extents(doc), R"({"status":"empty"})");
  expect_view(view, 1.0, 500.0, 250.0);
  EXPECT_FALSE(doc.extents_stale());
}

// A relative factor multiplies the current scale: 1 · 2 = 2. With no extents an absolute factor is
// also relative: 2 · 3 = 6. With extents it multiplies the fit scale instead: 5.4 · 2 = 10.8. The
// offsets stay at 0 throughout.
TEST(View2D, ZoomScaleRelativeOrAgainstTheExtents) {
  Document empty;
  View2D view;
  EXPECT_EQ(view.zoom_scale(2, true, empty), R"({"scale":2.0,"status":"ok"})");
  EXPECT_EQ(view.zoom_scale(3, false, empty), R"({"scale":6.0,"status":"ok"})") << "no extents: relative";
  expect_view(view, 6.0, 0.0, 0.0);

  Document doc;
  doc.add_entity(make::line({0, 0, 0}, {100, 100, 0}));
  EXPECT_EQ(view.zoom_scale(2, false, doc), R"({"scale":10.8,"status":"ok"})");
  expect_view(view, 10.8, 0.0, 0.0);
  EXPECT_FALSE(doc.extents_stale());
  // A factor at or below 1e-6 counts as 1e-6.
  view.zoom_scale(0, true, doc);
  EXPECT_DOUBLE_EQ(view.transform().scale, 10.8e-6);
  EXPECT_EQ(view.history_size(), 4u);
}

// A non-finite factor returns an error and leaves the view and the history unchanged.
TEST(View2D, ZoomScaleRefusesAFactorThatIsNotFinite) {
  Document doc;
  for (const double factor : {kNaN, kInf, -kInf}) {
    View2D view;
    EXPECT_EQ(view.zoom_scale(factor, true, doc),
              R"({"message":"zoom factor must be a finite number","status":"error"})");
    expect_view(view, 1.0, 0.0, 0.0);
    EXPECT_EQ(view.history_size(), 0u);
  }
}

// A 1000-square canvas fits into 900, so 900/20 = 45 wins over 900/10. Centre (5, 10) gives
// offsets 500 − 225 and 500 + 450.
TEST(View2D, CanvasSizeDrivesTheFit) {
  View2D view;
  view.set_canvas_size(1000, 1000);
  EXPECT_EQ(view.zoom_window(0, 0, 10, 20), R"({"scale":45.0,"status":"ok"})");
  EXPECT_EQ(view.view_json(), R"({"height":1000.0,"offsetX":275.0,"offsetY":950.0,"scale":45.0,"width":1000.0})");
}
