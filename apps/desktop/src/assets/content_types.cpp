/*
 * Maps a path to a content type by the extension of its last segment, compared without regard to
 * case against a fixed table.
 */
#include "assets/content_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace vantrel::assets {

std::string_view content_type_for(std::string_view path) {
  // The engine module must be "application/wasm": the loader compiles it while
  // it streams in only with that type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"wasm", "application/wasm"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"txt", "text/plain"},
      {"br", "application/x-brotli"},
      {"gz", "application/gzip"},
  }};
  // Only the part after the last '/' is read, so a dot in a folder name, as in "/v1.2/readme", is
  // not taken as an extension.
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  // A name with no dot, or whose last dot is its first character such as ".env", gets the default
  // type.
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  // A name ending in a dot, such as "file.", gives an empty extension that matches no entry.
  std::string extension(name.substr(dot + 1));
  // Lowercasing first lets "LOGO.PNG" match "png".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, type] : kTypes) {
    if (ext == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace vantrel::assets
