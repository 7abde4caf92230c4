// A click on a record the drawing keeps only as the file gave it (a kind it
// does not model) picks nothing and says what is there; the record goes back
// into the saved file.
#include <gtest/gtest.h>

#include <string>

#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace kept_record_picks {

// A line near the origin, and a trace from (100, 100) to (110, 110) in model
// space; a shape in paper space at the same place.
const std::string kDrawing =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
    "0\nTRACE\n8\n0\n10\n100\n20\n100\n11\n110\n21\n100\n12\n100\n22\n110\n13\n110\n23\n110\n"
    "0\nSHAPE\n8\n0\n67\n1\n2\nARROW\n10\n105\n20\n105\n40\n1\n"
    "0\nENDSEC\n0\nEOF\n";

TEST(KeptRecordPicks, AClickOnAKeptRecordSaysItIsNotEditableHere) {
  Engine engine;
  ASSERT_EQ(Json::parse(engine.load_dxf(kDrawing)).at("status"), "ok");
  // The shape at the same place lies in paper space: in model space the
  // trace answers.
  const Json on_trace = Json::parse(engine.click(105, 105, false));
  EXPECT_TRUE(on_trace.at("picked").is_null());
  EXPECT_EQ(on_trace.at("message"), "TRACE: 此处不可编辑");
  // Nothing there: no message. On the line: the line, no message.
  EXPECT_FALSE(Json::parse(engine.click(50, 50, false)).contains("message"));
  const Json on_line = Json::parse(engine.click(5, 0, false));
  EXPECT_FALSE(on_line.at("picked").is_null());
  EXPECT_FALSE(on_line.contains("message"));
  const std::string saved = engine.save_dxf_to_string();
  EXPECT_NE(saved.find("\nTRACE\n"), std::string::npos);
  EXPECT_NE(saved.find("\nSHAPE\n"), std::string::npos);
}

}  // namespace kept_record_picks
