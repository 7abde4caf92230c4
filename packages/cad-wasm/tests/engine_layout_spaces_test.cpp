// Model space and the sheets of a drawing's layouts are shown apart: each
// space's display list holds its own entities, a viewport on a sheet shows
// the model through its frame, and what is drawn on a sheet stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "ezdxf_peer.h"

using namespace cad;

namespace layout_spaces {

std::string num(double v) { return std::to_string(v); }

// A line on layer 0 in model space, or on the paper of the named layout.
std::string line(double x1, double y1, double x2, double y2, const std::string& layout = "") {
  std::string out = "0\nLINE\n8\n0\n";
  if (!layout.empty()) out += "67\n1\n410\n" + layout + "\n";
  return out + "10\n" + num(x1) + "\n20\n" + num(y1) + "\n30\n0\n11\n" + num(x2) + "\n21\n" + num(y2) + "\n31\n0\n";
}

// A viewport of the named layout: its frame's centre and size on the sheet,
// the model point at its middle and the model height it shows.
std::string viewport(const std::string& layout, int id, double cx, double cy, double w, double h, double vx, double vy,
                     double view_height) {
  return "0\nVIEWPORT\n8\n0\n67\n1\n410\n" + layout + "\n10\n" + num(cx) + "\n20\n" + num(cy) + "\n30\n0\n40\n" +
         num(w) + "\n41\n" + num(h) + "\n68\n1\n69\n" + std::to_string(id) + "\n12\n" + num(vx) + "\n22\n" + num(vy) +
         "\n45\n" + num(view_height) + "\n";
}

std::string layout_object(const std::string& name) {
  return "0\nLAYOUT\n1\nA4\n1\n" + name + "\n44\n297\n45\n210\n";
}

std::string dxf(const std::string& entities, const std::vector<std::string>& layouts = {}) {
  std::string out = "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n";
  if (!layouts.empty()) {
    out += "0\nSECTION\n2\nOBJECTS\n";
    for (const std::string& name : layouts) out += layout_object(name);
    out += "0\nENDSEC\n";
  }
  return out + "0\nEOF\n";
}

// Each record of the display list as its type, a line's first point rounded,
// and "clipped" when it is drawn through a viewport.
std::vector<std::string> shown(Engine& engine) {
  std::vector<std::string> out;
  for (const Json& r : Json::parse(engine.display_list())) {
    std::string text = r.value("type", "");
    if (const Json& g = r["geometry"]; g.contains("x1"))
      text += " " + std::to_string(std::lround(g["x1"].get<double>())) + "," + std::to_string(std::lround(g["y1"].get<double>()));
    if (r.contains("clip_boundary")) text += " clipped";
    out.push_back(text);
  }
  std::sort(out.begin(), out.end());
  return out;
}

LayoutId layout_named(Engine& engine, const std::string& name) {
  const Json listed = Json::parse(engine.layout_list());
  for (const Json& l : listed["layouts"])
    if (l["name"] == name) return l["id"].get<LayoutId>();
  ADD_FAILURE() << "no layout " << name;
  return 0;
}

TEST(LayoutSpaces, EachSpaceListsItsOwnEntities) {
  using List = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string file;
    List model;
    std::vector<std::pair<std::string, List>> sheets;
  };
  const Case cases[] = {
      {"model only", dxf(line(0, 0, 10, 0) + line(0, 5, 10, 5)), {"Line 0,0", "Line 0,5"}, {}},
      {"paper only", dxf(line(1, 1, 2, 2, "Layout1"), {"Layout1"}), {}, {{"Layout1", {"Line 1,1"}}}},
      {"paper only, no layout named", dxf(line(1, 1, 2, 2, "Layout1")), {}, {{"Layout1", {"Line 1,1"}}}},
      {"both", dxf(line(0, 0, 10, 0) + line(1, 1, 2, 2, "Layout1"), {"Layout1"}),
       {"Line 0,0"}, {{"Layout1", {"Line 1,1"}}}},
      {"two layouts", dxf(line(0, 0, 10, 0) + line(1, 1, 2, 2, "A") + line(3, 3, 4, 4, "B"), {"A", "B"}),
       {"Line 0,0"}, {{"A", {"Line 1,1"}}, {"B", {"Line 3,3"}}}},
      // The sheet's own viewport (id 1) draws nothing; the other draws its
      // frame and, at half scale, the model line from (100, 100) placed
      // about the frame's centre (50, 40): (0, 40).
      {"a viewport", dxf(line(100, 100, 300, 100) + viewport("A", 1, 148, 105, 297, 210, 148, 105, 210) +
                             viewport("A", 2, 50, 40, 80, 60, 200, 100, 120) + line(0, 0, 5, 0, "A"),
                         {"A"}),
       {"Line 100,100"}, {{"A", {"Line 0,0", "Line 0,40 clipped", "Viewport"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    ASSERT_EQ(Json::parse(engine.load_dxf(c.file))["status"], "ok");
    EXPECT_EQ(shown(engine), c.model);
    for (const auto& [name, list] : c.sheets) {
      const LayoutId id = layout_named(engine, name);
      engine.layout_set_current(id);
      engine.enter_paper_space(id);
      EXPECT_EQ(shown(engine), list) << name;
    }
    engine.layout_set_current(0);
    engine.enter_model_space();
    EXPECT_EQ(shown(engine), c.model) << "back on the model";
  }
}

// A drawing whose sheet "A" has a viewport freezing layer NOTES, named by
// its record's handle in `code` as other programs write it.
std::string drawing_with_a_frozen_layer(int code = 331) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\n2A\n2\nNOTES\n70\n0\n62\n7\n6\nCONTINUOUS\n"
      "0\nENDTAB\n0\nENDSEC\n";
  std::string noted = line(0, 5, 10, 5);
  noted.replace(noted.find("8\n0\n"), 4, "8\nNOTES\n");
  const std::string frozen = viewport("A", 2, 50, 40, 80, 60, 5, 0, 60) + "70\n1\n" + std::to_string(code) + "\n2A\n";
  return tables + dxf(line(0, 0, 10, 0) + noted + frozen, {"A"});
}

// A viewport leaves out the layers it freezes, whichever code names them.
TEST(LayoutSpaces, AViewportLeavesOutTheLayersItFreezes) {
  for (const int code : {331, 341}) {
    Engine engine;
    ASSERT_EQ(Json::parse(engine.load_dxf(drawing_with_a_frozen_layer(code)))["status"], "ok");
    EXPECT_EQ(shown(engine), (std::vector<std::string>{"Line 0,0", "Line 0,5"}));
    engine.layout_set_current(layout_named(engine, "A"));
    EXPECT_EQ(shown(engine), (std::vector<std::string>{"Line 45,40 clipped", "Viewport"})) << code;
  }
}

// Saved, the viewport names the layers it freezes by the handles of their
// LAYER records in the file: opened again it still leaves them out, and
// ezdxf takes the handles to the same layers.
TEST(LayoutSpaces, AViewportSavesTheLayersItFreezesByHandle) {
  Engine engine;
  ASSERT_EQ(Json::parse(engine.load_dxf(drawing_with_a_frozen_layer()))["status"], "ok");
  const std::string saved = engine.save_dxf_to_string();

  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(saved))["status"], "ok");
  reopened.layout_set_current(layout_named(reopened, "A"));
  EXPECT_EQ(shown(reopened), (std::vector<std::string>{"Line 45,40 clipped", "Viewport"}));

  const cad::testing::EzdxfOutput read = cad::testing::read_with_ezdxf(VANTREL_EZDXF_VIEWPORT_LAYERS, saved, "viewport-layers");
  if (read.missing) GTEST_SKIP() << read.text;
  ASSERT_TRUE(read.ok) << read.text;
  const Json peer = Json::parse(read.text);
  EXPECT_EQ(peer["viewports"], Json::parse(R"([["NOTES"]])"));
}

// The model's extents leave the sheet's title block out, and a window
// selection on the model does not take what lies on a sheet.
TEST(LayoutSpaces, ExtentsAndSelectionKeepToTheShownSpace) {
  Engine engine;
  engine.load_dxf(dxf(line(0, 0, 10, 10) + line(-500, -500, 500, 500, "A"), {"A"}));
  const Json model = Json::parse(engine.extents_json());
  EXPECT_EQ(model["minX"], 0.0);
  EXPECT_EQ(model["maxX"], 10.0);
  EXPECT_EQ(Json::parse(engine.select_window(-600, -600, 600, 600, false)).size(), 1u);

  engine.enter_paper_space(layout_named(engine, "A"));
  EXPECT_EQ(Json::parse(engine.extents_json())["minX"], -500.0);
}

// A line drawn while a layout is current stays on its sheet: the model does
// not show it, and the sheet shows it after the model was visited.
TEST(LayoutSpaces, WhatIsDrawnOnASheetStaysThere) {
  Engine engine;
  const LayoutId sheet = Json::parse(engine.layout_create("A"))["id"].get<LayoutId>();
  engine.layout_set_current(sheet);
  engine.enter_paper_space(sheet);
  engine.begin_command("LINE");
  engine.click(7, 0, false);
  engine.click(9, 0, false);
  engine.cancel_command();
  EXPECT_EQ(shown(engine), std::vector<std::string>{"Line 7,0"});
  engine.layout_set_current(0);
  engine.enter_model_space();
  EXPECT_TRUE(shown(engine).empty());
  engine.layout_set_current(sheet);
  EXPECT_EQ(shown(engine), std::vector<std::string>{"Line 7,0"});
}

// The page keeps its list by deltas: switching layouts and editing the model
// behind a sheet's viewport each ask for the whole list again.
TEST(LayoutSpaces, SwitchingTheShownSpaceAsksForAWholeList) {
  Engine engine;
  engine.load_dxf(dxf(line(0, 0, 10, 0) + viewport("A", 2, 0, 0, 50, 50, 0, 0, 50), {"A"}));
  const auto version = engine.data_version();
  Json::parse(engine.display_list_delta(version));
  engine.layout_set_current(layout_named(engine, "A"));
  EXPECT_GT(engine.data_version(), version);
  EXPECT_EQ(Json::parse(engine.display_list_delta(version))["fullResync"], true);
}

// The plot of a sheet prints what its tab shows: its own lines, each
// viewport's frame and, clipped to it, the model; the model's plot has no
// sheet in it.
TEST(LayoutSpaces, ASheetPlotsWhatItsTabShows) {
  Engine engine;
  engine.load_dxf(dxf(line(100, 100, 300, 150) + viewport("A", 2, 50, 40, 80, 60, 200, 100, 120) +
                          line(0, 0, 5, 0, "A"),
                      {"A"}));
  const auto svg = [&engine] { return Json::parse(engine.plot_to_svg()).value("svg", engine.plot_to_svg()); };
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const std::string model = svg();
  EXPECT_EQ(count(model, "<line"), 1u) << model;
  EXPECT_EQ(count(model, "<clipPath"), 0u);

  engine.layout_set_current(layout_named(engine, "A"));
  const std::string sheet = svg();
  EXPECT_EQ(count(sheet, "<line"), 2u) << "the sheet's line and the model's line in the viewport";
  EXPECT_EQ(count(sheet, "<clipPath"), 1u);
  EXPECT_EQ(count(sheet, "clip-path="), 1u);
}

// A viewport made on a sheet is a VIEWPORT entity of its layout: saved, it
// comes back from the file as it was made, showing the model as before.
TEST(LayoutSpaces, AViewportMadeOnASheetComesBackFromTheFile) {
  Engine engine;
  engine.load_dxf(dxf(line(40, 40, 60, 40)));
  const LayoutId sheet = Json::parse(engine.layout_create("Sheet"))["id"].get<LayoutId>();
  const Json made = Json::parse(engine.set_layout_viewport(
      sheet, R"({"x":10,"y":20,"width":100,"height":80,"viewCenter":{"x":50,"y":40},"scale":0.5})"));
  ASSERT_EQ(made["status"], "ok") << made.dump();
  const Json changed = Json::parse(engine.set_layout_viewport(sheet, R"({"id":)" + made["id"].dump() + R"(,"scale":2})"));
  ASSERT_EQ(changed["id"], made["id"]);
  EXPECT_EQ(Json::parse(engine.set_layout_viewport(0, "{}"))["status"], "error") << "the model has no sheet";

  const auto fields = [](Engine& e, LayoutId layout) {
    Json listed = Json::parse(e.layout_viewports(layout))["viewports"];
    for (Json& v : listed) v.erase("id");
    return listed;
  };
  const Json expected = Json::parse(
      R"([{"height":80.0,"locked":false,"number":2,"scale":2.0,"viewCenter":{"x":50.0,"y":40.0},"width":100.0,)"
      R"("x":10.0,"y":20.0}])");
  EXPECT_EQ(fields(engine, sheet), expected);

  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(engine.save_dxf_to_string()))["status"], "ok");
  const LayoutId again = layout_named(reopened, "Sheet");
  EXPECT_EQ(fields(reopened, again), expected);
  reopened.layout_set_current(again);
  // The model line from (40, 40) lies 10 left of the view centre: at scale 2,
  // 20 left of the frame's centre (60, 60) on the sheet.
  EXPECT_EQ(shown(reopened), (std::vector<std::string>{"Line 40,60 clipped", "Viewport"}));
}

}  // namespace layout_spaces
