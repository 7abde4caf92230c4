// DWG: the bytes loaded into a cleared engine, replacing the drawing, then
// again merged into what that left.
#include "engine_answers.h"
#include "fuzz_checks.h"

namespace cad::fuzz {

void check_dwg(Input input) {
  static Engine engine;
  engine.clear();
  answered_ok("load_dwg_bytes", answer_object("load_dwg_bytes", engine.load_dwg_bytes(input, false)));
  answered_ok("load_dwg_bytes merged", answer_object("load_dwg_bytes merged", engine.load_dwg_bytes(input, true)));
  require_engine_answers(engine);
}

}  // namespace cad::fuzz
