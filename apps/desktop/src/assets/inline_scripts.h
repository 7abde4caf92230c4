// Finds the inline scripts of an HTML page: the text between a <script> tag
// without a src attribute and its closing tag, byte for byte, as the browser
// hashes it when it checks the content-security policy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::assets {

std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace vantrel::assets
