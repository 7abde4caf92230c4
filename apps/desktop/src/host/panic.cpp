#include "host/panic.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace vantrel::host {
namespace {

// Fixed storage: the signal handler may not allocate.
char g_log_path[PATH_MAX] = {};

// 0, or the errno of the failed write.
int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

void append(char* buffer, std::size_t capacity, std::size_t& length, const char* text) {
  while (*text && length + 1 < capacity) buffer[length++] = *text++;
  buffer[length] = '\0';
}

extern "C" void on_fatal_signal(int signal) {
  int saved_errno = errno;
  char text[128];
  std::size_t length = 0;
  text[0] = '\0';
  char number[12];
  int n = signal, digits = 0;
  char reversed[12];
  do {
    reversed[digits++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && digits < 11);
  for (int i = 0; i < digits; ++i) number[i] = reversed[digits - 1 - i];
  number[digits] = '\0';
  append(text, sizeof text, length, "fatal signal ");
  append(text, sizeof text, length, number);
  append(text, sizeof text, length, " (");
  append(text, sizeof text, length, signal_name(signal));
  append(text, sizeof text, length, ")\n");
  if (g_log_path[0]) write_private_file(g_log_path, text, length);
  write_all(STDERR_FILENO, "Vantrel PANIC: ", 15);
  write_all(STDERR_FILENO, text, length);
  write_all(STDERR_FILENO, "\n", 1);
  errno = saved_errno;
  // The default action ends the process as usual. Set it here and not only
  // through the reset on entry: a library that installed its own handler later
  // (WebKit's JavaScript engine does) and calls this one in a chain would
  // otherwise get the signal back, and the process would report it forever.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(signal, &default_action, nullptr);
  ::raise(signal);
}

[[noreturn]] void on_terminate() {
  if (auto exception = std::current_exception()) {
    try {
      std::rethrow_exception(exception);
    } catch (const Panic&) {
      // Reported where it was raised.
    } catch (const std::exception& error) {
      report_panic(std::string("uncaught exception: ") + error.what());
    } catch (...) {
      report_panic("uncaught exception of unknown type");
    }
  } else {
    report_panic("terminate called without an active exception");
  }
  std::_Exit(101);
}

}  // namespace

std::filesystem::path default_panic_log_path() {
  std::error_code error;
  auto directory = std::filesystem::temp_directory_path(error);
  if (error) directory = "/tmp";
  return directory / "vantrel-panic.log";
}

int write_private_file(const char* path, const char* data, std::size_t size) {
  // O_NONBLOCK keeps a planted FIFO from blocking the open.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
  if (fd < 0) return errno;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return EPERM;
  }
  int failure = 0;
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::ftruncate(fd, 0) != 0) failure = errno;
  if (!failure) failure = write_all(fd, data, size);
  if (::close(fd) != 0 && !failure) failure = errno;
  return failure;
}

void install_panic_hook(const std::filesystem::path& log_path) {
  const std::string path = log_path.string();
  if (path.size() < sizeof g_log_path) std::memcpy(g_log_path, path.c_str(), path.size() + 1);
  std::set_terminate(on_terminate);

  // A stack overflow can only be reported from a stack of its own.
  static std::array<char, 64 * 1024> alternate_stack;
  stack_t stack{};
  stack.ss_sp = alternate_stack.data();
  stack.ss_size = alternate_stack.size();
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(signal, &action, nullptr);
}

std::string format_panic(std::string_view message, const std::source_location& where) {
  return "panicked at " + std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
         std::to_string(where.column()) + ":\n" + std::string(message);
}

void report_panic(std::string_view text) {
  std::string line = std::string(text) + "\n";
  if (g_log_path[0]) write_private_file(g_log_path, line.data(), line.size());
  std::string shown = "Vantrel PANIC: " + line + "\n";
  write_all(STDERR_FILENO, shown.data(), shown.size());
}

void panic(std::string_view message, std::source_location where) {
  std::string text = format_panic(message, where);
  report_panic(text);
  throw Panic(text);
}

}  // namespace vantrel::host
