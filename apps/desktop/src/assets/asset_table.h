// The page's resources as built into the executable: each file of the web
// build stored brotli-compressed under its key ("/" + path in the build), plus
// the content-security hash sources of each page's inline scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::assets {

struct AssetRecord {
  std::string_view key;
  std::span<const std::uint8_t> stored;  // brotli-compressed
  std::size_t unpacked_size;
};

struct ScriptHashRecord {
  std::string_view page;  // key of the HTML page
  std::string_view hash;  // "'sha256-...'"
};

// What the build-time generator emits (see tools/embed_assets.cpp).
struct EmbeddedAssets {
  std::span<const AssetRecord> records;
  std::span<const ScriptHashRecord> script_hashes;
};

// Defined by the generated source linked into each executable.
EmbeddedAssets embedded_assets();

class AssetTable {
 public:
  explicit AssetTable(EmbeddedAssets assets);

  bool contains(std::string_view key) const { return index_.contains(key); }
  // The file stored under `key`, decompressed; nothing when the key is absent
  // or its stored bytes do not decompress to the recorded size.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;
  // Hash sources of the inline scripts of the page stored under `key`.
  std::vector<std::string> script_hashes(std::string_view key) const;
  std::vector<std::string_view> keys() const;

 private:
  EmbeddedAssets assets_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace vantrel::assets
