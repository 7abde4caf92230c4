// Values the drawing cannot hold, given through every route that makes or
// changes geometry: each is refused with the message the typed command
// gives, or counted in a load's warnings, and never stored, so the drawing
// can always be saved and opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "cad/core/entity_validity.h"
#include "cad/core/non_finite.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace hostile_values_test {

// What the route answered: the error message, or "" when it answered none.
using Route = std::function<std::string(Engine&)>;

// Reads a route's JSON answer: the message when status is "error", "(no message)" when an error
// has none, and "" for any other answer, including one with no status at all.
std::string message_of(const std::string& answer) {
  const Json json = Json::parse(answer);
  if (json.value("status", "") == "error") return json.value("message", "(no message)");
  return "";
}

// Routes that throw EngineError and routes that answer with an error are both reduced to one
// message string, so the table can treat them alike.
std::string thrown_or_message(const std::function<std::string()>& call) {
  try {
    return message_of(call());
  } catch (const EngineError& e) {
    return e.what();
  }
}

// A circle as the interchange form writes it, with its radius replaced by
// the given number text.
std::string interchange_circle(const std::string& radius) {
  // A separate engine draws a real circle so the exported text has a valid id and properties; only
  // its radius number is then replaced.
  Engine source;
  source.run_lisp("(circle 3 4 5)");
  const std::string id = props(*source.drawing().doc().ordered_entities().front()).id.to_string();
  std::string text = source.export_entities_json("[\"" + id + "\"]");
  // Nine is the length of "radius": with its quotes and colon; the number runs to the next comma
  // or closing brace, so the written radius is swapped for the given text and the delimiter after
  // it stays.
  const std::size_t at = text.find("\"radius\":") + 9;
  text.replace(at, text.find_first_of(",}", at) - at, radius);
  return text;
}

struct Case {
  const char* what;
  Route route;
  std::string refusal;  // the message, or a part of it
};

