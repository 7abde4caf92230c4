#include "host/locale_file.h"

#include <glib.h>

#include <fstream>

#include "shell/shell.h"

namespace vantrel::host {
namespace {

// Unicode White_Space, which is what trimming removes.
bool is_white_space(gunichar c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::string_view trim(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_white_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* previous = g_utf8_prev_char(end);
    if (!is_white_space(g_utf8_get_char(previous))) break;
    end = previous;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::optional<std::filesystem::path> locale_file_in(const std::optional<std::filesystem::path>& config_dir) {
  if (!config_dir || config_dir->empty()) return std::nullopt;
  return *config_dir / "locale.txt";
}

std::optional<std::filesystem::path> locale_file(const shell::App& app) { return locale_file_in(app.config_dir()); }

std::string locale_from_text(std::string_view bytes) {
  if (!g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::string(kChinese);
  auto text = trim(bytes);
  return text == kEnglish ? std::string(kEnglish) : std::string(kChinese);
}

std::string read_locale(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::string(kChinese);
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file->c_str(), &contents, &length, nullptr)) return std::string(kChinese);
  std::string locale = locale_from_text({contents, length});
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
