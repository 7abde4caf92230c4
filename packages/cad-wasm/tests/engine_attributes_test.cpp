// Attributes along the user's path through the engine: definitions made as
// the attribute dialog makes them, a block of them made by BLOCK, a
// reference placed by INSERT answering its prompts, the drawing saved and
// opened again, and the saved file read by ezdxf (python3-ezdxf, skipped
// when missing): the definitions in the block, the typed values on the
// reference.
#include <gtest/gtest.h>

#include <string>

#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "ezdxf_peer.h"

using namespace cad;

namespace engine_attributes_test {

std::string prompt_of(const Engine& engine) { return Json::parse(engine.command_state()).value("prompt", ""); }

TEST(EngineAttributes, DefinedPlacedSavedAndOpenedWithTheValuesTyped) {
  Engine engine;
  const Json defined = Json::parse(engine.define_attributes(
      "*Model_Space", R"([{"tag":"title","prompt":"Drawing title","default":"Plan"},{"tag":"no","prompt":"Sheet number","default":"1"}])"));
  ASSERT_EQ(defined["status"], "ok") << defined.dump();
  EXPECT_EQ(defined["count"], 2);
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u) << "the dialog's definitions are one undo step";
  engine.redo();
  ASSERT_EQ(engine.entity_count(), 2u);

  engine.begin_command("BLOCK");
  engine.click(-5, -10, false);
  engine.click(1, 1, false);     // the first definition, at the origin
  engine.click(1, -2.5, false);  // the second, a line below
  engine.right_click(0, 0);
  engine.begin_command("INSERT");
  engine.click(40, 0, false);
  EXPECT_EQ(prompt_of(engine), "Drawing title <Plan>: ");
  engine.enter_text("Ground floor");
  EXPECT_EQ(prompt_of(engine), "Sheet number <1>: ");
  engine.enter_text("");
  EXPECT_EQ(Json::parse(engine.command_state()).value("status", ""), "idle");

  const std::string saved = engine.save_dxf_to_string();
  Engine opened;
  ASSERT_EQ(Json::parse(opened.load_dxf(saved))["status"], "ok");
  opened.begin_command("INSERT");
  opened.click(0, 50, false);
  EXPECT_EQ(prompt_of(opened), "Drawing title <Plan>: ") << "the definitions came back with the block";
  opened.cancel_command();

  const cad::testing::EzdxfOutput read = cad::testing::read_with_ezdxf(VANTREL_EZDXF_ATTRIBUTES, saved, "attributes");
  if (read.missing) GTEST_SKIP() << read.text;
  ASSERT_TRUE(read.ok) << read.text;
  const Json peer = Json::parse(read.text);
  EXPECT_EQ(peer["errors"], Json::array());
  EXPECT_EQ(peer["blocks"]["UnnamedBlock"],
            Json::parse(R"([["TITLE","Drawing title","Plan"],["NO","Sheet number","1"]])"));
  // BLOCK's own reference at the base point holds the defaults, INSERT's the typed value.
  Json values = Json::array();
  for (const Json& insert : peer["inserts"]) values.push_back(insert["attribs"]);
  EXPECT_EQ(values, Json::parse(R"([{"TITLE":"Plan","NO":"1"},{"TITLE":"Ground floor","NO":"1"}])"));
}

}  // namespace engine_attributes_test
