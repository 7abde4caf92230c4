// The page's content-security policy: parsed once from the configured text,
// then written out per page with that page's script hashes added to
// script-src (a page's inline scripts run only when hash-listed).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::context {

class ContentSecurityPolicy {
 public:
  // Throws std::invalid_argument naming the fault for an empty or malformed
  // policy or a directive given twice.
  static ContentSecurityPolicy parse(std::string_view text);

  std::string text() const { return with_script_hashes({}); }
  // The policy with `hashes` appended to script-src, each once; without a
  // script-src directive one is added that starts from default-src's sources.
  std::string with_script_hashes(std::span<const std::string> hashes) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> directives_;
};

}  // namespace vantrel::context
