// Answers the page's requests from the asset table: the fallbacks for paths
// without a match, the content type by extension and, on HTML pages, the
// content-security policy with that page's script hashes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.h"
#include "context/security_policy.h"

namespace vantrel::assets {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::optional<std::string> content_security_policy;
  std::string served_key;  // empty when nothing was served
};

class AssetServer {
 public:
  AssetServer(const AssetTable& table, context::ContentSecurityPolicy policy, std::vector<std::string> global_hashes);

  // `request_path` is the path of the request URI (percent-encoded; a query
  // or fragment is ignored). Each fallback is logged with the path asked for
  // and the path tried.
  AssetResponse serve(std::string_view request_path) const;

  // The keys tried for a request path, in order: the path itself, then with
  // ".html" appended, then with "/index.html" appended, then "/index.html".
  static std::vector<std::string> candidates(std::string_view key);
  // The request path as a table key: decoded, without query or fragment,
  // starting with "/".
  static std::string key_for(std::string_view request_path);

 private:
  const AssetTable& table_;
  context::ContentSecurityPolicy policy_;
  std::vector<std::string> global_hashes_;
};

}  // namespace vantrel::assets
