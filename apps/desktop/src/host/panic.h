// The panic log: on a panic, an uncaught exception or a fatal signal the host
// writes what happened to "vantrel-panic.log" in the temporary directory
// (replacing it) and to standard error, prefixed "Vantrel PANIC: ".
#pragma once

#include <filesystem>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::host {

// Thrown by panic() after the panic has been reported, so that whoever ends
// the thread or the process does not report it again.
class Panic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path default_panic_log_path();

// Replaces the terminate handler and the handlers of the fatal signals
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT). Uncaught exceptions end the
// process with exit code 101; fatal signals end it by the signal.
void install_panic_hook(const std::filesystem::path& log_path);

std::string format_panic(std::string_view message, const std::source_location& where);

// Writes `text` + "\n" to the panic log (errors ignored) and
// "Vantrel PANIC: " + text + "\n\n" to standard error.
void report_panic(std::string_view text);

[[noreturn]] void panic(std::string_view message, std::source_location where = std::source_location::current());

// Replaces the file at `path` with `data`: never through a symbolic link, never
// a file of another user or a non-regular file, readable only by the user.
// Async-signal-safe. 0, or the errno of what failed.
int write_private_file(const char* path, const char* data, std::size_t size);

}  // namespace vantrel::host
