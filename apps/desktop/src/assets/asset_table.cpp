/*
 * Indexes the embedded records by key once at construction and decompresses a file only when it is
 * asked for. Script hashes are found by a linear scan of the embedded hash records. The index
 * holds string_views and positions into the embedded spans, so those spans must stay alive as long
 * as the table.
 */
#include "assets/asset_table.h"

#include <brotli/decode.h>

#include <stdexcept>

namespace vantrel::assets {

AssetTable::AssetTable(EmbeddedAssets assets) : assets_(assets) {
  for (std::size_t i = 0; i < assets_.records.size(); ++i) {
    // A duplicate key throws, so each key maps to exactly one record.
    if (!index_.emplace(assets_.records[i].key, i).second) {
      throw std::invalid_argument("asset table holds the key " + std::string(assets_.records[i].key) + " twice");
    }
  }
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const {
  auto it = index_.find(key);
  if (it == index_.end()) return std::nullopt;
  const AssetRecord& record = assets_.records[it->second];
  // The buffer is sized from the recorded size. A stream that needs more room fails to decode, and
  // one that yields fewer bytes fails the size check below.
  std::vector<std::uint8_t> file(record.unpacked_size);
  std::size_t decoded = file.size();
  auto result = BrotliDecoderDecompress(record.stored.size(), record.stored.data(), &decoded, file.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != record.unpacked_size) return std::nullopt;
  return file;
}

std::vector<std::string> AssetTable::script_hashes(std::string_view key) const {
  std::vector<std::string> hashes;
  for (const auto& record : assets_.script_hashes) {
    if (record.page == key) hashes.emplace_back(record.hash);
  }
  return hashes;
}

std::vector<std::string_view> AssetTable::keys() const {
  std::vector<std::string_view> keys;
  for (const auto& record : assets_.records) keys.push_back(record.key);
  return keys;
}

}  // namespace vantrel::assets
