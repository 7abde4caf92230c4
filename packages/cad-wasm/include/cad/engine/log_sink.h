// Where the engine's information lines go. The engine has no logging
// facility of its own: lines are kept here, the most recent ones only, for
// tests and diagnostics to read.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace cad {

class LogSink {
 public:
  void info(std::string line) {
    if (lines_.size() == kKept) lines_.pop_front();
    lines_.push_back(std::move(line));
  }
  const std::deque<std::string>& lines() const { return lines_; }

 private:
  static constexpr std::size_t kKept = 64;
  std::deque<std::string> lines_;
};

}  // namespace cad