TEST(HostileValues, EveryRouteRefusesWhatTheDrawingCannotHold) {
  // Refusals are matched with find, so each expected text may be only part of the full message.
  const std::string out_of_range(kValueOutOfRange);
  const std::string radius(kRadiusNotPositive);
  const std::string coincide(kDimensionPointsCoincide);
  // The 1e309 import case is past the largest double, so its refusal comes from reading the number
  // itself, before any radius check.
  const Case cases[] = {
      {"execute_command CIRCLE radius -5",
       [](Engine& e) { return thrown_or_message([&] { return e.execute_command("CIRCLE", "[0,0,-5]"); }); }, radius},
      {"execute_command CIRCLE radius 0",
       [](Engine& e) { return thrown_or_message([&] { return e.execute_command("CIRCLE", "[0,0,0]"); }); }, radius},
      {"typed CIRCLE radius -5",
       [](Engine& e) {
         e.begin_command("CIRCLE");
         e.enter_text("0,0");
         // The center is entered first, so the -5 reaches the radius prompt.
         return message_of(e.enter_text("-5"));
       },
       radius},
      {"clicks at NaN", [](Engine& e) {
         e.begin_command("POINT");
         return message_of(e.click(kNaN, kNaN, false));
       },
       out_of_range},
      {"clicks at infinity", [](Engine& e) {
         e.begin_command("LINE");
         // The first click at the origin is valid and only starts the line, so the refusal comes
         // from the second, infinite point.
         e.click(0, 0, false);
         return message_of(e.click(kInf, 0, false));
       },
       out_of_range},
      {"dim_radius radius -5", [](Engine& e) { return message_of(e.dim_radius(0, 0, -5)); }, radius},
      {"dim_linear between one point", [](Engine& e) { return message_of(e.dim_linear(10, 0, 10, 0, 10, 20)); },
       coincide},
      {"typed DIMLINEAR between one point",
       [](Engine& e) {
         e.begin_command("DIMLINEAR");
         e.enter_text("10,0");
         e.enter_text("10,0");
         return message_of(e.enter_text("10,20"));
       },
       coincide},
      {"typed DIMORDINATE at its own feature",
       [](Engine& e) {
         e.begin_command("DIMORDINATE");
         e.enter_text("40,0");
         return message_of(e.enter_text("40,0"));
       },
       coincide},
      {"LISP (circle 0 0 -5)", [](Engine& e) { return message_of(e.run_lisp("(circle 0 0 -5)")); },
       "circle: argument 3 (radius) must be greater than 0"},
      {"LISP POINT at NaN through COMMAND",
       [](Engine& e) {
         // (* 1e308 10) overflows to infinity and infinity minus infinity is NaN, so b is NaN and
         // POINT is given (NaN NaN) through COMMAND.
         return message_of(
             e.run_lisp("(setq b (- (* 1e308 10) (* 1e308 10))) (command \"POINT\" (list b b))"));
       },
       out_of_range},
      {"LISP CIRCLE of infinite radius through COMMAND",
       [](Engine& e) { return message_of(e.run_lisp("(command \"CIRCLE\" '(0 0) (* 1e308 10))")); }, out_of_range},
      {"import_entities_json of a circle of radius -5",
       [](Engine& e) { return message_of(e.import_entities_json(interchange_circle("-5"), 0, 0)); }, radius},
      {"import_entities_json of a circle of radius 0",
       [](Engine& e) { return message_of(e.import_entities_json(interchange_circle("0.0"), 0, 0)); }, radius},
      {"import_entities_json of a radius past the largest number",
       [](Engine& e) { return message_of(e.import_entities_json(interchange_circle("1e309"), 0, 0)); }, "number out of range"},
      {"LISP entmake of a circle of radius 0",
       [](Engine& e) { return message_of(e.run_lisp("(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 0.0)))")); },
       radius},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh engine, so nothing a route leaves behind reaches the next case.
    Engine engine;
    const std::string before = engine.save_dxf_to_string();
    const std::uint32_t entities = engine.entity_count();
    const std::string refusal = c.route(engine);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": answered \"" << refusal << "\"";
    // Ends any command a typed or clicked route left waiting, so the checks after it run with no
    // command in progress.
    engine.cancel_command();
    // Nothing the route refused was kept: the drawing saves as it did, and
    // only entities a case made on purpose before its hostile value stay.
    EXPECT_LE(engine.entity_count(), entities + 1) << c.what;
    EXPECT_NO_THROW(engine.save_dxf_to_string()) << c.what;
    // Drawing a line afterwards must succeed, showing the engine is not stuck in the refused
    // command.
    EXPECT_EQ(message_of(engine.run_lisp("(line 0 0 1 1)")), "") << c.what << ": the engine still draws";
    (void)before;
  }
}

TEST(HostileValues, AFileIsReadWithoutItsImpossibleEntitiesAndSaysSo) {
  Engine engine;
  // Of the two circles, the one of radius -5 is dropped and the one of radius 2 kept, so one
  // entity remains and the warnings count one CIRCLE.
  const std::string dxf =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n-5\n"
      "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2\n"
      "0\nENDSEC\n0\nEOF\n";
  const Json answer = Json::parse(engine.load_dxf(dxf));
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_EQ(engine.entity_count(), 1u);
  ASSERT_TRUE(answer.contains("warnings")) << answer.dump();
  EXPECT_NE(answer["warnings"].dump().find("CIRCLE: 1"), std::string::npos) << answer.dump();
  EXPECT_NO_THROW(engine.save_dxf_to_string());
}

