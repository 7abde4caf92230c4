// State shared by the section readers while one file is read into a new
// document: the layer names seen, and for the entities already added the
// handles the file gave them (used only to link objects of this same file)
// and the paper-space layouts they name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/io_dxf/dxf_reader.h"
#include "dxf_pairs.h"
#include "dxf_record_source.h"

namespace cad::dxf {

// What the file said about where an entity read from a record lives.
struct ReadPlacement {
  std::optional<std::uint64_t> file_handle;  // 5
  bool paper_space = false;                  // 67 = 1
  std::string layout_name;                   // 410
  // The layers a viewport freezes, named by their records' handles (341).
  std::vector<std::uint64_t> frozen_layer_handles;
  // An associative hatch's boundary objects (97, then 330 in each path).
  std::vector<std::uint64_t> boundary_handles;
};

// A hatch read that names the objects it follows by their file handles.
struct BoundedHatch {
  EntityId id;
  std::vector<std::uint64_t> handles;
  bool block_member = false;
};

struct ReadContext {
  Document& doc;
  DxfFileExtras& extras;
  // Layer name -> the id entities on that name get (the first record's).
  std::unordered_map<std::string, LayerId> layer_ids;
  // Entities of the ENTITIES section, already in the document, with the
  // handles the file gave them, in file order: a list, since only files
  // with extended records attached to entities ever look one up.
  std::vector<std::pair<std::uint64_t, EntityId>> entity_file_handles;
  // Entities of the ENTITIES section that the file puts in paper space, with
  // the layout name it gives (410); their space is settled once every layout
  // has been read.
  std::vector<std::pair<EntityId, std::string>> paper_space_entities;
  // Leaders of the ENTITIES section that name their text by its file handle.
  std::vector<EntityId> annotated_leaders;
  // Layer record handle -> the id of the layer it made, for what names
  // layers by handle (a viewport's frozen layers).
  std::unordered_map<std::uint64_t, LayerId> layer_handles;
  // Associative hatches, of the ENTITIES section or block definitions.
  std::vector<BoundedHatch> bounded_hatches;
  // Members of block definitions, already in the document, with their file handles.
  std::unordered_map<std::uint64_t, EntityId> ids_by_file_handle;
  // The blocks that the members of definitions read so far insert: only a
  // block among them can close a chain of definitions back on itself.
  std::unordered_set<std::string> blocks_inserted;

  void note_skipped(std::string_view type) { ++extras.skipped_types[std::string(type)]; }
  void note_refused(std::string_view type) { ++extras.refused_types[std::string(type)]; }
};

void read_header(Pairs section, Document& doc, DxfFileExtras& extras);
void read_tables(Pairs section, ReadContext& ctx);
void read_blocks(Pairs section, ReadContext& ctx);
void read_objects(Pairs section, ReadContext& ctx);

// Hands each entity of the ENTITIES section (in_block false), or of the
// members of one block definition (in_block true: an ATTDEF is a member like
// any entity, stray VERTEX and SEQEND records are passed over), to `take` in
// file order, one at a time, so a large file never holds its entities twice.
// An INSERT takes the ATTRIB records that follow it as its attributes. Text
// styles that a text names and the table lacks are added. Records of kinds
// the drawing does not model are kept among the file's extras with their
// place: `block` names the block read (empty in ENTITIES); a layout block
// (in_block false) places its paper-space records that name their layout as
// ENTITIES does, the rest in the block.
void read_entity_records(RecordSource& records, ReadContext& ctx, bool in_block, std::string_view block,
                         const std::function<void(EntityRecord&&, ReadPlacement&&)>& take);

// Adds an entity drawn in model or paper space (not a block member) and
// notes its file handle and the layout it names.
void add_drawn_entity(ReadContext& ctx, EntityRecord&& entity, ReadPlacement&& placement);

// The boundary loops of a HATCH record, with the boundary path flags (92) of
// each loop kept.
struct HatchLoops {
  std::vector<std::vector<Point3D>> loops;
  std::vector<std::int32_t> flags;
};
HatchLoops hatch_boundaries(const Record& record);
// The handles of the objects a HATCH record's paths were traced from, path
// after path.
std::vector<std::uint64_t> hatch_boundary_handles(const Record& record);

// The pattern lines of a HATCH record (53, 43-46), as the pattern's own:
// angles less the hatch's angle, spacing divided by its scale. Dash lengths
// (49) are not kept.
std::vector<PatternLineDef> hatch_pattern_defs(const Record& record, double pattern_angle, double pattern_scale);
// True when the lines read are those of the built-in pattern of that name
// (as this program writes a hatch drawn with it): the hatch then keeps no
// lines of its own and follows its pattern name, as before it was saved.
bool is_builtin_pattern(std::string_view pattern_name, const std::vector<PatternLineDef>& defs);

}  // namespace cad::dxf
