// libFuzzer harness over the engine's DWG load: every input is loaded into a
// cleared engine, replacing the drawing, then again merged into what that
// left. Built with clang, AddressSanitizer and UndefinedBehaviorSanitizer by
// scripts/fuzz-dwg.sh.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cad/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One engine for the whole run: building its command table per input
  // would spend most of the time there.
  static cad::Engine engine;
  engine.clear();
  const std::span<const std::uint8_t> bytes(data, size);
  engine.load_dwg_bytes(bytes, false);
  engine.load_dwg_bytes(bytes, true);
  return 0;
}
