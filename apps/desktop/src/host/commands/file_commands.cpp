/*
 * Implements the file commands and the helpers shared with the native open. Reads pass through
 * check_page_read, so the page reads only files it was allowed. Writes replace a drawing
 * atomically at an absolute path. Uploads are decoded from base64, named through safe_upload_name
 * and written by write_host_temp_file, which then grants the page read access. open_result_script
 * turns an open's outcome into a call into the page.
 */
#include "host/commands/file_commands.h"

#include <glib.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "host/commands/base64.h"
#include "host/commands/command_table.h"
#include "host/host_files.h"
#include "host/readable_files.h"

namespace vantrel::host::commands {
namespace {

// Absent and empty values alike are null.
nlohmann::json json_or_null(const std::optional<std::string>& value) {
  return value && !value->empty() ? nlohmann::json(*value) : nlohmann::json();
}

shell::CommandResult read_dxf_file(shell::App&, const Arguments& args) {
  const std::string& path = args.at("path");
  spdlog::info("Reading DXF file: {}", path);
  // A refusal is turned into a failed read, so one path logs and reports both kinds of error under
  // the same prefix.
  auto allowed = check_page_read(path);
  // The file as resolved when it was allowed: a link put in its place since
  // is not followed.
  auto read = allowed.file ? read_dxf_text_file(*allowed.file, true) : TextOutcome::failure(allowed.refusal);
  if (!read.text) {
    spdlog::error("Failed to read file: {}", read.error);
    return shell::CommandResult::failure("读取文件失败: " + read.error);
  }
  return shell::CommandResult::success(std::move(*read.text));
}

shell::CommandResult write_dxf_file(shell::App&, const Arguments& args) {
  const std::string& path = args.at("path");
  spdlog::info("Writing DXF file: {}", path);
  // A relative path would land in the host's working directory, where the
  // user would never find the drawing.
  std::optional<std::string> error;
  if (!std::filesystem::path(path).is_absolute()) {
    error = "路径不是绝对路径: " + path;
  } else {
    error = replace_file_atomically(path, args.at("content"));
  }
  if (error) {
    spdlog::error("Failed to write file: {}", *error);
    return shell::CommandResult::failure("写入文件失败: " + *error);
  }
  return shell::CommandResult::success();
}

shell::CommandResult write_temp_bytes(shell::App&, const Arguments& args) {
  const std::string& file_name = args.at("fileName");
  const std::string& base64 = args.at("base64");
  spdlog::info("write_temp_bytes: name={} b64_len={}", file_name, base64.size());
  const std::string name = safe_upload_name(file_name);
  auto decoded = decode_base64(base64);
  // The decoder's own message is returned without the write prefix.
  if (!decoded.ok) return shell::CommandResult::failure(decoded.error);
  // The name carries only the process id and the cleaned name, so two uploads of the same name in
  // one process share a file. Example: "a/../b/c.dwg" under pid 42 lands at
  // <tmp>/vantrel-upload-42-c.dwg.
  const auto path = temp_directory() / ("vantrel-upload-" + std::to_string(::getpid()) + "-" + name);
  if (auto error = write_host_temp_file(path, decoded.bytes)) {
    return shell::CommandResult::failure("写入临时文件失败: " + *error);
  }
  spdlog::info("Temp file written: {} ({} bytes)", path.string(), decoded.bytes.size());
  return shell::CommandResult::success(path.string());
}

}  // namespace

std::string safe_upload_name(std::string_view file_name) {
  std::vector<std::string_view> parts;
  // Splits on '/' only. Empty parts (from "//" or a trailing slash) and "." are dropped, but ".."
  // is kept, so only a final ".." falls back. Example: "dir/" gives "dir", and "a/.." gives
  // "upload.bin".
  while (!file_name.empty()) {
    auto slash = file_name.find('/');
    auto part = file_name.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    file_name.remove_prefix(slash == std::string_view::npos ? file_name.size() : slash + 1);
  }
  if (parts.empty() || parts.back() == "..") return "upload.bin";
  // Invalid bytes become U+FFFD, so the name used in the path and in the JSON answer is valid
  // UTF-8.
  gchar* valid = g_utf8_make_valid(parts.back().data(), static_cast<gssize>(parts.back().size()));
  std::string name = valid;
  g_free(valid);
  return name;
}

std::optional<std::string> write_host_temp_file(const std::filesystem::path& path, std::string_view data) {
  auto error = write_private_temp_file(path, data);
  // The page is granted read access only after the write succeeded.
  if (!error) allow_page_to_read(path);
  return error;
}

std::string open_result_script(const std::optional<std::string>& path, const std::optional<std::string>& name,
                               const std::optional<std::string>& error) {
  auto literal = [](const std::optional<std::string>& value) {
    // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing. A JSON string or
    // null is also a valid script expression, so quotes and backslashes in a path come out
    // escaped.
    return json_or_null(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  return "window.__vantrel_open_result && window.__vantrel_open_result(" + literal(path) + ", " + literal(name) + ", " +
         literal(error) + ")";
}

std::vector<HostCommand> file_commands() {
  return {
      {"read_dxf_file", {"path"}, Runs::Task, read_dxf_file},
      {"write_dxf_file", {"path", "content"}, Runs::Task, write_dxf_file},
      {"write_temp_bytes", {"fileName", "base64"}, Runs::Task, write_temp_bytes},
  };
}

}  // namespace vantrel::host::commands
