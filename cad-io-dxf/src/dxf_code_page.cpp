#include "cad/io_dxf/dxf_code_page.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace cad::dxf {
namespace {

// Every code page here keeps ASCII as it is, so a file's group codes and
// header read alike before and after decoding.
constexpr std::array kCodePages = {
    CodePage{"ANSI_1252", "windows-1252", "CP1252"}, CodePage{"ANSI_874", "windows-874", "CP874"},
    CodePage{"ANSI_932", "shift_jis", "CP932"},      CodePage{"ANSI_936", "gbk", "CP936"},
    CodePage{"ANSI_949", "euc-kr", "CP949"},         CodePage{"ANSI_950", "big5", "CP950"},
    CodePage{"ANSI_1250", "windows-1250", "CP1250"}, CodePage{"ANSI_1251", "windows-1251", "CP1251"},
    CodePage{"ANSI_1253", "windows-1253", "CP1253"}, CodePage{"ANSI_1254", "windows-1254", "CP1254"},
    CodePage{"ANSI_1255", "windows-1255", "CP1255"}, CodePage{"ANSI_1256", "windows-1256", "CP1256"},
    CodePage{"ANSI_1257", "windows-1257", "CP1257"}, CodePage{"ANSI_1258", "windows-1258", "CP1258"},
    CodePage{"DOS866", "ibm866", "CP866"},
};

// Korean Johab: named only by multibyte escapes; the browser has no decoder for it.
constexpr CodePage kJohab{"ANSI_1361", "", "JOHAB"};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The next line of `text` from `at`, trimmed; false at the end.
bool next_line(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const std::size_t end = text.find('\n', at);
  const std::size_t stop = end == std::string_view::npos ? text.size() : end;
  line = trimmed(text.substr(at, stop - at));
  at = stop + 1;
  return true;
}

// "AC1021" and later carry UTF-8; "AC1.40", "AC2.10" and the like come before AC1009.
bool utf8_version(std::string_view version) {
  if (version.size() != 6 || version[0] != 'A' || version[1] != 'C') return false;
  int number = 0;
  for (char c : version.substr(2)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1021;
}

}  // namespace

const CodePage* code_page_named(std::string_view name) {
  name = trimmed(name);
  for (const CodePage& page : kCodePages)
    if (same_ignoring_case(page.dxf_name, name)) return &page;
  return nullptr;
}

const CodePage& default_code_page() { return kCodePages[0]; }

const CodePage* multibyte_escape_code_page(char digit) {
  switch (digit) {
    case '1': return code_page_named("ANSI_932");
    case '2': return code_page_named("ANSI_950");
    case '3': return code_page_named("ANSI_949");
    case '4': return &kJohab;
    case '5': return code_page_named("ANSI_936");
    default: return nullptr;
  }
}

bool is_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Nearly all of a drawing is ASCII: eight bytes at a time through it.
    if (i + 16 <= n) {
      std::uint64_t a, b;
      std::memcpy(&a, p + i, 8);
      std::memcpy(&b, p + i + 8, 8);
      if (((a | b) & 0x8080808080808080ull) == 0) {
        i += 16;
        continue;
      }
    }
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) length = 3;
    else if (c >= 0xF0 && c <= 0xF4) length = 4;
    else return false;
    if (i + length > n) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    const unsigned second = p[i + 1];
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
      return false;
    i += length;
  }
  return true;
}

namespace {

// What the HEADER section says of the file's characters.
struct HeaderFacts {
  bool utf8 = false;               // a version that carries UTF-8
  const CodePage* named = nullptr;  // the code page $DWGCODEPAGE names
};

// Reads the first section only, and only while it is the HEADER: a file
// without one costs a few lines.
HeaderFacts header_facts(std::string_view head) {
  HeaderFacts facts;
  std::size_t at = 0;
  std::string_view code, value;
  std::string_view variable;  // the header variable whose value comes next
  while (next_line(head, at, code) && next_line(head, at, value)) {
    if (code == "0" && value != "SECTION") break;
    if (code == "2" && variable.empty() && value != "HEADER") break;
    if (code == "9") {
      variable = value;
      continue;
    }
    if (variable == "$ACADVER") facts.utf8 = utf8_version(value);
    if (variable == "$DWGCODEPAGE") facts.named = code_page_named(value);
    variable = {};
  }
  return facts;
}

}  // namespace

const CodePage* dxf_header_code_page(std::string_view head) {
  const HeaderFacts facts = header_facts(head);
  if (facts.utf8) return nullptr;
  return facts.named ? facts.named : &default_code_page();
}

const CodePage* dxf_file_code_page(std::string_view bytes) {
  const HeaderFacts facts = header_facts(bytes);
  if (facts.utf8 || is_utf8(bytes)) return nullptr;
  return facts.named ? facts.named : &default_code_page();
}

std::string dxf_file_text(std::string bytes) {
  const CodePage* page = dxf_file_code_page(bytes);
  if (!page) return bytes;
  auto decoded = decode_code_page(bytes, *page);
  return decoded ? std::move(*decoded) : std::move(bytes);
}

}  // namespace cad::dxf
