/*
 * Plots the engine's drawing as SVG and checks the answer: a JSON object holding only status and
 * svg, whose svg equals the renderer's own plot of the same document and parses as XML, with the
 * data version and modified flag left as they were. An empty drawing and oversized margins each
 * get an error object.
 */
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "cad/render/plot_svg.h"
#include "xml_check.h"

using namespace cad;

TEST(EnginePlot, AnswersTheDocumentAndChangesNothing) {
  Engine engine;
  engine.drawing().doc().add_entity(make::line({0, 0, 0}, {100, 50, 0}));
  engine.drawing().doc().add_entity(make::text({10, 10, 0}, "R%%p\"0.5\"", 2.5));
  const auto version = engine.data_version();
  const bool modified = engine.is_modified();

  const std::string answer = engine.plot_to_svg();
  // rfind at position 0 only tests the prefix: status must come first, then the escaped XML
  // declaration and the svg root.
  ASSERT_EQ(answer.rfind(R"({"status":"ok","svg":"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg )", 0), 0u)
      << answer;
  const Json parsed = Json::parse(answer);
  ASSERT_EQ(parsed.size(), 2u);
  const std::string svg = parsed.at("svg").get<std::string>();
  EXPECT_EQ(svg, std::get<render::SvgPlot>(render::plot_to_svg(engine.drawing().doc())).svg);
  EXPECT_TRUE(render::testing::parses_as_xml(svg));
  EXPECT_NE(svg.find(">R\u00B1\"0.5\"</text>"), std::string::npos) << svg;

  EXPECT_EQ(engine.data_version(), version);
  EXPECT_EQ(engine.is_modified(), modified);
}

TEST(EnginePlot, Refusals) {
  Engine engine;
  EXPECT_EQ(engine.plot_to_svg(), R"({"message":"drawing is empty","status":"error"})");
  engine.set_layout_page_setup(0, "A4", "portrait", 1, 150, 150, 10, 10);
  // The drawing is still empty here, yet the margin refusal is answered, so margins are checked
  // before emptiness.
  EXPECT_EQ(engine.plot_to_svg(), R"({"message":"margins exceed paper size","status":"error"})");
}
