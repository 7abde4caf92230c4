// Every kept fuzzing input, the seeds and the regression inputs of each
// reader, goes through its harness's checks in the plain build: an input that
// once crashed, hung or lost data fails here if the fault comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cad/engine/engine.h"
#include "cad/lisp/lisp_interpreter.h"
#include "fuzz_checks.h"

namespace fs = std::filesystem;

namespace {

struct Harness {
  const char* reader;
  void (*check)(cad::fuzz::Input);
};

const Harness kHarnesses[] = {
    {"dxf", cad::fuzz::check_dxf},     {"dwg", cad::fuzz::check_dwg},
    {"lisp", cad::fuzz::check_lisp},   {"pgp", cad::fuzz::check_pgp},
    {"interchange", cad::fuzz::check_interchange}, {"events", cad::fuzz::check_events},
};

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptInputs : public testing::TestWithParam<Harness> {};

TEST_P(KeptInputs, PassTheirHarnessChecks) {
  std::size_t replayed = 0;
  for (const char* folder : {"seeds", "regressions"}) {
    const fs::path root = fs::path(VANTREL_FUZZ_ROOT) / GetParam().reader / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
      SCOPED_TRACE(entry.path().string());
      const std::vector<std::uint8_t> bytes = file_bytes(entry.path());
      GetParam().check(bytes);
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u) << "no kept inputs for " << GetParam().reader;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, KeptInputs, testing::ValuesIn(kHarnesses),
                         [](const testing::TestParamInfo<Harness>& info) { return std::string(info.param.reader); });

// The harness lowers the interpreter's budget for its process: a loop by
// design then ends as the interpreter's own error, and no call raises the
// budget past the page's.
TEST(LispStepBudget, ALoweredBudgetEndsALoopAndCannotBeRaised) {
  using cad::lisp::LispInterpreter;
  const std::uint64_t before = LispInterpreter::step_budget();
  LispInterpreter::set_step_budget(1000);
  cad::Engine engine;
  EXPECT_EQ(engine.run_lisp("(while t)"), R"({"message":"Evaluation error: step limit exceeded","status":"error"})");
  EXPECT_NE(engine.run_lisp("(repeat 10 (+ 1 2))").find("\"status\":\"ok\""), std::string::npos);
  LispInterpreter::set_step_budget(LispInterpreter::kMaxSteps * 2);
  EXPECT_EQ(LispInterpreter::step_budget(), LispInterpreter::kMaxSteps);
  LispInterpreter::set_step_budget(before);
}

}  // namespace
