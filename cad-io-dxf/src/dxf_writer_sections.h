// The section writers of the DXF writer and the state they share while one
// document is written: above all the handles, since other readers take a
// file only when every record has one and every owner link leads somewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/core/document.h"
#include "cad/io_dxf/dxf_reader.h"
#include "dxf_structure.h"
#include "dxf_writer_output.h"

namespace cad::dxf {

// A layout as other readers expect it: a block holding its entities, with a
// block record and a LAYOUT object pointing at each other.
struct LayoutSpace {
  const Layout* layout = nullptr;  // null for a paper space the drawing has no layout for
  std::string block_name;          // *Model_Space, *Paper_Space, *Paper_Space0, ...
  std::uint64_t block_record = 0;
  std::uint64_t layout_object = 0;  // 0 without a layout
  // Entities written inside the block rather than in ENTITIES: those of the
  // paper layouts after the first, which readers otherwise put on the first.
  std::vector<const EntityRecord*> entities;
};

// A block reference's clip, written in OBJECTS under the reference's
// extension dictionary once the reference has its handle.
struct ReferenceClipRecord {
  std::uint64_t reference = 0;
  std::uint64_t dictionary = 0;
  std::uint64_t xrecord = 0;
  std::vector<Point3D> boundary;
  bool inverted = false;
  bool switched_off = false;
};

// A dimension's geometry block: an anonymous block (*D1, *D2, ...) holding
// what the dimension draws, for readers that draw dimensions from it.
struct DimensionBlock {
  const DimensionEntity* dimension = nullptr;
  std::string name;
  std::uint64_t record = 0;
  const BlockDefinition* kept = nullptr;  // the block read with the dimension, written as it is
};

// The kept entity records of the file last read (DxfFileExtras): the handle
// each is written with, by index, and by the handle the file gave it; which
// follow each entity; which are written already.
struct KeptEntityPlan {
  std::vector<std::uint64_t> handles;
  // Kept entities and the kept objects written, by their handles in the file.
  std::unordered_map<std::uint64_t, std::uint64_t> by_file_handle;
  // The kept objects written (indices into DxfFileExtras::kept_objects).
  std::vector<std::size_t> objects;
  // Dictionaries of the file written, by their handles in the file.
  std::unordered_map<std::uint64_t, std::uint64_t> dictionaries;
  std::unordered_map<EntityId, std::vector<std::size_t>> after;
  std::vector<bool> written;
};

// Where kept records are being written: ENTITIES (no block), a layout's
// block (with its space index) or a block of the drawing.
struct WriteContext;
struct KeptPlace {
  std::string_view block;
  bool layout_block = false;
  std::size_t space = 0;
  bool holds(const WriteContext& ctx, const DxfKeptEntity& kept) const;
};

struct WriteContext {
  const Document& doc;
  const DxfFileExtras* extras;  // may be null
  DxfOut out;
  std::unordered_map<LayerId, const Layer*> layers_by_id;

  std::uint64_t next_handle = 1;
  std::uint64_t root_dictionary = 0, layout_dictionary = 0, mline_style_dictionary = 0;
  // Model space first, then the paper spaces; spaces[1] is the paper space
  // whose entities stay in ENTITIES.
  std::vector<LayoutSpace> spaces;
  std::unordered_map<LayoutId, std::size_t> space_of_layout;
  // Block records of the drawing's own blocks, by block name.
  std::unordered_map<std::string, std::uint64_t> block_records;
  // The block record that owns the entities being written inside a block;
  // 0 in ENTITIES, where the entity's space decides.
  std::uint64_t block_owner = 0;
  // Handles of the multiline-style objects, in the order of the style table:
  // taken by the first multiline entity, which names its style's object,
  // or else by the dictionary of styles.
  std::vector<std::uint64_t> mline_style_handles;
  const std::vector<std::uint64_t>& reserve_mline_style_handles();
  // The members of the named groups with the handles their records were
  // written with (0 until then): the groups name their members by handle.
  std::unordered_map<EntityId, std::uint64_t> group_member_handles;
  // Handles given before the entities are written to those that another
  // entity names by handle before their own record comes (a leader's text).
  std::unordered_map<EntityId, std::uint64_t> reserved_handles;
  // The entities associative hatches follow, with the handles of those
  // hatches: each record names them among its reactors.
  std::unordered_map<EntityId, std::vector<std::uint64_t>> reactors;
  // The handle fixed for an entity another names before its own record comes.
  std::uint64_t reserve_handle(const EntityId& id) {
    const auto [place, added] = reserved_handles.try_emplace(id, next_handle);
    if (added) ++next_handle;
    return place->second;
  }
  // Clips of the references written so far.
  std::vector<ReferenceClipRecord> reference_clips;
  // The geometry block of every dimension of the drawing, and where each
  // dimension's is in that list.
  std::vector<DimensionBlock> dimension_blocks;
  std::unordered_map<EntityId, std::size_t> dimension_block_of;
  // Handles of the table records written, by record type and name, joined
  // by a line break; block records are in `block_records` and `spaces`.
  std::unordered_map<std::string, std::uint64_t> written_records;
  KeptEntityPlan kept;

