// Files dropped on a web view reach the page as the event "vantrel://file-drop"
// with the payload {"paths": [...]}, local paths only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::shell {

inline constexpr std::string_view kFileDropEvent = "vantrel://file-drop";

// The local paths of a text/uri-list: comments, blank lines and URIs that
// name no local file are left out.
std::vector<std::string> paths_from_uri_list(std::string_view uri_list);

std::string file_drop_payload(const std::vector<std::string>& paths);

}  // namespace vantrel::shell
