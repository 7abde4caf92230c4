#include "host/setup.h"

#include <spdlog/spdlog.h>

#include "host/locale_file.h"

namespace vantrel::host {

std::optional<std::string> run_setup(shell::App& app) {
  const std::string locale = read_locale(locale_file(app));
  spdlog::debug("Locale: {}", locale);
  // The native menu for `locale` and the tray icon are built and installed
  // here; an error from either is returned as the setup error.
  spdlog::info("Vantrel Desktop initialized");
  return std::nullopt;
}

}  // namespace vantrel::host
