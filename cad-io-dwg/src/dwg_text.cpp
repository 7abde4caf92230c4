/*
 * Checks and repairs UTF-8. walk_utf8 splits the bytes into valid and invalid sequences;
 * utf8_lossy copies the valid ones and appends replacement bytes for each invalid one.
 * is_valid_utf8 answers whether no sequence was invalid.
 */
#include "dwg_text.h"

namespace cad::dwg {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Walks the bytes sequence by sequence; `invalid` sees the bytes of each
// invalid one, `valid` those of each valid one.
template <class Valid, class Invalid>
void walk_utf8(std::span<const std::uint8_t> s, Valid&& valid, Invalid&& invalid) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t lead = s[i];
    if (lead < 0x80) {
      valid(i, i + 1);
      ++i;
      continue;
    }
    int need = 0;
    std::uint8_t lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) lower = 0xA0;  // overlong
      if (lead == 0xED) upper = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) lower = 0x90;  // overlong
      if (lead == 0xF4) upper = 0x8F;  // past U+10FFFF
    } else {
      invalid();
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < s.size() && s[j] >= lower && s[j] <= upper) {
      // Only the first continuation byte has the narrowed range; later ones take 80 to BF. A
      // sequence cut short becomes one invalid unit made of the bytes it matched, so E2 82 41
      // gives one replacement and then A.
      lower = 0x80;
      upper = 0xBF;
      ++j;
      ++got;
    }
    if (got == need) valid(i, j);
    else invalid();
    i = j;
  }
}
}  // namespace

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  walk_utf8(
      bytes, [&](std::size_t from, std::size_t to) { out.append(reinterpret_cast<const char*>(bytes.data()) + from, to - from); },
      [&] { out.append(kReplacement); });
  return out;
}

bool is_valid_utf8(std::span<const std::uint8_t> bytes) {
  bool valid = true;
  walk_utf8(bytes, [](std::size_t, std::size_t) {}, [&] { valid = false; });
  return valid;
}

}  // namespace cad::dwg
