/*
 * Turns the outcome of a DXF load, a DWG load or a block write into a JSON answer string. A failed
 * result goes straight to error_answer with its message. A good one becomes an object with
 * "status": "ok" and the result's data, which json_text then renders; the two loads also add their
 * warnings.
 */
#include "cad/engine/file_answers.h"

#include "cad/engine/json_text.h"

namespace cad {

std::string load_answer_json(const dxf::LoadResult& result) {
  if (!result.ok) return error_answer(result.message);
  Json answer{{"entities", result.entities}, {"layers", result.layers}, {"status", "ok"}};
  add_warnings(answer, result.warnings);
  return json_text(answer);
}

std::string load_answer_json(const dwg::DwgLoadResult& result) {
  if (!result.ok) return error_answer(result.message);
  const dwg::DwgCounts& counts = result.counts;
  // `succeeded` is true only when at least one entity came through, so a load that reads no entity
  // still answers `status` "ok" with `succeeded` false.
  Json answer{{"entities", result.entities},
              {"entities_ok", counts.entities_ok},
              {"handles_mapped", counts.handles_mapped},
              {"layers", result.layers},
              {"layers_ok", counts.layers_ok},
              {"merge", result.merge},
              {"skipped", counts.skipped},
              {"status", "ok"},
              {"succeeded", counts.entities_ok > 0},
              {"version", result.version}};
  add_warnings(answer, result.warnings);
  return json_text(answer);
}

std::string write_block_answer_json(dxf::WriteBlockResult result) {
  if (!result.ok) return error_answer(result.message);
  Json answer = Json::object();
  if (!result.block.empty()) answer["block"] = result.block;
  answer["count"] = result.count;
  answer["dxf"] = std::move(result.dxf);
  answer["status"] = "ok";
  return json_text(answer);
}

}  // namespace cad
