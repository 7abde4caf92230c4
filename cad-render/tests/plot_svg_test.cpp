/*
 * Tests that plot_to_svg turns a document into a complete SVG sheet. The page setup fixes the
 * sheet, the drawing's extents are fitted and centred in the printable area, and each plotted
 * entity becomes SVG elements with stroke, width and dash pattern. Most tests build a document
 * through the fixture, plot it with svg(), which also checks that the output parses as XML, and
 * then search the text for exact elements. The frame corners are two points, each plotted as a
 * zero-length line, so counts of line elements include them. A refusal comes back as an OpResult
 * instead of an SvgPlot and is read through refusal().
 */
#include "cad/render/plot_svg.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/render/plot_transform.h"
#include "xml_check.h"

namespace cad::render {
namespace {

// Builds a spline from fit points only, leaving every other field at its default.
Spline fit_spline(std::vector<Point3D> points) {
  Spline s;
  s.fit_points = std::move(points);
  return s;
}

using testing::count_elements;
using testing::parses_as_xml;

using std::numbers::pi;

class PlotSvg : public ::testing::Test {
 protected:
  // A4 portrait with 10 mm margins: a drawing 100 × 50 plots at 1.9 mm per
  // unit, its lower-left corner at (10, 297 − 101).
  PlotSvg() { doc.change_layouts().set_page_setup(0, "A4", "portrait", 1, {10, 10, 10, 10}); }

  // Sets the layer before adding, so an entity added without one goes on the empty LayerId{}.
  EntityId add(EntityRecord entity, LayerId layer = LayerId{}) {
    props(entity).layer = layer;
    return doc.add_entity(std::move(entity));
  }
  // Creates a layer with a fresh random id, lets change set its flags or lineweight, adds it, and
  // returns the id for add.
  LayerId add_layer(const std::string& name, void (*change)(Layer&)) {
    Layer layer;
    layer.id = LayerId::random_v4();
    layer.name = name;
    change(layer);
    doc.change_layers().add(layer);
    return layer.id;
  }
  // The frame's two corners, so that the extents are 100 × 50 from the origin.
  void add_frame_corners() {
    add(make::point({0, 0, 0}));
    add(make::point({100, 50, 0}));
  }

  // Records a refusal as a test failure and returns an empty string, so the searches that follow
  // fail instead of std::get throwing.
  std::string svg() {
    auto plotted = plot_to_svg(doc);
    if (auto* refused = std::get_if<OpResult>(&plotted)) {
      ADD_FAILURE() << "refused: " << refused->message;
      return {};
    }
    std::string text = std::get<SvgPlot>(plotted).svg;
    EXPECT_TRUE(parses_as_xml(text));
    return text;
  }
  // Returns "a document" when plotting succeeded, so an EXPECT_EQ against a message constant shows
  // which outcome occurred.
  std::string refusal() {
    auto plotted = plot_to_svg(doc);
    if (auto* refused = std::get_if<OpResult>(&plotted)) return refused->message;
    return "a document";
  }

