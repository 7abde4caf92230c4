// Runs the desktop program as a child process for the functional tests: given
// environment variables, its standard output read line by line as it comes.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

class HostProcess {
 public:
  HostProcess(const std::string& executable, const std::map<std::string, std::string>& environment);
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // The first output line (so far or within `timeout`) that `matches`.
  std::optional<std::string> wait_for_line(const std::function<bool(const std::string&)>& matches,
                                           std::chrono::seconds timeout);
  std::optional<std::string> wait_for_prefix(const std::string& text, std::chrono::seconds timeout);
  std::vector<std::string> lines();
  std::string standard_error();
  // The exit code, or nothing when the process has not ended within `timeout`
  // (or ended by a signal).
  std::optional<int> wait_for_exit(std::chrono::seconds timeout);
  void terminate();
  int pid() const;

 private:
  void read_lines(GInputStream* stream, bool is_stdout);

  GSubprocess* process_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> stdout_lines_;
  std::string stderr_text_;
  bool exited_ = false;
  std::thread stdout_reader_, stderr_reader_, waiter_;
};

}  // namespace vantrel::testing
