// Which characters the bytes of a DXF file stand for. Files of AC1021 and
// later are UTF-8; older ones were written in the code page their header
// names ($DWGCODEPAGE, ANSI_1252 when it names none), and their multibyte
// escapes ("\M+nXXXX") name a two-byte character of an East Asian code page.
//
// The code pages are the platform's: iconv where the engine runs natively
// (and in the desktop host, which compiles this module in), the browser's
// TextDecoder in WebAssembly. This module holds only their names. It depends
// on nothing else of the engine, so that the host can read files by the
// same rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cad::dxf {

struct CodePage {
  std::string_view dxf_name;    // as $DWGCODEPAGE names it: "ANSI_936"
  std::string_view web_label;   // the browser's TextDecoder label, empty when it has none
  std::string_view iconv_name;  // iconv's name for it
};

// The code page a $DWGCODEPAGE value names (letter case ignored), or null.
const CodePage* code_page_named(std::string_view name);
// The code page of a file that names none (ANSI_1252).
const CodePage& default_code_page();
// The code page the digit n of a "\M+nXXXX" escape names (1 to 5), or null.
const CodePage* multibyte_escape_code_page(char digit);

// Whether `bytes` are well-formed UTF-8.
bool is_utf8(std::string_view bytes);

// The code page the bytes of a DXF file are to be read in, or null when
// they are UTF-8 as they stand: a file of AC1021 or later, or one whose
// bytes are valid UTF-8. Otherwise the code page its $DWGCODEPAGE names, or
// ANSI_1252 when it names none the platform knows. Looks at the HEADER
// section only, besides the check of the bytes.
const CodePage* dxf_file_code_page(std::string_view bytes);

// The same from the header alone, for a file already known not to be valid
// UTF-8: `head` is the start of the file (its HEADER section, or more).
const CodePage* dxf_header_code_page(std::string_view head);

// `bytes` in `page` as UTF-8 text, through the platform's converter. Bytes
// the code page does not define become U+FFFD. Null when the platform does
// not know the code page.
std::optional<std::string> decode_code_page(std::string_view bytes, const CodePage& page);

// A DXF file's bytes as UTF-8 text: returned as they are when they are UTF-8
// (see dxf_file_code_page), else decoded by the file's code page.
std::string dxf_file_text(std::string bytes);

}  // namespace cad::dxf
