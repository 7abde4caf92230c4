#include "host/host_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cad/io_dxf/dxf_code_page.h"
#include "host/panic.h"
#include "shell/large_text.h"

namespace vantrel::host {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // The errno of closing, 0 when it closed cleanly.
  int close() {
    int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

int write_fully(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The path a write should replace: a symbolic link's final target, so that
// the link itself stays.
std::filesystem::path resolve_links(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  // A dangling link: write where it points.
  auto target = std::filesystem::read_symlink(path, error);
  if (error) return path;
  return target.is_absolute() ? target : path.parent_path() / target;
}

// Unicode White_Space, which is what trimming removes.
bool is_white_space(gunichar c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// UTF-8 validation with a fast path for the ASCII runs that make up nearly
// all of a DXF file.
bool is_utf8(std::string_view text) {
  const char* data = text.data();
  std::size_t size = text.size(), i = 0;
  while (i < size) {
    while (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, data + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i + 8 > size) break;
    // A stretch holding non-ASCII bytes: validate it up to the next ASCII byte
    // after them (a character never spans an ASCII byte).
    std::size_t end = i;
    while (end < size && (static_cast<unsigned char>(data[end]) & 0x80 || end - i < 8)) ++end;
    if (!g_utf8_validate_len(data + i, end - i, nullptr)) return false;
    i = end;
  }
  return g_utf8_validate_len(data + i, size - i, nullptr);
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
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

std::filesystem::path temp_directory() { return g_get_tmp_dir(); }

std::string os_error(int errnum) {
  return std::string(g_strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

namespace {

// The whole file as it is, in one allocation.
TextOutcome read_whole_file(const std::filesystem::path& path, bool no_follow) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0)));
  if (fd.get() < 0) return TextOutcome::failure(os_error(errno));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return TextOutcome::failure(os_error(errno));
  if (S_ISDIR(info.st_mode)) return TextOutcome::failure(os_error(EISDIR));
  // One allocation for a regular file that keeps its size: one byte more
  // than recorded, so that the end shows without growing the buffer.
  const std::size_t capacity = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024;
  std::string text = shell::large_text(capacity);
  std::size_t used = 0;
  while (true) {
    if (used == text.size()) text.resize(text.size() * 2);
    ssize_t n = ::read(fd.get(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return TextOutcome::failure(os_error(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  text.resize(used);
  return TextOutcome::success(std::move(text));
}

}  // namespace

TextOutcome read_utf8_file(const std::filesystem::path& path, bool no_follow) {
  auto read = read_whole_file(path, no_follow);
  if (read.text && !is_utf8(*read.text)) return TextOutcome::failure("stream did not contain valid UTF-8");
  return read;
}

TextOutcome read_dxf_text_file(const std::filesystem::path& path, bool no_follow) {
  auto read = read_whole_file(path, no_follow);
  if (!read.text || is_utf8(*read.text)) return read;
  std::string text = cad::dxf::dxf_file_text(std::move(*read.text));
  // A file of AC1021 or later is UTF-8 whatever its bytes: those that are
  // not become the replacement character, as they do on the page.
  if (!is_utf8(text)) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    text = valid;
    g_free(valid);
  }
  return TextOutcome::success(std::move(text));
}

std::optional<std::string> write_private_temp_file(const std::filesystem::path& path, std::string_view data) {
  int failure = write_private_file(path.c_str(), data.data(), data.size());
  if (failure == 0) return std::nullopt;
  return os_error(failure);
}

std::optional<std::string> replace_file_atomically(const std::filesystem::path& requested, std::string_view content) {
  const std::filesystem::path path = resolve_links(requested);
  struct stat existing;
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return os_error(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);

  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return os_error(errno);
  auto fail = [&](int errnum) {
    ::unlink(temp.c_str());
    return std::optional<std::string>(os_error(errnum));
  };
  // A new drawing gets the mode a plain create would give it.
  mode_t mode = 0666;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int failure = write_fully(fd.get(), content)) return fail(failure);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (int failure = fd.close()) return fail(failure);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return std::nullopt;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  auto tail = text.substr(text.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(),
                    [](char a, char b) { return g_ascii_tolower(a) == g_ascii_tolower(b); });
}

}  // namespace vantrel::host
