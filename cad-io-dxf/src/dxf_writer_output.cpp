#include "dxf_writer_output.h"

#include <cmath>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "cad/core/number_text.h"

namespace cad::dxf {
namespace {

void append_escape(std::string& out, std::uint32_t unit) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const char escape[7] = {'\\', 'U', '+', digits[(unit >> 12) & 0xF], digits[(unit >> 8) & 0xF],
                          digits[(unit >> 4) & 0xF], digits[unit & 0xF]};
  out.append(escape, 7);
}

void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp >= 0x10000) {
    // The reader takes four digits per escape: larger characters travel as
    // the two halves of their UTF-16 form, which it joins again.
    cp -= 0x10000;
    append_escape(out, 0xD800 + (cp >> 10));
    append_escape(out, 0xDC00 + (cp & 0x3FF));
  } else {
    append_escape(out, cp);
  }
}

// Length of the UTF-8 sequence at text[i] and its code point, or 0 when the
// bytes there are not a well-formed sequence.
std::size_t decode_utf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07, min = 0x10000;
  else return 0;
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF) return 0;
  return length;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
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
    std::uint32_t cp = 0;
    const std::size_t length = decode_utf8(text, i, cp);
    if (length == 0) {
      append_escape(out, c);
      ++i;
    } else {
      append_code_point(out, cp);
      i += length;
    }
  }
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
