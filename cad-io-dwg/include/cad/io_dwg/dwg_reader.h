// Reading a binary drawing (DWG) from its bytes. The reader knows one plain
// layout, the same for every version it accepts: the version text, at most
// six section records, an object map of handle and offset pairs, and objects
// of nine kinds stored as little-endian numbers. It builds a new document
// apart from the open one; load_dwg then puts it in place or merges its
// entities into the open drawing, and only once the whole file was read, so
// a refused file changes nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/drawing.h"
#include "cad/io_dwg/dwg_sections.h"
#include "cad/io_dwg/dwg_version.h"

namespace cad::dwg {

// The errors of the DWG file layer. Reading the layout produces only
// UnsupportedVersion and InvalidFormat; the others name what a fuller
// reader could meet.
struct DwgError {
  enum class Kind { Io, Parse, UnsupportedVersion, Compression, InvalidFormat };
  Kind kind = Kind::InvalidFormat;
  std::string detail;  // the cause, or the six characters of a refused version

  // "IO error: ...", "Parse error: ...", "Unsupported DWG version: ...",
  // "Compression error: ..." or "Invalid file format".
  std::string text() const;
};

struct DwgCounts {
  std::size_t entities_ok = 0;
  std::size_t layers_ok = 0;
  std::size_t handles_mapped = 0;  // entities plus layers
  std::size_t skipped = 0;         // map entries whose object could not be read
  std::size_t past_end = 0;        // of those, the objects the file ends before: it was cut short
};

struct DwgReadOutcome {
  Document document;
  DwgVersion version;
  DwgCounts counts;
};

// Where the information line naming the version goes; may be empty.
using InfoLog = std::function<void(const std::string&)>;

std::variant<DwgReadOutcome, DwgError> read_dwg(Bytes file, const InfoLog& log = {});

struct DwgLoadResult {
  bool ok = false;
  std::string message;  // the error text when not ok
  std::string version;
  DwgCounts counts;
  std::size_t entities = 0;  // in the document read, whether merged or not
  std::size_t layers = 0;
  bool merge = false;
  // What the user must know of a file that loaded: "File ended early: ..."
  // when objects lie past the end of the file.
  std::vector<std::string> warnings;
};

// Reads the file and, only on success, either puts the new document in
// place of the drawing's (undo and redo emptied, file name kept) or, with
// `merge`, adds its entities after the drawing's own with new handles and no
// undo step, its layers left behind. Either way the data version rises once
// with a full resync. `before_replace` runs just before a replacement (the
// engine drops what belongs to the old drawing there).
DwgLoadResult load_dwg(Drawing& drawing, Bytes file, bool merge, const std::function<void()>& before_replace = {},
                       const InfoLog& log = {});

}  // namespace cad::dwg
