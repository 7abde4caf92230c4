// Content types of served files, chosen by the file name's extension.
#pragma once

#include <string_view>

namespace vantrel::assets {

// "application/octet-stream" for an unknown or missing extension.
std::string_view content_type_for(std::string_view path);

}  // namespace vantrel::assets
