// The answers of the engine's file operations as the page reads them,
// written from the readers' and writers' results.
#pragma once

#include <string>

#include "cad/io_dwg/dwg_reader.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer_wblock.h"

namespace cad {

// {"entities","layers","status":"ok"}, with "warnings":[...] when there are
// any, or {"message","status":"error"}.
std::string load_answer_json(const dxf::LoadResult& result);

// {"entities","entities_ok","handles_mapped","layers","layers_ok","merge",
// "skipped","status":"ok","succeeded","version"}, with "warnings":[...] when
// there are any, or {"message","status":"error"}.
std::string load_answer_json(const dwg::DwgLoadResult& result);

// {"block"?,"count","dxf","status":"ok"} ("block" for a block written by
// name), or {"message","status":"error"}.
std::string write_block_answer_json(dxf::WriteBlockResult result);

}  // namespace cad