  WriteContext(const Document& d, const DxfFileExtras* e);
  // The name entities on this layer id are written with ("0" for an id that
  // names no layer).
  std::string_view layer_name(const LayerId& id) const;
  std::uint64_t take_handle() { return next_handle++; }
  // Opens a record owned by another (a VERTEX, ATTRIB or SEQEND by its
  // entity, a member by its block record) up to its AcDbEntity marker.
  void open_owned_record(std::string_view type, std::uint64_t owner) {
    out.literal("  0\n");
    out.literal(type);
    out.literal("\n");
    out.hex(5, take_handle());
    out.hex(330, owner);
    out.literal("100\nAcDbEntity\n");
  }
  // The handle a table record or kept entity record of the file last read
  // (by the handle the file gave it) is written with, if this file holds it.
  std::optional<std::uint64_t> written_handle(std::uint64_t file_handle) const;
  // The handle of a table record written, by its record type and name.
  std::optional<std::uint64_t> written_record(std::string_view table, std::string_view name) const;
  // The block record an entity written now belongs to.
  std::uint64_t owner_of(const EntityProperties& props) const;
  // Index in `spaces` of the space an entity of ENTITIES is drawn in.
  std::size_t space_index(const EntityProperties& props) const;
  // The layout space a block of the drawing is written as part of: the
  // space whose block bears its name (any letter case), for the first such
  // block; the others are blocks of their own.
  const LayoutSpace* layout_space_of(const BlockDefinition& block) const;
  // The drawing's block written as part of this space's block, if any.
  const BlockDefinition* kept_layout_block(const LayoutSpace& space) const;
};


// Handles and places of the kept entity records; before any section is written.
void plan_kept_entities(WriteContext& ctx);
// The kept records of `place` that follow the entity `after`, or with no
// entity given those that come first in it.
void write_kept_entities(WriteContext& ctx, const KeptPlace& place, const std::optional<EntityId>& after);
// The kept records of `place` not written yet, at its end; in ENTITIES also
// those of layout blocks that were not written.
void write_remaining_kept_entities(WriteContext& ctx, const KeptPlace& place);
// The kept objects the kept records name; in OBJECTS, after the dictionaries.
void write_kept_objects(WriteContext& ctx);
// The space a kept record drawn in model or paper space is written in.
std::size_t kept_space_index(const WriteContext& ctx, const DxfKeptEntity& kept);

void write_header(WriteContext& ctx);
// Writes the $HANDSEED variable where the HEADER section ends, once the last
// handle is known.
void write_handle_seed(WriteContext& ctx, std::size_t header_end);
void write_tables(WriteContext& ctx);
// Tables only this program reads (materials, multiline styles, layouts),
// in a section of their own that other readers pass over.
void write_own_tables(WriteContext& ctx);
void write_blocks(WriteContext& ctx);
void write_entities(WriteContext& ctx);
void write_objects(WriteContext& ctx);

// Names and block records for the geometry blocks of the drawing's
// dimensions; before the block records are written.
void gather_dimension_blocks(WriteContext& ctx);
void write_dimension_blocks(WriteContext& ctx);
// A block's BLOCK record, which its members follow, and its ENDBLK.
void begin_block(WriteContext& ctx, std::uint64_t record, std::string_view name, int flags, const Point3D& base);
void end_block(WriteContext& ctx, std::uint64_t record);
// The dimension's geometry block, or null when it has none.
const DimensionBlock* dimension_block_of(const WriteContext& ctx, const EntityId& id);

// One entity record: type, handle, owner, common properties, then its own codes.
void write_entity(WriteContext& ctx, const EntityRecord& entity);

// An attribute definition's own codes, the same inside a block definition
// and among the entities: rotation in degrees and the text style included, so
// both read back as they were.
void write_attribute_definition_fields(DxfOut& out, const AttDefEntity& def);

// The pairs that open every record of a table: type, handle, owning table
// and the two class markers.
void open_table_record(WriteContext& ctx, std::string_view type, std::string_view name, std::uint64_t table,
                       std::string_view subclass, int handle_code = 5);
// A table's head with its handle and record count; answers the handle.
std::uint64_t open_table(WriteContext& ctx, std::string_view name, std::size_t records);
void close_table(DxfOut& out);
// A multiline style's elements: offset, colour number and linetype of each.
void write_mline_style_elements(DxfOut& out, const MlineStyle& style);

// The root dictionary's entry for the dictionaries kept from the file last read.
inline constexpr std::string_view kFileDictionariesKey = "QUILLMAR_FILE_DICTIONARIES";


// The group-62 colour number: ByLayer 256, ByBlock 0, ACI its index, a true
// colour the nearest index (its components follow under 420), so readers
// of the index alone show about the colour.
int color_number(const Color& color);
void write_true_color(DxfOut& out, const Color& color);

// Paper width and height as the layout's orientation shows them; a custom
// size as it stands.
std::pair<double, double> oriented_paper(const PageSetup& setup);

}  // namespace cad::dxf
