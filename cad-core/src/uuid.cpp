#include "cad/core/uuid.h"

#include <bit>
#include <cstring>
#include <random>

namespace cad {
namespace {

// One generator per process, seeded once from the platform's random source
// (std::random_device: getrandom natively, crypto.getRandomValues in the
// browser). Drawing every id straight from the source would cost a system
// call, or a JavaScript round trip, per entity of a large file.
//
// xoshiro256**: 256 bits of state, a period of 2^256 - 1 and output that
// passes the usual statistical batteries, at a fraction of a Mersenne
// twister's cost per number (a large file's load draws two ids per entity).
class IdGenerator {
 public:
  IdGenerator() {
    std::random_device source;
    // The source's words spread through SplitMix64, as the generator's
    // authors advise, so that words with few bits set still give a lively
    // state.
    std::uint64_t mix = 0;
    for (std::uint64_t& word : state_) {
      mix += (std::uint64_t{source()} << 32 | source()) + 0x9E3779B97F4A7C15ULL;
      std::uint64_t z = mix;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      word = z ^ (z >> 31);
    }
    // All zero is the one state the generator never leaves.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
  }

  std::uint64_t operator()() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }

 private:
  std::uint64_t state_[4];
};

IdGenerator& generator() {
  static IdGenerator engine;
  return engine;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Uuid> parse_plain_hex(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = hex_value(hex[2 * i]);
    const int lo = hex_value(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Uuid(bytes);
}

std::optional<Uuid> parse_hyphenated(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  // On the stack: exports read every id of a large selection.
  char hex[32];
  std::size_t size = 0;
  for (char c : text)
    if (c != '-') hex[size++] = c;
  return parse_plain_hex({hex, size});
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

Uuid Uuid::random_v4() {
  std::array<std::uint8_t, 16> bytes{};
  IdGenerator& random = generator();
  const std::uint64_t hi = random();
  const std::uint64_t lo = random();
  std::memcpy(bytes.data(), &hi, 8);
  std::memcpy(bytes.data() + 8, &lo, 8);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (starts_with_ignoring_case(text, "urn:uuid:")) return parse_hyphenated(text.substr(9));
  if (text.size() == 38 && text.front() == '{' && text.back() == '}')
    return parse_hyphenated(text.substr(1, 36));
  if (text.size() == 32) return parse_plain_hex(text);
  return parse_hyphenated(text);
}

std::string Uuid::to_string() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(36, '-');
  std::size_t at = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;  // over a hyphen
    out[at++] = digits[bytes_[i] >> 4];
    out[at++] = digits[bytes_[i] & 0x0F];
  }
  return out;
}

bool Uuid::is_nil() const {
  for (auto b : bytes_)
    if (b != 0) return false;
  return true;
}

std::size_t UuidHash::operator()(const Uuid& id) const noexcept {
  return static_cast<std::size_t>(folded_halves(id));
}

}  // namespace cad
