// State shared by the section readers while one file is read into a new
// document: the layer names seen, the entities read so far and the handles
// the file gave them (used only to link objects of this same file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/io_dxf/dxf_reader.h"
#include "dxf_pairs.h"

namespace cad::dxf {

// An entity read from a record, with what the file said about where it lives.
struct ReadEntity {
  EntityRecord entity;
  std::optional<std::uint64_t> file_handle;  // 5
  bool paper_space = false;                  // 67 = 1
  std::string layout_name;                   // 410
};

struct ReadContext {
  Document& doc;
  DxfFileExtras& extras;
  // Layer name -> the id entities on that name get (the first record's).
  std::unordered_map<std::string, LayerId> layer_ids;
  // Entities of the ENTITIES section, in file order.
  std::vector<ReadEntity> entities;
  // Members of block definitions, already in the document, with their file handles.
  std::unordered_map<std::uint64_t, EntityId> ids_by_file_handle;

  void note_skipped(std::string_view type) { ++extras.skipped_types[std::string(type)]; }
};

void read_header(Pairs section, Document& doc, DxfSummary& summary);
void read_tables(Pairs section, ReadContext& ctx);
void read_blocks(Pairs section, ReadContext& ctx);
void read_objects(Pairs section, ReadContext& ctx);

// The entities of the ENTITIES section (in_block false), or the members of
// one block definition (in_block true: ATTDEF records go to
// `attribute_definitions`, ATTRIB runs are not read, stray VERTEX and SEQEND
// records are passed over). Text styles that a text names and the table
// lacks are added.
std::vector<ReadEntity> read_entity_records(Pairs pairs, ReadContext& ctx, bool in_block,
                                            std::vector<AttDefEntity>* attribute_definitions);

// The boundary loops of a HATCH record.
std::vector<std::vector<Point3D>> hatch_boundaries(const Record& record);

}  // namespace cad::dxf
