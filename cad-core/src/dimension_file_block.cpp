/*
 * Computes a 64-bit FNV-1a fingerprint of everything that shapes a dimension's drawing, and uses
 * it to tie a dimension to a block drawn for it. keep_file_block stores a block name with the
 * current fingerprint. file_block_of hands that block back only while the dimension still hashes
 * to the same value, so any later edit to a hashed field leaves the kept block unused without
 * anyone clearing it.
 */
#include "cad/core/dimension_file_block.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cad/core/document.h"

namespace cad {
namespace {

// FNV-1a over the values, in a fixed order.
class Fingerprint {
 public:
  void add(double v) {
    if (v == 0.0) v = 0.0;  // -0 and 0 draw alike
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    add_bytes(bits);
  }
  void add(const Point3D& p) {
    add(p.x);
    add(p.y);
    add(p.z);
  }
  void add(std::string_view text) {
    // The length goes in before the characters, so "ab" then "c" and "a" then "bc" feed different
    // bytes.
    add_bytes(text.size());
    for (const char c : text) mix(static_cast<unsigned char>(c));
  }
  void add_bytes(std::uint64_t v) {
    // Bytes are fed low to high, so the result does not depend on the machine's byte order.
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
  }
  // Zero is mapped to 1, so a real fingerprint is never 0 and file_block_of can read a stored 0 as
  // no fingerprint kept.
  std::uint64_t value() const { return hash_ == 0 ? 1 : hash_; }

 private:
  void mix(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 1099511628211ull;
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t dimension_fingerprint(const DimensionEntity& dim) {
  Fingerprint f;
  // The alternative's index goes in first, so a Linear and an Aligned with the same start and end
  // still hash differently.
  f.add_bytes(dim.dimension_type.index());
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        namespace k = dimension;
        if constexpr (std::is_same_v<T, k::Linear> || std::is_same_v<T, k::Aligned>) {
          f.add(d.start);
          f.add(d.end);
        } else if constexpr (std::is_same_v<T, k::Angular>) {
          f.add(d.center);
          f.add(d.start_angle);
          f.add(d.end_angle);
        } else if constexpr (std::is_same_v<T, k::Radial> || std::is_same_v<T, k::Diametric>) {
          f.add(d.center);
          f.add(d.radius);
        } else if constexpr (std::is_same_v<T, k::Ordinate>) {
          f.add(d.feature);
          f.add(d.leader_end);
          f.add_bytes(d.axis == k::Ordinate::Axis::X ? 0 : 1);
        } else if constexpr (std::is_same_v<T, k::ArcLength>) {
          f.add(d.center);
          f.add(d.start_angle);
          f.add(d.end_angle);
          f.add(d.radius);
        } else {
          f.add(d.center);
          f.add(d.radius);
          f.add(d.jog_angle);
          f.add(d.jog_distance);
        }
      },
      dim.dimension_type);
  f.add(dim.definition_point);
  f.add(dim.text_position);
  f.add(dim.actual_measurement);
  f.add(dim.rotation);
  f.add(dim.style_name);
  f.add(dim.text_override);
  f.add(dim.tolerance_upper);
  f.add(dim.tolerance_lower);
  if (dim.overrides)
    for (const auto& [name, value] : dim.overrides->values) {
      f.add(name);
      f.add(value);
    }
  return f.value();
}

void keep_file_block(DimensionEntity& dim, std::string block_name) {
  dim.block_name = std::move(block_name);
  dim.block_fingerprint = dimension_fingerprint(dim);
}

const BlockDefinition* file_block_of(const Document& doc, const DimensionEntity& dim) {
  if (dim.block_name.empty() || dim.block_fingerprint == 0) return nullptr;
  // Any change to a hashed field since keep_file_block makes these differ, and the kept block is
  // not returned.
  if (dimension_fingerprint(dim) != dim.block_fingerprint) return nullptr;
  return doc.blocks().definitions.find(dim.block_name);
}

}  // namespace cad
