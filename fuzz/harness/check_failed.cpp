// The one way a harness check fails: loudly, and with an abort libFuzzer
// and the test runner both take as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz_checks.h"

namespace cad::fuzz {

void check_failed(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace cad::fuzz
