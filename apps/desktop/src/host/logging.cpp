/*
 * Sends every log line through one spdlog logger on standard output. It also installs a GLib
 * structured writer that maps each GLib record's level and domain onto that logger.
 * install_logging does both at most once per process, because the atomic flag turns every later
 * call into a no-op returning false.
 */
#include "host/logging.h"

#include <glib.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <string_view>

namespace vantrel::host {
namespace {

GLogWriterOutput forward_glib_record(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  std::string_view message, domain;
  for (gsize i = 0; i < count; ++i) {
    std::string_view key = fields[i].key;
    // GLib gives text fields a length of -1 and binary fields their byte count.
    if (fields[i].length >= 0) continue;  // only text fields are of interest
    if (key == "MESSAGE") message = static_cast<const char*>(fields[i].value);
    if (key == "GLIB_DOMAIN") domain = static_cast<const char*>(fields[i].value);
  }
  // Debug records keep the debug level, so the logger's INFO level drops them. A WARNING from
  // domain "Gtk" becomes the warn line "Gtk: <message>".
  spdlog::level::level_enum mapped = spdlog::level::debug;
  if (level & G_LOG_LEVEL_ERROR) {
    mapped = spdlog::level::critical;
  } else if (level & G_LOG_LEVEL_CRITICAL) {
    mapped = spdlog::level::err;
  } else if (level & G_LOG_LEVEL_WARNING) {
    mapped = spdlog::level::warn;
  } else if (level & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) {
    mapped = spdlog::level::info;
  }
  if (domain.empty()) {
    spdlog::log(mapped, "{}", message);
  } else {
    spdlog::log(mapped, "{}: {}", domain, message);
  }
  // Returning handled tells GLib not to write the record itself as well.
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

bool install_logging() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return false;
  auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
  auto logger = std::make_shared<spdlog::logger>("", sink);
  logger->set_level(spdlog::level::info);
  spdlog::set_default_logger(logger);
  g_log_set_writer_func(forward_glib_record, nullptr, nullptr);
  return true;
}

}  // namespace vantrel::host
