/*
 * Checks that the embedded asset table matches the fixture web build, stores "/index.html"
 * compressed, and lists each page's inline-script hashes. It also checks that the table refuses
 * missing keys, damaged stored bytes and a key given twice.
 */
#include "assets/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/script_hash.h"
#include "test_files.h"

namespace vantrel::assets {
namespace {

using testing::kFixtureDist;

TEST(AssetTable, HoldsEveryFileOfTheWebBuildUnderItsKey) {
  AssetTable table(embedded_assets());
  auto keys = table.keys();
  std::vector<std::string> held(keys.begin(), keys.end());
  // Keys are compared as ordered lists, so the table must list them in the same order as the
  // fixture listing.
  EXPECT_EQ(held, testing::asset_keys(kFixtureDist));
  for (const auto& key : held) {
    auto file = table.get(key);
    ASSERT_TRUE(file) << key;
    EXPECT_EQ(std::string(file->begin(), file->end()), testing::read_bytes(kFixtureDist / key.substr(1))) << key;
  }
}

TEST(AssetTable, StoresFilesCompressed) {
  // Only "/index.html" is checked, and its stored bytes must be fewer than its unpacked size.
  for (const auto& record : embedded_assets().records) {
    if (record.key == "/index.html") {
      EXPECT_LT(record.stored.size(), record.unpacked_size);
    }
  }
}

TEST(AssetTable, ListsTheHashesOfEachPagesInlineScripts) {
  AssetTable table(embedded_assets());
  EXPECT_EQ(table.script_hashes("/oauth-callback.html"),
            std::vector<std::string>{csp_script_hash("window.callbackRan = true;")});
  EXPECT_TRUE(table.script_hashes("/index.html").empty());
  EXPECT_TRUE(table.script_hashes("/docs/index.html").empty());
}

TEST(AssetTable, AnswersNothingForAMissingKey) {
  AssetTable table(embedded_assets());
  EXPECT_FALSE(table.get("/missing.js"));
  EXPECT_FALSE(table.get("index.html"));  // keys start with "/"
  EXPECT_FALSE(table.contains("/INDEX.HTML"));
}

TEST(AssetTable, RefusesDamagedStoredBytes) {
  const std::string file = "some page text, some page text, some page text";
  std::vector<std::uint8_t> stored(BrotliEncoderMaxCompressedSize(file.size()));
  std::size_t size = stored.size();
  ASSERT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, file.size(),
                                    reinterpret_cast<const std::uint8_t*>(file.data()), &size, stored.data()));
  stored.resize(size);
  // Half of the compressed stream cannot decode. "/wrong-size" decodes fine but is declared one
  // byte longer, so get refuses both.
  auto truncated = stored;
  truncated.resize(size / 2);
  const AssetRecord records[] = {
      {"/good", stored, file.size()},
      {"/truncated", truncated, file.size()},
      {"/wrong-size", stored, file.size() + 1},
  };
  AssetTable table({records, {}});
  ASSERT_TRUE(table.get("/good"));
  EXPECT_FALSE(table.get("/truncated"));
  EXPECT_FALSE(table.get("/wrong-size"));
}

TEST(AssetTable, RefusesAKeyGivenTwice) {
  const AssetRecord records[] = {{"/a", {}, 0}, {"/a", {}, 0}};
  // A duplicate key fails at construction, not at lookup.
  EXPECT_THROW(AssetTable({records, {}}), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel::assets
