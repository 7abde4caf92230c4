/*
 * Spawns the program with piped standard output and error and the given variables set over the
 * inherited environment, then runs three threads: two readers that append output under one mutex
 * and a waiter that marks the exit, each waking one condition variable. wait_for_line and
 * wait_for_exit sleep on that variable until a line matches, the process ends or the timeout
 * passes. The destructor ends the child first so that the reader and waiter threads can finish and
 * be joined before the subprocess object is released.
 */
#include "host_process.h"

#include <stdexcept>

namespace vantrel::testing {

HostProcess::HostProcess(const std::string& executable, const std::map<std::string, std::string>& environment) {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  for (const auto& [name, value] : environment)
    g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
  GError* error = nullptr;
  process_ = g_subprocess_launcher_spawn(launcher, &error, executable.c_str(), nullptr);
  g_object_unref(launcher);
  // The message is copied before the GError is freed because the thrown string must outlive it; no
  // thread has started yet.
  if (!process_) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start " + executable + ": " + message);
  }
  // The threads start only once process_ is set and capture this, which is why the class cannot be
  // copied.
  stdout_reader_ = std::thread([this] { read_lines(g_subprocess_get_stdout_pipe(process_), true); });
  stderr_reader_ = std::thread([this] { read_lines(g_subprocess_get_stderr_pipe(process_), false); });
  // exited_ lets a waiter stop as soon as the child ends instead of sleeping out its whole
  // timeout.
  waiter_ = std::thread([this] {
    g_subprocess_wait(process_, nullptr, nullptr);
    std::lock_guard lock(mutex_);
    exited_ = true;
    changed_.notify_all();
  });
}

HostProcess::~HostProcess() {
  // terminate returns only after the waiter has seen the exit, so these joins cannot hang on a
  // live child; the readers end once the pipes close.
  terminate();
  waiter_.join();
  stdout_reader_.join();
  stderr_reader_.join();
  g_object_unref(process_);
}

void HostProcess::read_lines(GInputStream* stream, bool is_stdout) {
  GDataInputStream* data = g_data_input_stream_new(stream);
  // Lines come without their newline; the loop ends at end of stream or on a read error.
  while (gchar* line = g_data_input_stream_read_line(data, nullptr, nullptr, nullptr)) {
    std::lock_guard lock(mutex_);
    if (is_stdout) {
      stdout_lines_.emplace_back(line);
    } else {
      // Standard error is kept as one text with a newline after each line, so a test can compare
      // it as a whole.
      stderr_text_ += std::string(line) + "\n";
    }
    g_free(line);
    changed_.notify_all();
  }
  g_object_unref(data);
}

std::optional<std::string> HostProcess::wait_for_line(const std::function<bool(const std::string&)>& matches,
                                                      std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<std::string> found;
  // The predicate runs before the first sleep and on each wakeup, so a line that arrived earlier
  // is found at once; the first match in output order wins, and an exited process with no match
  // leaves found empty.
  changed_.wait_for(lock, timeout, [&] {
    for (const auto& line : stdout_lines_) {
      if (matches(line)) {
        found = line;
        return true;
      }
    }
    return exited_;
  });
  return found;
}

std::optional<std::string> HostProcess::wait_for_prefix(const std::string& text, std::chrono::seconds timeout) {
  // The text may stand anywhere in the line, so a timestamp in front still matches.
  return wait_for_line([&](const std::string& line) { return line.find(text) != std::string::npos; }, timeout);
}

std::vector<std::string> HostProcess::lines() {
  std::lock_guard lock(mutex_);
  return stdout_lines_;
}

std::string HostProcess::standard_error() {
  std::lock_guard lock(mutex_);
  return stderr_text_;
}

std::optional<int> HostProcess::wait_for_exit(std::chrono::seconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // With a zero timeout this only checks whether the exit was already seen.
    if (!changed_.wait_for(lock, timeout, [&] { return exited_; })) return std::nullopt;
  }
  // Let the readers take the last lines before the caller looks at them.
  if (stdout_reader_.joinable()) stdout_reader_.join();
  if (stderr_reader_.joinable()) stderr_reader_.join();
  // Empty placeholder threads keep both readers joinable, so the destructor's joins and a later
  // call to this method still succeed.
  stdout_reader_ = std::thread([] {});
  stderr_reader_ = std::thread([] {});
  // A child ended by a signal has no exit status, so nothing is answered.
  if (!g_subprocess_get_if_exited(process_)) return std::nullopt;
  return g_subprocess_get_exit_status(process_);
}

int HostProcess::pid() const {
  const char* id = g_subprocess_get_identifier(process_);
  // GLib gives no identifier once the child has ended; -1 is answered then.
  return id ? std::stoi(id) : -1;
}

void HostProcess::terminate() {
  {
    std::lock_guard lock(mutex_);
    if (exited_) return;
  }
  // The forced exit is not waited on directly: the waiter thread reports it through exited_, and
  // this wait has no timeout.
  g_subprocess_force_exit(process_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return exited_; });
}

}  // namespace vantrel::testing
