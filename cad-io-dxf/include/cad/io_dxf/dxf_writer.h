// Writing a drawing as ASCII DXF text (version AC1027): HEADER, TABLES,
// BLOCKS, ENTITIES and OBJECTS, laid out so that the DXF reader reads back
// the header variables, tables, layouts, blocks and entity geometry, and so
// that other programs take the file whole: every record has a handle and an
// owner link, class markers (100), a block record per block and per layout
// (the entities of the second and later paper layouts inside their layout's
// block), and a root dictionary naming the layouts and multiline styles. The
// tables no other program knows (materials, multiline styles, the two
// layout tables) sit in a section of their own, QUILLMAR_TABLES.
//
// Names and texts are written in UTF-8, as files of this version are by
// their version, so that other programs read them as the drawing has them.
// "\U+XXXX" stands only for what would not read back as it stands: control
// characters and line breaks (a line break inside a name or a text would
// split its pair) and white space from U+0080 up at either end of a value.
// Bytes that are not UTF-8 are taken as the Latin-1 characters of the same
// number.
// The reader still turns every such escape back into its character, as
// earlier files and other programs write them.
//
// Besides the codes every reader knows, records carry what a drawing would
// otherwise lose on a save and load:
//   entities   420 true colour (0xRRGGBB) after 62 = 7; 67 = 1 and 410 the
//              layout name for entities in paper space;
//   LAYER      420 true colour after 62; 370 the layer lineweight in
//              hundredths of a millimetre (-3 the default);
//   DIMENSION  50 rotation (degrees) for every type but Angular and
//              ArcLength; Angular adds 50/51 its start and end angle
//              (degrees), Radial and Diametric 40 the radius; an Ordinate
//              measuring along x has 70 = 6, along y 70 = 134;
//   PFACE      71 and 72 directly after the record type, where the reader
//              looks for them;
//   OBJECTS    the LAYOUT name is escaped like every other name.
// Fields whose code the format leaves open: VIEWPORT 90 on, 91 locked,
// 46 scale factor, 1 standard scale; MULTILEADER 40/41 style text height
// and arrow size, 12/22/32 after the leaders the content's location, 42 the
// style's dogleg length; STYLE 3 the font name.
#pragma once

#include <string>
#include <variant>

#include "cad/core/document.h"
#include "cad/io_dxf/dxf_reader.h"

namespace cad::dxf {

struct WriteError {
  std::string detail;
  // "Write error: " and the detail: the text the page sees.
  std::string text() const { return "Write error: " + detail; }
};

using WriteResult = std::variant<std::string, WriteError>;

// The whole drawing as DXF text. `extras` (may be null) supplies what the
// last file read held beyond the document: its summary, the attribute
// definitions of its blocks and its dictionaries. Only reads the document.
WriteResult write_dxf_document(const Document& doc, const DxfFileExtras* extras = nullptr);

// The engine's save: the same text for the engine's own document.
inline WriteResult save_dxf_to_string(const Document& doc, const DxfFileExtras* extras = nullptr) {
  return write_dxf_document(doc, extras);
}

}  // namespace cad::dxf
