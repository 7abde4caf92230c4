// The locale file "locale.txt" in the application's configuration directory:
// it holds the page's language, "en" or "zh-CN", and the host keeps no copy of
// it in memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::shell {
class App;
}

namespace vantrel::host {

inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kChinese = "zh-CN";

// Absent when the configuration directory cannot be resolved.
std::optional<std::filesystem::path> locale_file(const shell::App& app);
std::optional<std::filesystem::path> locale_file_in(const std::optional<std::filesystem::path>& config_dir);

// "en" or "zh-CN" from the file's bytes: not UTF-8 or anything but exactly
// "en" or "zh-CN" after trimming white space gives "zh-CN".
std::string locale_from_text(std::string_view bytes);
// A missing path, file or unreadable file gives "zh-CN".
std::string read_locale(const std::optional<std::filesystem::path>& file);
// "en" for exactly "en", otherwise "zh-CN".
std::string normalize_locale(std::string_view locale);
// Writes the normalised locale as the whole file, creating missing folders;
// failures are ignored, as is an absent path.
void write_locale(const std::optional<std::filesystem::path>& file, std::string_view locale);

}  // namespace vantrel::host
