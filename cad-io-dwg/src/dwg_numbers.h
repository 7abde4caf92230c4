// Little-endian numbers at a byte position. Callers check the length first.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace cad::dwg {

// Bytes are copied straight into native values, so only a little-endian build is allowed; any
// other build fails to compile.
static_assert(std::endian::native == std::endian::little, "the file's numbers are copied as they lie");

// Nothing is checked here: the bytes from at through at plus the value's size minus one must lie
// inside the span, and the same holds for read_u64 and read_f64.
inline std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

inline std::uint64_t read_u64(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

inline double read_f64(std::span<const std::uint8_t> bytes, std::size_t at) {
  double v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

}  // namespace cad::dwg
