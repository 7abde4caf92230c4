// Captures the host's log lines ("<level> <message>") for the length of a test.
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace vantrel::testing {

// While it lives, the default spdlog logger writes into an in-memory stream at debug level; the
// destructor restores the previous logger. Copying is deleted so that only one object does the
// restoring.
class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_));
    // %l %v gives lines such as "info Menu event: quit".
    logger->set_pattern("%l %v");
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return log_.str(); }

 private:
  std::shared_ptr<spdlog::logger> previous_;
  std::ostringstream log_;
};

}  // namespace vantrel::testing
