/*
 * Resolves the locale file inside the shell's configuration directory, reads it as "en" or
 * "zh-CN", and writes it back normalised. Reading uses GLib's whole-file read and UTF-8 check, and
 * writing uses a truncating stream. Any failure on either side falls back to "zh-CN" or is
 * dropped, so no caller ever sees an error.
 */
#include "host/locale_file.h"

#include <glib.h>

#include <fstream>

#include "host/host_files.h"
#include "shell/shell.h"

namespace vantrel::host {
std::optional<std::filesystem::path> locale_file_in(const std::optional<std::filesystem::path>& config_dir) {
  if (!config_dir || config_dir->empty()) return std::nullopt;
  return *config_dir / "locale.txt";
}

std::optional<std::filesystem::path> locale_file(const shell::App& app) { return locale_file_in(app.config_dir()); }

std::string locale_from_text(std::string_view bytes) {
  // This check comes first because trimming expects valid UTF-8. Bytes such as a lone 0xFF give
  // "zh-CN" here.
  if (!g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::string(kChinese);
  auto text = trim_white_space(bytes);
  return text == kEnglish ? std::string(kEnglish) : std::string(kChinese);
}

std::string read_locale(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::string(kChinese);
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file->c_str(), &contents, &length, nullptr)) return std::string(kChinese);
  std::string locale = locale_from_text({contents, length});
  // The GLib buffer is freed only after locale_from_text has copied the result out of it.
  g_free(contents);
  return locale;
}

std::string normalize_locale(std::string_view locale) {
  return locale == kEnglish ? std::string(kEnglish) : std::string(kChinese);
}

void write_locale(const std::optional<std::filesystem::path>& file, std::string_view locale) {
  if (!file) return;
  std::error_code ignored;
  std::filesystem::create_directories(file->parent_path(), ignored);
  std::ofstream out(*file, std::ios::binary | std::ios::trunc);
  out << normalize_locale(locale);
}

}  // namespace vantrel::host
