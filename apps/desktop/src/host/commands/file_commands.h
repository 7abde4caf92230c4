// Host commands of the page's files: reading and writing drawings and writing
// uploads to temporary files. The pieces below are shared with the native open.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::host::commands {

// The last normal name of `file_name` read as a slash-separated path
// ("a/../b/c.dwg" → "c.dwg"), "upload.bin" when there is none.
std::string safe_upload_name(std::string_view file_name);

// Writes one of the host's temporary files (private to the user, never
// through a link), which the page may then read; the cause when it fails.
std::optional<std::string> write_host_temp_file(const std::filesystem::path& path, std::string_view data);

// The script that hands a native open's outcome to the main page; absent and
// empty values are null.
std::string open_result_script(const std::optional<std::string>& path, const std::optional<std::string>& name,
                               const std::optional<std::string>& error);

}  // namespace vantrel::host::commands
