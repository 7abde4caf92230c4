// Reading a drawing from ASCII DXF text. The reader builds a complete new
// document apart from the open one; load_dxf swaps it in only when the whole
// text was read, so a refused file changes nothing.
//
// Values the file carries that the drawing database has no field for are
// handed back in DxfFileExtras. Codes kept in fields whose meaning the file
// format leaves open: VIEWPORT 46 -> scale_factor, 91 -> locked,
// 1 -> standard_scale; MULTILEADER 40/41 -> style text_height/arrow_size,
// 42 -> style dogleg_length; LINETYPE element 50/51 -> first_angle/second_value;
// STYLE 42 -> extra; DIMSTYLE 145/74 -> int_145/int_74.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/drawing.h"
#include "cad/io_dxf/dxf_text_source.h"

namespace cad::dxf {

// The document summary of the HEADER section ($TITLE ... $REVISIONNUMBER).
struct DxfSummary {
  std::string title, subject, author, keywords, comments, last_saved_by, hyperlink_base;
  std::int32_t revision_number = 0;
  bool operator==(const DxfSummary&) const = default;
};

// Where the file laid its drawing on paper: the paper's lower-left and
// upper-right limits and the drawing's insertion point on it ($PLIMMIN,
// $PLIMMAX, $PINSBASE, x and y), each when the file gave it. Other programs
// place and size the printed page by them.
struct DxfPaperPlacement {
  std::optional<std::pair<double, double>> limits_min, limits_max, insertion_base;
  bool operator==(const DxfPaperPlacement&) const = default;
};

// A DICTIONARY object: its handle, its owner (330, absent for the root) and
// its (entry name, referenced handle text) entries.
struct DxfDictionary {
  std::uint64_t handle = 0;
  std::optional<std::uint64_t> owner;
  std::vector<std::pair<std::string, std::string>> entries;
  bool operator==(const DxfDictionary&) const = default;
};

// A record of the file's tables (its table's record type and its name),
// which other records name by the handle the file gave it.
struct DxfTableRecordName {
  std::string table;  // "STYLE", "BLOCK_RECORD", "LAYER", ...
  std::string name;
  bool operator==(const DxfTableRecordName&) const = default;
};

// An entity record of a kind the drawing does not model (a 3D solid, a mesh,
// an image, a proxy entity...), kept as the file gave it so a save writes it
// back where it was: in the same block, or in model or paper space after the
// same entity.
struct DxfKeptEntity {
  std::string type;
  std::vector<std::pair<std::int32_t, std::string>> pairs;  // after the type pair, as read
  std::string block;             // the block it is a member of; empty in model or paper space
  bool paper_space = false;      // 67 = 1
  std::string layout_name;       // 410
  std::optional<EntityId> after;  // the entity read just before it in the same place; none: the first
  bool operator==(const DxfKeptEntity&) const = default;
};

// An object of the OBJECTS section of a kind the reader does not read (an
// image's definition...), kept as the file gave it: written back when a
// kept entity record names it.
struct DxfKeptObject {
  std::string type;
  std::uint64_t handle = 0;
  std::vector<std::pair<std::int32_t, std::string>> pairs;  // after the type pair, as read
  bool operator==(const DxfKeptObject&) const = default;
};

// What a file holds beyond the document's own tables.
struct DxfFileExtras {
  DxfSummary summary;
  DxfPaperPlacement paper;
  std::vector<DxfDictionary> dictionaries;
  // The named records of the file's tables by their handles.
  std::unordered_map<std::uint64_t, DxfTableRecordName> table_records;
  std::vector<DxfKeptEntity> kept_entities;
  std::vector<DxfKeptObject> kept_objects;
  std::map<std::string, std::size_t> skipped_types;  // entity types not understood, with counts
  // Entities left out for a value the drawing cannot hold (not a finite
  // number, a radius of 0, a dimension between coincident points), by type.
  std::map<std::string, std::size_t> refused_types;
};

struct DxfReadOutcome {
  Document document;
  DxfFileExtras extras;
  // The text stops before its end-of-file marker, inside a section or after
  // the last one: what it holds was read, the rest of the file is missing.
  bool ended_early = false;
};

// The document the text describes, or the error text ("Parse error: ...").
// `text_read`, when given, is called once the text will be read no more,
// before the spatial index is packed, where a load's memory peaks: a caller
// that holds the text only for the load can give its memory back there.
std::variant<DxfReadOutcome, std::string> read_dxf(std::string_view text,
                                                   const std::function<void()>& text_read = {});
// The same for a text taken from its source a slice at a time: the reader
// holds a few slices of it at once, and a whole section only for the
// sections other than ENTITIES.
std::variant<DxfReadOutcome, std::string> read_dxf(TextSource& text, const std::function<void()>& text_read = {});

struct LoadResult {
  bool ok = false;
  std::string message;       // the error text when not ok
  std::size_t entities = 0;  // every entity of the new document, block members included
  std::size_t layers = 0;
  DxfFileExtras extras;
  // What the user must know of a file that loaded: "File ended early: ..."
  // when the text stops before its end-of-file marker.
  std::vector<std::string> warnings;
};

// Reads the text and, only on success, puts the new document in place of the
// drawing's: undo and redo emptied, data version raised with a full resync,
// file name kept. `before_replace` runs once the text has been read, just
// before the swap (the engine drops what belongs to the old drawing there);
// `text_read` is read_dxf's.
LoadResult load_dxf(Drawing& drawing, std::string_view text, const std::function<void()>& before_replace = {},
                    const std::function<void()>& text_read = {});
LoadResult load_dxf(Drawing& drawing, TextSource& text, const std::function<void()>& before_replace = {},
                    const std::function<void()>& text_read = {});

}  // namespace cad::dxf