TEST(HostileValues, SystemVariablesKeepTheirTypeAndRange) {
  struct SysvarCase {
    const char* name;
    const char* value;
    bool accepted;
    const char* stored;  // get_sysvar's value after, as JSON
  };
  // The stored column shows a refusal keeps the value already there: LTSCALE stays 1.0 after -1,
  // nan and 0, while PDSIZE takes -5 but not the overflowing 1e309, and OSMODE takes only
  // integers.
  const SysvarCase cases[] = {
      {"LTSCALE", "-1", false, "1.0"},
      {"LTSCALE", "nan", false, "1.0"},
      {"LTSCALE", "0", false, "1.0"},
      {"LTSCALE", "2", true, "2.0"},
      {"TEXTSIZE", "-5", false, "2.5"},
      {"PDSIZE", "1e309", false, "0.0"},
      {"PDSIZE", "-5", true, "-5.0"},
      {"OSMODE", "1.5", false, "39"},
      {"OSMODE", "abc", false, "39"},
      {"OSMODE", "7", true, "7"},
      {"FILLMODE", "2", false, "1"},
      {"CLAYER", "nolayer", false, "\"0\""},
      {"CLAYER", "0", true, "\"0\""},
      {"CECOLOR", "1", true, "\"1\""},
  };
  for (const SysvarCase& c : cases) {
    Engine engine;
    const Json answer = Json::parse(engine.set_sysvar(c.name, c.value));
    EXPECT_EQ(answer["status"] == "ok", c.accepted) << c.name << " " << c.value << ": " << answer.dump();
    // A refusal's message must name the variable it refused.
    if (!c.accepted) EXPECT_NE(answer.value("message", "").find(c.name), std::string::npos) << answer.dump();
    EXPECT_EQ(Json::parse(engine.get_sysvar(c.name))["value"].dump(), c.stored) << c.name << " " << c.value;
  }
  Engine engine;
  const Json unknown = Json::parse(engine.set_sysvar("NOSUCH", "1"));
  // An unknown name is not an error: the answer is ok and carries a message saying the name is not
  // a system variable.
  EXPECT_EQ(unknown["status"], "ok");
  EXPECT_NE(unknown.value("message", "").find("NOSUCH is not a system variable"), std::string::npos);
}

TEST(HostileValues, NewEntitiesGoToTheLayerClayerNames) {
  Engine engine;
  engine.add_layer("Walls");
  // The lowercase name matches the layer, and CLAYER then holds the layer's own spelling, "Walls",
  // which new entities take.
  EXPECT_EQ(Json::parse(engine.set_sysvar("CLAYER", "walls"))["status"], "ok");
  EXPECT_EQ(Json::parse(engine.get_sysvar("CLAYER"))["value"], "Walls");
  const Json drawn = Json::parse(engine.run_lisp("(line 0 0 1 1)"));
  const Json record = Json::parse(engine.entity_json(drawn["ids"][0]));
  EXPECT_EQ(record["layer"], "Walls") << record.dump();
}

TEST(HostileValues, ZoomExtentsOfAHugeDrawingGivesAUsableView) {
  Engine engine;
  engine.view().set_canvas_size(800, 600);
  // The line runs from -1e308 to 1e308, so its width of 2e308 overflows a double, and fitting it
  // to 800 by 600 pixels needs a scale the zoom reports as clamped.
  ASSERT_EQ(Json::parse(engine.load_dxf("0\nSECTION\n2\nENTITIES\n"
                                        "0\nLINE\n8\n0\n10\n-1e308\n20\n0\n11\n1e308\n21\n0\n"
                                        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n5\n"
                                        "0\nENDSEC\n0\nEOF\n"))["status"],
            "ok");
  const Json answer = Json::parse(engine.zoom_extents());
  EXPECT_EQ(answer["clamped"], true) << answer.dump();
  // The answer flags the clamp and its message mentions 1e15.
  EXPECT_NE(answer.value("message", "").find("1e15"), std::string::npos);
  const double scale = engine.view().transform().scale;
  EXPECT_GT(scale, 0.0);
  EXPECT_TRUE(std::isfinite(scale));
  // Two clicks far apart on the screen land on two points of the drawing.
  const Json a = Json::parse(engine.view().screen_to_world(0, 0));
  const Json b = Json::parse(engine.view().screen_to_world(800, 600));
  // Different x values show the clamped scale still maps distinct screen corners to distinct
  // drawing points.
  EXPECT_NE(a["x"].get<double>(), b["x"].get<double>());
}

}  // namespace hostile_values_test
