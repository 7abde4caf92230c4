// The hash-source form of a script for a content-security policy:
// "'sha256-" + base64 of the SHA-256 digest of the script's bytes + "'".
#pragma once

#include <string>
#include <string_view>

namespace vantrel::assets {

std::string csp_script_hash(std::string_view script);

}  // namespace vantrel::assets
