// The pair layer of the DXF writer: one growing text buffer, group codes
// right-aligned in three columns, reals in their shortest fixed form, texts
// in UTF-8 with "\U+XXXX" escapes where a character would not come back as
// it stands. The first value that cannot be
// written (a real that is not finite) is remembered with the record it
// belongs to, so the caller can refuse the whole file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/entities.h"
#include "cad/core/geometry_types.h"

namespace cad::dxf {

inline constexpr double kRadiansToDegrees = 57.29577951308232;

// The text as UTF-8, which files of this version are by their version.
// Written as "\U+" and four upper-case hexadecimal digits is only what would
// not read back as it stands: control characters and the Unicode line and
// paragraph separators (a line break inside a value would end the pair),
// white space from U+0080 up at either end of the value (readers trim value
// lines; snapshots of open documents go through a save and a load). Bytes
// that are not UTF-8 are taken as the Latin-1 characters of the same number,
// so that the file stays UTF-8.
void append_escaped(std::string& out, std::string_view text);
std::string escape_text(std::string_view text);

// An escaped multiline text in the pieces its record holds: chunks of 250
// characters, the last (shorter or not) for code 1 and the others for code
// 3. A chunk never ends inside a "\U+"/"\M+" escape or on a "^", which
// some readers read chunk by chunk.
std::vector<std::string_view> mtext_chunks(std::string_view escaped);

class DxfOut {
 public:
  std::string& buffer() { return text_; }

  // A fixed piece of the file, written as it stands.
  void literal(std::string_view text) { text_.append(text); }

  void raw_pair(int code, std::string_view value) {
    code_line(code);
    text_.append(value);
    text_.push_back('\n');
  }
  void text(int code, std::string_view value) {
    code_line(code);
    append_escaped(text_, value);
    text_.push_back('\n');
  }
  void integer(int code, std::int64_t value);
  void real(int code, double value);
  void degrees(int code, double radians) { real(code, radians * kRadiansToDegrees); }
  void flag(int code, bool value) { raw_pair(code, value ? "1" : "0"); }
  // Upper-case hexadecimal, no prefix.
  void hex(int code, std::uint64_t value);
  // x, y and z under the code and the code plus 10 and 20.
  void point(int code, const Point3D& p) {
    real(code, p.x);
    real(code + 10, p.y);
    real(code + 20, p.z);
  }
  void point2(int code, double x, double y) {
    real(code, x);
    real(code + 10, y);
  }

  // What is being written, for the message of a value that cannot be.
  void set_record(std::string_view type, const EntityRecord* entity = nullptr, std::string_view name = {}) {
    record_type_ = type;
    record_entity_ = entity;
    record_name_ = name;
  }
  // The document whose entity handles name faulty entities.
  void set_document(const Document* doc) { doc_ = doc; }

  // The detail of the first value that could not be written, if any.
  const std::optional<std::string>& fault() const { return fault_; }

 private:
  void code_line(int code);
  void note_fault(int code);

  std::string text_;
  std::optional<std::string> fault_;
  std::string_view record_type_;
  const EntityRecord* record_entity_ = nullptr;
  std::string_view record_name_;
  const Document* doc_ = nullptr;
};

}  // namespace cad::dxf
