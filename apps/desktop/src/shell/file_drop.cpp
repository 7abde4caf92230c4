/*
 * Turns a text/uri-list from a drop into local file paths and wraps them as the JSON payload of
 * the file-drop event.
 */
#include "shell/file_drop.h"

#include <glib.h>

#include <nlohmann/json.hpp>

namespace vantrel::shell {

std::vector<std::string> paths_from_uri_list(std::string_view uri_list) {
  std::vector<std::string> paths;
  while (!uri_list.empty()) {
    auto end = uri_list.find('\n');
    std::string_view line = uri_list.substr(0, end);
    // When the last line has no newline, the whole remainder is consumed, which ends the loop.
    uri_list.remove_prefix(end == std::string_view::npos ? uri_list.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    gchar* hostname = nullptr;
    gchar* path = g_filename_from_uri(std::string(line).c_str(), &hostname, nullptr);
    bool local = path && (!hostname || g_strcmp0(hostname, "localhost") == 0);
    if (local) paths.emplace_back(path);
    g_free(path);
    g_free(hostname);
  }
  return paths;
}

std::string file_drop_payload(const std::vector<std::string>& paths) {
  // The replace handler keeps dump from throwing on paths that are not valid UTF-8; bad bytes
  // become U+FFFD.
  return nlohmann::json{{"paths", paths}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vantrel::shell
