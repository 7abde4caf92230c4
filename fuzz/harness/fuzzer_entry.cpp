// The libFuzzer entry of one harness: the build names the check it runs
// (VANTREL_FUZZ_CHECK), so every harness program is this file and its check.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cad::fuzz::VANTREL_FUZZ_CHECK(cad::fuzz::Input(data, size));
  return 0;
}
