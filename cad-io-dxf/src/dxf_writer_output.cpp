#include "dxf_writer_output.h"

#include <cmath>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "cad/core/number_text.h"
#include "cad/core/utf8.h"
#include "dxf_pairs.h"

namespace cad::dxf {
namespace {

void append_escape(std::string& out, std::uint32_t unit) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const char escape[7] = {'\\', 'U', '+', digits[(unit >> 12) & 0xF], digits[(unit >> 8) & 0xF],
                          digits[(unit >> 4) & 0xF], digits[unit & 0xF]};
  out.append(escape, 7);
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Taken as a Latin-1 character, a byte up to this one is a C1 control
// character or white space that a reader trims.
constexpr unsigned char kNoBreakSpace = 0xA0;

// The C1 control characters and the Unicode line and paragraph separators,
// at which some readers end a line.
bool is_control_or_line_break(char32_t code_point) {
  return code_point <= 0x9F || code_point == 0x2028 || code_point == 0x2029;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  // What a reader's trim would take off the ends of the value line.
  const std::string_view kept = trim_unicode(text);
  const auto kept_begin = static_cast<std::size_t>(kept.data() - text.data());
  const std::size_t kept_end = kept_begin + kept.size();
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the plain run in one go: most texts are plain ASCII.
    std::size_t run = i;
    while (run < text.size()) {
      const auto c = static_cast<unsigned char>(text[run]);
      if (c >= 0x80 || is_control(c)) break;
      ++run;
    }
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // A line break inside a value would end the pair: keep it as an escape.
      append_escape(out, c);
      ++i;
      continue;
    }
    const Utf8Char character = decode_utf8(text.substr(i));
    if (character.length == 0) {
      // Not UTF-8 (a name from a file in a code page): the Latin-1 character
      // of the same number, as earlier files escaped it.
      if (c <= kNoBreakSpace) {
        append_escape(out, c);
      } else {
        append_utf8(out, c);
      }
      ++i;
    } else if (i < kept_begin || i >= kept_end || is_control_or_line_break(character.code_point)) {
      // Every character here is below U+10000: four digits hold it.
      append_escape(out, character.code_point);
      i += character.length;
    } else {
      out.append(text.data() + i, character.length);
      i += character.length;
    }
  }
}

namespace {

constexpr std::size_t kChunkCharacters = 250;

bool utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a chunk starting at `from` ends: after 250 characters, moved back
// before an escape it would cut and off a trailing caret.
std::size_t chunk_end(std::string_view text, std::size_t from) {
  std::size_t end = from;
  for (std::size_t n = 0; n < kChunkCharacters && end < text.size(); ++n) {
    ++end;
    while (end < text.size() && utf8_continuation(text[end])) ++end;
  }
  if (end >= text.size()) return text.size();
  // "\U+XXXX" is 7 characters, "\M+nXXXX" 8: one starting in the last 7
  // would be cut.
  for (std::size_t back = 1; back <= 7 && end - back > from; ++back) {
    const std::size_t at = end - back;
    if (text[at] == '\\' && at + 2 < text.size() && (text[at + 1] == 'U' || text[at + 1] == 'u' || text[at + 1] == 'M' ||
                                                    text[at + 1] == 'm') && text[at + 2] == '+') {
      const std::size_t length = (text[at + 1] == 'M' || text[at + 1] == 'm') ? 8 : 7;
      if (at + length > end) end = at;
      break;
    }
  }
  if (end - from > 1 && text[end - 1] == '^') --end;
  return end;
}

}  // namespace

std::vector<std::string_view> mtext_chunks(std::string_view escaped) {
  std::vector<std::string_view> chunks;
  std::size_t from = 0;
  do {
    const std::size_t end = chunk_end(escaped, from);
    chunks.push_back(escaped.substr(from, end - from));
    from = end;
  } while (from < escaped.size());
  return chunks;
}

std::string escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

void DxfOut::code_line(int code) {
  char buf[16];
  // Formats compiled ahead: a save writes millions of these lines.
  const auto end = fmt::format_to(buf, FMT_COMPILE("{:>3}\n"), code);
  text_.append(buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::integer(int code, std::int64_t value) {
  code_line(code);
  char buf[24];
  const auto end = fmt::format_to(buf, FMT_COMPILE("{}\n"), value);
  text_.append(buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::real(int code, double value) {
  if (!std::isfinite(value)) {
    note_fault(code);
    value = 0.0;
  }
  code_line(code);
  text_.append(format_real_fixed(value));
  text_.push_back('\n');
}

void DxfOut::hex(int code, std::uint64_t value) {
  code_line(code);
  char buf[24];
  const auto end = fmt::format_to(buf, FMT_COMPILE("{:X}\n"), value);
  text_.append(buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::note_fault(int code) {
  if (fault_) return;
  std::string where(record_type_);
  if (record_entity_ && doc_) {
    if (const auto handle = doc_->handle_of(id_of(*record_entity_))) where += fmt::format(" {:X}", *handle);
  }
  if (!record_name_.empty()) where += " '" + escape_text(record_name_) + "'";
  fault_ = fmt::format("{} has a value that is not a finite number (group code {})", where, code);
}

}  // namespace cad::dxf
