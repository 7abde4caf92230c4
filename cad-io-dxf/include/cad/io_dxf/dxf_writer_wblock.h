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

// The DXF text of a write-block, or why there is none.
struct WriteBlockResult {
  bool ok = false;
  std::string message;  // the refusal or the writer's error text when not ok
  std::string block;    // the block written, by its trimmed name; empty for a selection
  std::size_t count = 0;  // entities written, block members not counted
  std::string dxf;
};

// The entities among `ids` that exist, each once; "no selection" when none
// do, or the writer's error text.
WriteBlockResult wblock_to_dxf_string(const Document& doc, const std::vector<EntityId>& ids);

// The members of the named block (the name trimmed): "block name
// required", "block not found: NAME", "empty block" or the writer's error
// text when there is nothing to write.
WriteBlockResult wblock_block_to_dxf_string(const Document& doc, const std::string& name);

}  // namespace cad::dxf
