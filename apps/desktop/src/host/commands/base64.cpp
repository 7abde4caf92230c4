/*
 * Decodes base64 through a compile-time table of each byte's 6-bit value. Bits accumulate and a
 * byte is emitted whenever eight are pending. Whitespace and '=' are skipped wherever they appear.
 * Any other byte outside the alphabet stops decoding with a failure whose message shows that byte.
 */
#include "host/commands/base64.h"

#include <array>
#include <cstdint>

namespace vantrel::host::commands {
namespace {

constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> values{};
  values.fill(kInvalid);
  for (int i = 0; i < 26; ++i) {
    values['A' + i] = static_cast<std::int8_t>(i);
    values['a' + i] = static_cast<std::int8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(52 + i);
  values['+'] = 62;
  values['/'] = 63;
  for (unsigned char c : {'\t', '\n', '\f', '\r', ' ', '='}) values[c] = kSkip;
  return values;
}

constexpr auto kValues = make_values();

// The byte as the character of the same code (Latin-1), in UTF-8.
std::string latin1_character(unsigned char byte) {
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  // Example: byte 0xE9 gives 0xC3 0xA9, the two-byte UTF-8 form of U+00E9.
  return {static_cast<char>(0xc0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3f))};
}

}  // namespace

Decoded decode_base64(std::string_view text) {
  Decoded decoded;
  // Four characters yield at most three bytes, so this reserve is an upper bound on the output.
  decoded.bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int pending = 0;
  for (unsigned char c : text) {
    std::int8_t value = kValues[c];
    if (value == kSkip) continue;
    if (value == kInvalid) {
      return {false, {}, "base64 解码失败: 非法 base64 字符: " + latin1_character(c)};
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    // Example: "TWE" emits a byte after the second character and another after the third, leaving
    // two bits pending that are dropped.
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      decoded.bytes.push_back(static_cast<char>((bits >> pending) & 0xff));
    }
  }
  return decoded;
}

}  // namespace vantrel::host::commands