  Document doc;
};

TEST_F(PlotSvg, TheWholeDocumentOfOneLine) {
  // The line spans the extents exactly: (0, 0) maps to (10, 196) and (100, 50) to (10 + 190, 196 −
  // 95) = (200, 101). Black, 0.25 mm and the 10,5 dash come from the defaults, since no colour,
  // lineweight or linetype is set.
  add(make::line({0, 0, 0}, {100, 50, 0}));
  EXPECT_EQ(svg(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\">\n"
            "<line x1=\"10\" y1=\"196\" x2=\"200\" y2=\"101\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.25\" "
            "stroke-dasharray=\"10,5\"/>\n"
            "</svg>\n");
}

// Multiline-text codes plot as what they draw, a line of text per line.
TEST_F(PlotSvg, TextCodesPlotAsWhatTheyDraw) {
  add_frame_corners();
  // The insertion point (5, 40) maps to x = 10 + 1.9 × 5 = 19.5 and y = 196 − 1.9 × 40 = 120; at
  // height 3 the next line is 5 units lower, 9.5 on the sheet, at 129.5. The font, height and
  // colour codes leave only their characters, the tilde code becomes a no-break space, and the
  // stack becomes 1/2.
  add(make::text({5, 40, 0}, "{\\fArial|b1;Формат}\\~А4\\P{\\H2x;\\C1;\\S1/2;}", 3));
  const std::string text = svg();
  // 1.9 paper units a drawing unit; the second line 5/3 of the height lower.
  const auto element_at = [&](const std::string& start) {
    // Returns the rest of the line that begins with start, up to its line feed, or an empty string
    // when start is absent, so ends_with then fails.
    const std::size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_TRUE(element_at("<text x=\"19.5\" y=\"120\" ").ends_with(">Формат\u00A0А4</text>")) << text;
  EXPECT_TRUE(element_at("<text x=\"19.5\" y=\"129.5\" ").ends_with(">1/2</text>")) << text;
  EXPECT_EQ(text.find('\\'), std::string::npos) << text;
}

TEST_F(PlotSvg, EachPrimitiveAsItsElement) {
  add_frame_corners();
  add(make::circle({50, 25, 0}, 10));
  add(make::arc({50, 25, 0}, 10, 350 * pi / 180, 10 * pi / 180));
  add(make::arc({50, 25, 0}, 10, 0, 1.5 * pi));
  add(make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
  add(make::text({20, 10, 0}, "<%%d", 5));
  const std::string text = svg();
  // The circle at (50, 25) with radius 10 maps to centre (105, 196 − 47.5) = (105, 148.5) and
  // radius 19.
  EXPECT_NE(text.find("<circle cx=\"105\" cy=\"148.5\" r=\"19\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.25\" "
                      "fill=\"none\"/>\n"),
            std::string::npos)
      << text;
  // The 20° arc across 0°, from its end point back to its start point.
  const Point2D end{10 + 1.9 * (50 + 10 * std::cos(10 * pi / 180)), 196 - 1.9 * (25 + 10 * std::sin(10 * pi / 180))};
  // The end point is computed with the same 1.9 scale and (10, 196) origin, then formatted as the
  // plot formats numbers; small-arc flag 0, because the arc spans only 20°.
  EXPECT_NE(text.find("<path d=\"M " + format_real_fixed(end.x) + " " + format_real_fixed(end.y) + " A 19 19 0 0 1 "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" A 19 19 0 1 1 "), std::string::npos) << "the 270° arc is the large one\n" << text;
  // The square's corners map to x 10 or 29 and y 196 or 177, and the closed polyline ends in Z
  // instead of a fourth segment back.
  EXPECT_NE(text.find("<path d=\"M 10 196 L 29 196 L 29 177 L 10 177 Z\" stroke=\"rgb(0,0,0)\" "
                      "stroke-width=\"0.25\" fill=\"none\"/>\n"),
            std::string::npos)
      << text;
  // Text at (20, 10) with height 5 gives x = 10 + 38 = 48, y = 196 − 19 = 177 and a font size of 5
  // × 1.9 = 9.5.
  EXPECT_NE(text.find("<text x=\"48\" y=\"177\" font-size=\"9.5\" fill=\"rgb(0,0,0)\">&lt;\u00B0</text>\n"),
            std::string::npos)
      << text;
}

TEST_F(PlotSvg, CurvesAreCurvesOnTheSheet) {
  // Each curve alone in the frame, and its path on the sheet (1.9 mm a unit,
  // y turned down, the origin at (10, 196)).
  Polyline fillet = make::polyline({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}, false);
  // A bulge of tan(π/8), a quarter of 90°, turns the second segment into a quarter circle of
  // radius 10 from (10, 0) to (20, 10); on the sheet that is radius 19 between (29, 196) and (48,
  // 177). The first, straight segment is the one line element counted.
  fillet.bulges = {0, std::tan(pi / 8)};
  // Semi-axes 20 and 10 become 38 and 19; ending at π/2, the arc joins (70, 25) and (50, 35), and
  // the path starts from (105, 129.5), the point at the end parameter.
  Ellipse quarter = make::ellipse({50, 25, 0}, {20, 0, 0}, 0.5);
  quarter.end_param = pi / 2;
  // The turned ellipse's major axis (0, 20) points up the drawing, so it appears at −90° on the
  // downward sheet, drawn as two half arcs between (50, 45) and (50, 5).
  struct Case {
    const char* what;
    EntityRecord entity;
    const char* path;
    std::size_t lines;  // besides the two corners
  } cases[] = {
      {"a straight segment, then a fillet's quarter circle, drawn from its end", fillet,
       "<path d=\"M 48 177 A 19 19 0 0 1 29 196\"", 1},
      {"a whole ellipse turned 90°: two half turns", make::ellipse({50, 25, 0}, {0, 20, 0}, 0.5),
       "<path d=\"M 105 110.5 A 38 19 -90 0 1 105 186.5 A 38 19 -90 0 1 105 110.5\"", 0},
      {"an elliptical arc of a quarter turn", quarter, "<path d=\"M 105 129.5 A 38 19 0 0 1 143 148.5\"", 0},
      {"a spline through three fit points", fit_spline({{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}), "<path d=\"M 10 196 C ",
       0},
  };
  for (const Case& c : cases) {
    // Assigning a fresh document drops the constructor's page setup, so it is set again, and the
    // extents come from the frame alone.
    doc = Document{};
    doc.change_layouts().set_page_setup(0, "A4", "portrait", 1, {10, 10, 10, 10});
    add_frame_corners();
    add(c.entity);
    const std::string text = svg();
    EXPECT_NE(text.find(c.path), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(count_elements(text, "line"), 2 + c.lines) << c.what;
  }
}

TEST_F(PlotSvg, OnlyLineElementsAreDashed) {
  add_frame_corners();
  add(make::circle({50, 25, 0}, 10));
  add(make::arc({50, 25, 0}, 10, 0, 1));
  add(make::polyline({{0, 0, 0}, {10, 0, 0}}, false));
  add(make::text({20, 10, 0}, "x", 5));
  add(make::line({0, 0, 0}, {5, 5, 0}));
  const std::string text = svg();
  // The circle, the arc and the two-point polyline plot as one circle and two paths, and the text
  // as one text element.
  EXPECT_EQ(count_elements(text, "line"), 3u);  // the two corners and the line
  EXPECT_EQ(count_elements(text, "circle") + count_elements(text, "path") + count_elements(text, "text"), 4u);
  std::size_t dashed = 0;
  // Counting starts at the first 10,5 dash and then counts every stroke-dasharray attribute, so a
  // dash on any other element would raise the count past 3.
  for (auto at = text.find("stroke-dasharray=\"10,5\""); at != std::string::npos;
       at = text.find("stroke-dasharray", at + 1))
    ++dashed;
  EXPECT_EQ(dashed, 3u);
}

// A linetype's pattern at the plot's 1.9 mm a unit, on every kind of
// stroke; an invisible entity is not plotted.
TEST_F(PlotSvg, LinetypesPlotTheirPatternsAndInvisibleEntitiesNothing) {
  add_frame_corners();
  LinetypeDef center;
  center.name = "CENTER";
  // Negative entries are gaps. LTSCALE 0.5 times the line's own scale 2 leaves the pattern at its
  // size, and 1.9 then gives 19 and 3.8 on the sheet.
  center.dashes = {10, -2, 2, -2};
  doc.change_linetypes().add(center);
  doc.change_sysvars().set_real("LTSCALE", 0.5);
  Line line = make::line({0, 10, 0}, {100, 10, 0});
  line.props.linetype = Linetype::Center;
  line.props.linetype_scale = 2;
  add(line);
  Circle circle = make::circle({50, 25, 0}, 10);
  circle.props.linetype = Linetype::Hidden;  // no record: the standard pattern
  add(circle);
  Line hidden = make::line({0, 20, 0}, {100, 20, 0});
  hidden.props.visible = false;
  add(hidden);
  const std::string text = svg();
  // The CENTER line at y = 10 lies at sheet y 196 − 19 = 177.
  EXPECT_NE(text.find("y2=\"177\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.25\" stroke-dasharray=\"19,3.8,3.8,3.8\"/>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("r=\"19\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.25\" stroke-dasharray=\"0.2375,0.11875\""),
            std::string::npos)
      << text;
  // The invisible line at y = 20 would lie at sheet y 196 − 38 = 158.
  EXPECT_EQ(text.find("y1=\"158\""), std::string::npos) << "the invisible line\n" << text;
}

TEST_F(PlotSvg, APointIsOneLineWhoseEndsMeet) {
  add_frame_corners();
  const std::string text = svg();
  // The point at the origin plots as a line from (10, 196) to the same point.
  EXPECT_NE(text.find("<line x1=\"10\" y1=\"196\" x2=\"10\" y2=\"196\""), std::string::npos) << text;
}

TEST_F(PlotSvg, Refusals) {
  // An empty document has no extents to fit.
  EXPECT_EQ(refusal(), kDrawingEmpty);
  // Margins of 150 and 150 exceed the 210 mm width, and no entity is needed for that refusal.
  doc.change_layouts().set_page_setup(0, "A4", "portrait", 1, {150, 150, 10, 10});
  EXPECT_EQ(refusal(), kMarginsExceedPaper) << "margins are checked before the extents";
  add(make::line({0, 0, 0}, {100, 50, 0}));
  EXPECT_EQ(refusal(), kMarginsExceedPaper);
  // In landscape with 10 mm margins the page fits, so the document plots and refusal returns its
  // success text.
  doc.change_layouts().set_page_setup(0, "A4", "landscape", 1, {10, 10, 10, 10});
  EXPECT_NE(refusal(), kMarginsExceedPaper);
  // A drawing of one horizontal line has no height to fit.
  Document flat;
  flat.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const auto plotted = plot_to_svg(flat);
  ASSERT_TRUE(std::holds_alternative<OpResult>(plotted));
  // Zero height is refused with the same message as having no extents at all.
  EXPECT_EQ(std::get<OpResult>(plotted).message, kDrawingEmpty);
}

TEST_F(PlotSvg, APageSetupInLandscapeSwapsTheSheet) {
  doc.change_layouts().set_page_setup(0, "A3", "landscape", 1, {10, 10, 10, 10});
  add_frame_corners();
  // A3 is 297 × 420 in portrait, so landscape gives a sheet 420 wide and 297 high.
  EXPECT_NE(svg().find("width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\""), std::string::npos);
}

TEST_F(PlotSvg, ADrawingOfOnlyABlockReferencePlotsNoElements) {
  // After define_block takes the line into the block, neither the member nor the reference yields
  // a line or path, yet the plot is not refused.
  const EntityId member = add(make::line({0, 0, 0}, {10, 5, 0}));
  ASSERT_TRUE(define_block(doc, "Door", {member}).ok);
  add(make::block_reference("Door", {100, 100, 0}, {}));
  const std::string text = svg();
  EXPECT_EQ(count_elements(text, "line") + count_elements(text, "path"), 0u) << text;
  EXPECT_NE(text.find("<svg "), std::string::npos);
}

TEST_F(PlotSvg, EntitiesLeftOut) {
  add_frame_corners();
  // Frozen, off and non-plotting layers each drop their circle. So do a NaN radius, an infinite
  // end point, a polyline with one NaN vertex (dropped whole, so no path is left) and the circle
  // taken into the block, leaving only the last circle and the two corner lines.
  const LayerId frozen = add_layer("Frozen", [](Layer& l) { l.frozen = true; });
  const LayerId off = add_layer("Off", [](Layer& l) { l.on = false; });
  const LayerId unplotted = add_layer("Notes", [](Layer& l) { l.plot = false; });
  add(make::circle({1, 1, 0}, 1), frozen);
  add(make::circle({2, 2, 0}, 1), off);
  add(make::circle({3, 3, 0}, 1), unplotted);
  add(make::circle({4, 4, 0}, std::nan("")));
  add(make::line({0, 0, 0}, {INFINITY, 0, 0}));
  Polyline one_bad = make::polyline({{0, 0, 0}, {1, 1, 0}, {NAN, 2, 0}}, false);
  add(std::move(one_bad));
  const EntityId member = add(make::circle({5, 5, 0}, 1));
  ASSERT_TRUE(define_block(doc, "Hidden", {member}).ok);
  add(make::circle({6, 6, 0}, 1));  // the one that plots
  const std::string text = svg();
  EXPECT_EQ(count_elements(text, "circle"), 1u) << text;
  EXPECT_EQ(count_elements(text, "line"), 2u) << text;
  EXPECT_EQ(count_elements(text, "path"), 0u) << text;
}

TEST_F(PlotSvg, LineweightsFollowLwdisplayTheEntityAndItsLayer) {
  add_frame_corners();
  // The ByLayer circle plots at the layer's 50 hundredths, 0.5 mm, while the entity's own 0.13
  // takes precedence over the layer; both radii of 1 become 1.9.
  const LayerId heavy = add_layer("Heavy", [](Layer& l) { l.lineweight = 50; });
  EntityRecord own = make::circle({1, 1, 0}, 1);
  props(own).lineweight = Lineweight::value(0.13);
  add(std::move(own), heavy);
  add(make::circle({2, 2, 0}, 1), heavy);
  std::string text = svg();
  EXPECT_NE(text.find("r=\"1.9\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.13\""), std::string::npos) << text;
  EXPECT_NE(text.find("r=\"1.9\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.5\""), std::string::npos) << text;
  // LWDISPLAY 0 sets every width to 0, including the corner lines' default 0.25.
  doc.change_sysvars().set_int("LWDISPLAY", 0);
  text = svg();
  EXPECT_EQ(text.find("stroke-width=\"0.13\""), std::string::npos) << text;
  EXPECT_EQ(text.find("stroke-width=\"0.25\""), std::string::npos) << text;
  EXPECT_NE(text.find("stroke-width=\"0\""), std::string::npos) << text;
}

TEST_F(PlotSvg, EntitiesInDrawingOrder) {
  add_frame_corners();
  const EntityId first = add(make::circle({1, 1, 0}, 1));
  add(make::circle({2, 2, 0}, 2));
  // Moving the first circle to the end of the draw order puts the radius-2 circle, 3.8 on the
  // sheet, first in the text.
  doc.move_in_draw_order({first}, DrawOrderMove::ToEnd);
  const std::string text = svg();
  EXPECT_LT(text.find("r=\"3.8\""), text.find("r=\"1.9\"")) << text;
}

TEST_F(PlotSvg, TextThatXmlCannotCarryStillMakesADocument) {
  add_frame_corners();
  // The text holds a control byte, a byte that is not UTF-8, a code for a control character,
  // U+FFFE and the %%% code. All but the last are dropped, and the markup is escaped.
  add(make::text({1, 1, 0}, std::string("a\x01\xFF%%002<b>&\xEF\xBF\xBE%%%"), 1));
  EXPECT_NE(svg().find(">a&lt;b&gt;&amp;%</text>"), std::string::npos);
}

TEST_F(PlotSvg, ScaledDrawingsPlotTheSameElements) {
  // Every kind that plots, then the same drawing a thousand times larger:
  // nothing is cut by a tolerance in drawing units.
  const auto fill = [](Document& d, double k) {
    const auto p = [k](double x, double y) { return Point3D{x * k, y * k, 0}; };
    d.add_entity(make::line(p(0, 0), p(100, 50)));
    d.add_entity(make::circle(p(10, 10), 5 * k));
    d.add_entity(make::arc(p(20, 20), 5 * k, 0.2, 2));
    Polyline bulged = make::polyline({p(0, 0), p(10, 0), p(10, 10)}, true);
    bulged.bulges = {0.5, 0, -0.3};
    d.add_entity(std::move(bulged));
    d.add_entity(make::spline({p(0, 0), p(5, 5), p(9, 0)}, 3));
    Hatch hatch = make::hatch("ANSI37", {{p(30, 0), p(40, 0), p(40, 10), p(30, 10)}});
    hatch.pattern_scale = k;
    d.add_entity(std::move(hatch));
    d.add_entity(make::text(p(50, 40), "%%c10", 2.5 * k));
  };
  Document small, large;
  fill(small, 1);
  fill(large, 1000);
  auto a = plot_to_svg(small), b = plot_to_svg(large);
  const std::string& one = std::get<SvgPlot>(a).svg;
  const std::string& thousand = std::get<SvgPlot>(b).svg;
  EXPECT_TRUE(parses_as_xml(one));
  EXPECT_TRUE(parses_as_xml(thousand));
  for (const char* element : {"line", "circle", "path", "text"})
    EXPECT_EQ(count_elements(one, element), count_elements(thousand, element)) << element;
  // A count above 26 means the comparison covers many line elements, not only the one plain line.
  EXPECT_GT(count_elements(one, "line"), 16u + 10u);
}

}  // namespace
}  // namespace cad::render
