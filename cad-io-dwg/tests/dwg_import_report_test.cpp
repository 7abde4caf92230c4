/*
 * Checks simulate_import_report. It parses a comma-separated list of TYPE:count pieces and keeps
 * only the well-formed ones. It splits each count into successes and skips by whether the type is
 * supported, then derives the total, the success rate, the warnings and errors, and the
 * recommendation from them.
 */
#include "cad/io_dwg/dwg_import_report.h"

#include <gtest/gtest.h>

using namespace cad::dwg;

TEST(DwgImportReport, CountsThePiecesThatRead) {
  // HATCH:x has no number and SPLINE has no colon, so both are dropped. Only LINE and CIRCLE
  // remain, 15 in all, every one supported, so the rate is 1.0.
  const auto report = simulate_import_report("a.dwg", "AC1015", "LINE:10, CIRCLE:+5, HATCH:x, SPLINE", 12);
  ASSERT_EQ(report.entities.size(), 2u);
  EXPECT_EQ(report.entities[1].entity_type, "CIRCLE");
  EXPECT_EQ(report.entities[1].count_success, 5u);
  EXPECT_EQ(report.total_entities, 15u);
  EXPECT_EQ(report.success_rate, 1.0);
  EXPECT_EQ(report.import_duration_ms, 12u);
  EXPECT_EQ(recommendation_name(recommend(report)), "Success");
}

TEST(DwgImportReport, PiecesThatDoNotReadAreDropped) {
  struct Case {
    const char* list;
    std::size_t entries;
  };
  // A piece survives only with a single colon and a whole count up to 4294967295, the 32-bit
  // maximum. Spaces around name and count are trimmed, U+3000 included. One leading plus is
  // allowed, but a sign alone, two pluses or a minus are not. Empty pieces from stray commas
  // vanish.
  for (const Case c : {Case{"LINE:", 0}, Case{"LINE:+", 0}, Case{"LINE:-1", 0}, Case{"LINE:4294967296", 0},
                       Case{"LINE:4294967295", 1}, Case{"LINE:1 2", 0}, Case{"LINE: 7 ", 1}, Case{" ARC : 1 ,", 1},
                       Case{"A:1:2", 0}, Case{"LINE:++1", 0}, Case{"LINE:\u30003\u3000", 1}, Case{",,,", 0}})
    EXPECT_EQ(simulate_import_report("", "AC1015", c.list, 0).entities.size(), c.entries) << c.list;
  EXPECT_EQ(simulate_import_report("", "AC1015", " ARC : 1 ", 0).entities.at(0).entity_type, "ARC");
}

TEST(DwgImportReport, AnEmptyListWarnsOfALowRate) {
  const auto report = simulate_import_report("", "AC1015", "", 0);
  EXPECT_EQ(report.total_entities, 0u);
  EXPECT_EQ(report.success_rate, 0.0);
  EXPECT_EQ(report.warnings, std::vector<std::string>{
                                 "Low success rate (0.0%). Consider converting to DXF format for better compatibility."});
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(recommendation_name(recommend(report)), "ConvertToDxf");
}

TEST(DwgImportReport, UnsupportedTypesCountAsSkipped) {
  // MTEXT:0 adds nothing, so the skip warning names only HATCH and SPLINE; 30 of 42 succeed.
  const auto report = simulate_import_report("", "AC1015", "LINE:30,HATCH:10,MTEXT:0,SPLINE:2", 0);
  EXPECT_EQ(report.success_count, 30u);
  EXPECT_EQ(report.skipped_count, 12u);
  EXPECT_EQ(report.total_entities, 42u);
  EXPECT_EQ(report.entities.at(1).count_success, 0u);
  EXPECT_EQ(report.entities.at(1).count_skipped, 10u);
  EXPECT_EQ(report.warnings, std::vector<std::string>{"Some entities were skipped: HATCH: 10, SPLINE: 2"});
  EXPECT_EQ(recommendation_name(recommend(report)), "ReviewWarnings");
  // 1 of 11 is 9.09%, shown as 9.1%, so the low-rate warning follows the skip warning.
  const auto poor = simulate_import_report("", "AC1015", "HATCH:10,LINE:1", 0);
  EXPECT_EQ(poor.warnings, (std::vector<std::string>{
                               "Some entities were skipped: HATCH: 10",
                               "Low success rate (9.1%). Consider converting to DXF format for better compatibility."}));
}

TEST(DwgImportReport, OtherVersionsAreUnsupportedAndFail) {
  // AC1014 and AC1032 are accepted by the reader but still reported unsupported here, as are the
  // lowercase and empty texts.
  for (const char* version : {"ac1015", "AC1014", "AC1032", ""}) {
    const auto report = simulate_import_report("x", version, "LINE:1", 0);
    EXPECT_EQ(report.version_status, "Unsupported");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].rfind(std::string("DWG version '") + version + "' is not fully supported. ", 0), 0u);
    EXPECT_EQ(recommendation_name(recommend(report)), "Failed") << version;
  }
}
