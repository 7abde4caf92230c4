/*
 * Resolves a page request to a file in the asset table. The request path becomes a decoded key,
 * which is expanded into an ordered list of fallback keys. The first key the table holds is
 * decompressed and returned with a content type chosen by its extension. HTML responses also carry
 * the configured policy, extended with that page's script hashes and the global ones. The table is
 * held by reference, so it must outlive the server.
 */
#include "assets/asset_server.h"

#include <glib.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "assets/content_types.h"

namespace vantrel::assets {

AssetServer::AssetServer(const AssetTable& table, context::ContentSecurityPolicy policy,
                         std::vector<std::string> global_hashes)
    : table_(table), policy_(std::move(policy)), global_hashes_(std::move(global_hashes)) {}

std::string AssetServer::key_for(std::string_view request_path) {
  // The cut at the first '?' or '#' happens before decoding, so an encoded "%3F" in a file name
  // stays part of the key.
  std::string path(request_path.substr(0, request_path.find_first_of("?#")));
  // g_uri_unescape_string returns null for an invalid escape; the path is then kept still encoded.
  if (gchar* decoded = g_uri_unescape_string(path.c_str(), nullptr)) {
    path = decoded;
    g_free(decoded);
  }
  // Example: "app.js" becomes "/app.js", and an empty path becomes "/".
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

std::vector<std::string> AssetServer::candidates(std::string_view key) {
  std::string base(key);
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::vector<std::string> keys{std::string(key)};
  // For "/docs/" the list is "/docs/", "/docs.html", "/docs/index.html", "/index.html"; for the
  // root the base is empty, so no ".html" key is added.
  if (!base.empty()) keys.push_back(base + ".html");
  keys.push_back(base + "/index.html");
  keys.push_back("/index.html");
  // Duplicates are dropped and first order is kept, so "/" yields only "/" and "/index.html".
  std::vector<std::string> unique;
  for (auto& k : keys) {
    if (std::find(unique.begin(), unique.end(), k) == unique.end()) unique.push_back(std::move(k));
  }
  return unique;
}

AssetResponse AssetServer::serve(std::string_view request_path) const {
  const std::string asked = key_for(request_path);
  const auto keys = candidates(asked);
  AssetResponse response;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) spdlog::info("Asset {} not found, trying {}", asked, keys[i]);
    // Checking contains before get separates a missing key, which moves on to the next fallback,
    // from a stored key that fails to decode.
    if (!table_.contains(keys[i])) continue;
    auto file = table_.get(keys[i]);
    // A stored key that fails to decompress stops the search with 500 and falls back to no other
    // page.
    if (!file) {
      spdlog::error("Asset {} is damaged in the asset table", keys[i]);
      response.status = 500;
      response.content_type = "text/plain";
      return response;
    }
    response.served_key = keys[i];
    response.body = std::move(*file);
    response.content_type = content_type_for(keys[i]);
    if (response.content_type == "text/html") {
      auto hashes = table_.script_hashes(keys[i]);
      hashes.insert(hashes.end(), global_hashes_.begin(), global_hashes_.end());
      response.content_security_policy = policy_.with_script_hashes(hashes);
    }
    return response;
  }
  // Reached only when not even "/index.html" is in the table.
  spdlog::error("Asset {} not found and no /index.html to serve in its place", asked);
  response.status = 404;
  response.content_type = "text/plain";
  return response;
}

}  // namespace vantrel::assets
