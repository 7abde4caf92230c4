// Write-block: DXF text of chosen entities, or of the members of one block
// definition, written from a new document so the open drawing never changes.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cad/core/document.h"
#include "cad/io_dxf/dxf_writer.h"

namespace cad::dxf {

// A new document holding copies of the given entities (new ids, new handles,
// model space), together with what they need to keep their meaning there:
// the layers they lie on and the block definitions they insert, with copies
// of those definitions' members.
Document copy_for_write_block(const Document& source, const std::vector<EntityId>& ids);

// {"count":N,"dxf":T,"status":"ok"}, or {"message":...,"status":"error"}
// with "no selection" or the writer's error text.
std::string wblock_to_dxf_string(const Document& doc, const std::string& ids_json);

// {"block":NAME,"count":N,"dxf":T,"status":"ok"}, or an error answer with
// "block name required", "block not found: NAME", "empty block" or the
// writer's error text.
std::string wblock_block_to_dxf_string(const Document& doc, const std::string& name);

}  // namespace cad::dxf
