// Runs every case of the case files under cases/ as a test of its own, and
// checks the harness itself: a wrong expectation is caught and pictured, a
// malformed file is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cad/core/entity_factory.h"
#include "case_file.h"

using namespace cad;
using namespace cad::geom::cases;

namespace {

// Gathers the cases of every ".case" file in the case directory into one list, file by file.
std::vector<GeometryCase> all_cases() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VANTREL_GEOM_CASE_DIR))
    if (entry.path().extension() == ".case") files.push_back(entry.path());
  // Directory iteration order is unspecified, so sorting keeps the case order, and with it the
  // index in each test name, the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<GeometryCase> cases;
  for (const auto& file : files) {
    std::vector<GeometryCase> more = read_case_file(file);
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

std::string test_name(const ::testing::TestParamInfo<GeometryCase>& info) {
  // The index keeps names unique when two cases share a name. For example, file "arcs", index 3
  // and name "crossing segments" give "arcs_3_crossing_segments".
  std::string name = info.param.file + "_" + std::to_string(info.index) + "_" + info.param.name;
  // gtest accepts only letters, digits and underscores in parameter names, so every other
  // character becomes '_'.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// Where a failed case's picture goes: beside the test binary's build files.
std::filesystem::path picture_path(const GeometryCase& c) {
  std::string name = c.file + "-" + c.name + ".svg";
  // Only spaces are replaced here, so other characters of the case name stay in the file name.
  std::replace(name.begin(), name.end(), ' ', '_');
  return std::filesystem::path(VANTREL_GEOM_CASE_FAILURES) / name;
}

void write_picture(const GeometryCase& c, const std::vector<EntityRecord>& actual) {
  // Creates the folder on demand, so the first failure of a fresh build can still write its
  // picture.
  std::filesystem::create_directories(VANTREL_GEOM_CASE_FAILURES);
  std::ofstream(picture_path(c)) << case_svg(c, actual);
}

class GeometryCases : public ::testing::TestWithParam<GeometryCase> {};

}  // namespace

TEST_P(GeometryCases, GivesTheExpectedEntities) {
  const GeometryCase& c = GetParam();
  // Every failure below is prefixed with the case's file, line and name.
  SCOPED_TRACE(c.file + ".case:" + std::to_string(c.line) + " " + c.name);
  // A case whose file text was malformed fails here with the reader's message, before any
  // operation runs.
  ASSERT_TRUE(c.error.empty()) << c.error;
  const auto op = operations().find(c.op);
  ASSERT_NE(op, operations().end()) << "no operation " << c.op;
  const OperationResult result = op->second(c);
  const std::string differences = compare_entities(c.expected, result.entities, c.tolerance);
  // A picture is written if the operation reported a failure, even when its entities match, or if
  // the entities differ.
  if (!result.failure.empty() || !differences.empty()) {
    write_picture(c, result.entities);
    ADD_FAILURE() << result.failure << "\n" << differences << "picture: " << picture_path(c).string();
  }
}

// all_cases() runs when tests are registered, so an unreadable case directory stops the binary
// before any test runs.
INSTANTIATE_TEST_SUITE_P(Files, GeometryCases, ::testing::ValuesIn(all_cases()), test_name);

TEST(CaseHarness, AWrongExpectationIsCaughtAndPictured) {
  const std::vector<GeometryCase> cases = read_cases(R"(
case off by a little
input
  line 0 0 10 0
  line 5 -5 5 5
op intersect
expect
  point 5 0.001   # the crossing is at (5, 0)
end
)",
                                                     "harness");
  ASSERT_EQ(cases.size(), 1u);
  ASSERT_TRUE(cases[0].error.empty()) << cases[0].error;
  const OperationResult result = operations().at("intersect")(cases[0]);
  const std::string differences = compare_entities(cases[0].expected, result.entities, cases[0].tolerance);
  // 0.001 is far beyond the default tolerance of 1e-9, so the differences must name both the
  // expected and the actual point.
  EXPECT_NE(differences.find("expected point 5 0.001"), std::string::npos) << differences;
  EXPECT_NE(differences.find("got point 5 0"), std::string::npos) << differences;

  const std::string svg = case_svg(cases[0], result.entities);
  // Checks the three colours (input, expected, actual) and the case's name.
  for (const char* part : {"<svg", "#888888", "#119911", "#dd2222", "off by a little"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
}

TEST(CaseHarness, CountsAndKindsMustMatch) {
  const std::vector<EntityRecord> one{make::point({1, 1, 0})};
  EXPECT_NE(compare_entities(one, {}, 1e-9), "");
  EXPECT_NE(compare_entities(one, {make::circle({1, 1, 0}, 0)}, 1e-9), "");
  // An offset of 1e-12 is within 1e-9, so the points agree. A zero-radius circle at the same spot
  // still differs by kind.
  EXPECT_EQ(compare_entities(one, {make::point({1, 1 + 1e-12, 0})}, 1e-9), "");
}

TEST(CaseHarness, MalformedFilesAreReported) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"case a\ninput\n  line 0 0 1\nop intersect\nend\n", "line takes 4 numbers"},
      {"case a\ninput\n  blob 1 2\nop intersect\nend\n", "unknown entity kind: blob"},
      {"case a\ninput\n  point 1 x\nop intersect\nend\n", "not a number: x"},
      {"case a\ninput\n  point 1 2\nend\n", "names no op"},
      {"case a\ninput\n  point 1 2\nop intersect\n", "has no end"},
      {"point 1 2\n", "text outside a case"},
  };
  for (const Case& c : cases) {
    const std::vector<GeometryCase> read = read_cases(c.text, "bad");
    // Even a text with no well-formed case must give one case that carries the error.
    ASSERT_FALSE(read.empty()) << c.text;
    EXPECT_NE(read[0].error.find(c.error), std::string::npos) << read[0].error;
  }
}
