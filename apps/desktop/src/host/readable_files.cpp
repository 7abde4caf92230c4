#include "host/readable_files.h"

#include <mutex>
#include <set>

namespace vantrel::host {
namespace {

std::mutex g_readable_mutex;
std::set<std::filesystem::path> g_readable;  // canonical paths

// Links and "." or ".." resolved as the system would resolve them; for a
// file that does not exist (yet), the part that does is resolved and the rest
// normalised. Nothing for a path that cannot be resolved.
std::optional<std::filesystem::path> canonical_path(const std::filesystem::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(path, error);
  if (error || canonical.empty()) return std::nullopt;
  return canonical;
}

}  // namespace

void allow_page_to_read(const std::filesystem::path& path) {
  auto canonical = canonical_path(path);
  if (!canonical) return;
  std::lock_guard lock(g_readable_mutex);
  g_readable.insert(std::move(*canonical));
}

void allow_dropped_files(shell::App&, const std::vector<std::string>& paths) {
  for (const auto& path : paths) allow_page_to_read(path);
}

PageRead check_page_read(std::string_view path) {
  if (!std::filesystem::path(path).is_absolute()) return {std::nullopt, "路径不是绝对路径: " + std::string(path)};
  // The system would read a path only up to its first NUL byte.
  auto canonical = path.find('\0') == std::string_view::npos ? canonical_path(path) : std::nullopt;
  std::lock_guard lock(g_readable_mutex);
  if (!canonical || !g_readable.contains(*canonical)) {
    return {std::nullopt, "只能读取打开或拖入的文件: " + std::string(path)};
  }
  return {std::move(*canonical), {}};
}

}  // namespace vantrel::host
