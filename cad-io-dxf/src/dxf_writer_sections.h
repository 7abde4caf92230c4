// The section writers of the DXF writer and the state they share while one
// document is written.
#pragma once

#include <string_view>
#include <unordered_map>

#include "cad/core/document.h"
#include "cad/io_dxf/dxf_reader.h"
#include "dxf_writer_output.h"

namespace cad::dxf {

struct WriteContext {
  const Document& doc;
  const DxfFileExtras* extras;  // may be null
  DxfOut out;
  std::unordered_map<LayerId, const Layer*> layers_by_id;

  WriteContext(const Document& d, const DxfFileExtras* e);
  // The name entities on this layer id are written with ("0" for an id that
  // names no layer).
  std::string_view layer_name(const LayerId& id) const;
};

void write_header(WriteContext& ctx);
void write_tables(WriteContext& ctx);
void write_blocks(WriteContext& ctx);
void write_entities(WriteContext& ctx);
void write_objects(WriteContext& ctx);

// One entity record: type, common properties, then its own codes.
void write_entity(WriteContext& ctx, const EntityRecord& entity);

// An attribute definition's own codes, the same inside a block definition
// and among the entities: rotation in degrees and the text style included, so
// both read back as they were.
void write_attribute_definition_fields(DxfOut& out, const AttDefEntity& def);

// The group-62 colour number: ByLayer 256, ByBlock 0, ACI its index, a true
// colour 7 (its components follow under 420).
int color_number(const Color& color);
void write_true_color(DxfOut& out, const Color& color);

// Paper width and height as the layout's orientation shows them; a custom
// size as it stands.
std::pair<double, double> oriented_paper(const PageSetup& setup);

}  // namespace cad::dxf
