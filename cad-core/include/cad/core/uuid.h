// Version-4 UUIDs: the ids of entities and layers. Written as lower-case
// hyphenated text; read from every standard UUID text form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cad {

class Uuid {
 public:
  constexpr Uuid() = default;  // the all-zero (nil) id
  explicit constexpr Uuid(std::array<std::uint8_t, 16> bytes) : bytes_(bytes) {}

  // A new random version-4 id from the platform's random source.
  static Uuid random_v4();
  // Accepts hyphenated, 32 plain hex digits, {braced} and urn:uuid: forms,
  // hexadecimal digits in either case.
  static std::optional<Uuid> parse(std::string_view text);

  std::string to_string() const;  // 36 characters, lower case
  bool is_nil() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  // Spelled out: the WebAssembly build's standard library has no <=> on arrays.
  friend bool operator==(const Uuid& a, const Uuid& b) { return a.bytes_ == b.bytes_; }
  friend bool operator!=(const Uuid& a, const Uuid& b) { return !(a == b); }
  friend bool operator<(const Uuid& a, const Uuid& b) { return a.bytes_ < b.bytes_; }

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

using EntityId = Uuid;
using LayerId = Uuid;

// The id's two halves folded into 64 bits, for hash tables to spread
// further: version-4 ids are random already, and folding keeps ids that
// differ in one half apart.
inline std::uint64_t folded_halves(const Uuid& id) {
  std::uint64_t hi = 0, lo = 0;
  std::memcpy(&hi, id.bytes().data(), 8);
  std::memcpy(&lo, id.bytes().data() + 8, 8);
  return hi ^ (lo * 0x9E3779B97F4A7C15ULL);
}

struct UuidHash {
  std::size_t operator()(const Uuid& id) const noexcept;
};

}  // namespace cad

template <>
struct std::hash<cad::Uuid> : cad::UuidHash {};
