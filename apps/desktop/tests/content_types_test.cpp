/*
 * Checks that content_type_for picks a MIME type from the last extension of a path, in any letter
 * case, and falls back to application/octet-stream when there is none or it is unknown.
 */
#include "assets/content_types.h"

#include <gtest/gtest.h>

namespace vantrel::assets {
namespace {

TEST(ContentTypes, FollowTheExtensionOfTheFileName) {
  // A dot in a folder name or at the start of a file name is not an extension, and .br and .gz
  // files get the compression's type, not the inner file's.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/js/index-CjSE9X0e.js", "text/javascript"},
      {"/assets/css/index-DpRK6K_9.css", "text/css"},
      {"/assets/wasm/cad_wasm_bg-D9d7IXhD.wasm", "application/wasm"},
      {"/ENGINE.WASM", "application/wasm"},
      {"/manifest.json", "application/json"},
      {"/favicon.svg", "image/svg+xml"},
      {"/favicon-32.png", "image/png"},
      {"/app.webmanifest", "application/manifest+json"},
      {"/assets/js/index.js.br", "application/x-brotli"},
      {"/assets/js/index.js.gz", "application/gzip"},
      {"/fonts/a.woff2", "font/woff2"},
      {"/LICENSE", "application/octet-stream"},
      {"/.hidden", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
      {"/data.unknown", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace vantrel::assets
