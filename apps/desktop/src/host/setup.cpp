/*
 * Reads the locale once and builds the menu and the tray in that language. The menu-event handler
 * is registered only after the menu was installed, and the file-drop handler before the tray is
 * created.
 */
#include "host/setup.h"

#include <spdlog/spdlog.h>

#include "host/locale_file.h"
#include "host/native_menu.h"
#include "host/readable_files.h"
#include "host/window_behaviour.h"

namespace vantrel::host {

std::optional<std::string> run_setup(shell::App& app) {
  const std::string locale = read_locale(locale_file(app));
  spdlog::debug("Locale: {}", locale);
  if (auto error = install_native_menu(app, locale)) return error;
  app.on_menu_event(handle_menu_event);
  app.on_file_drop(allow_dropped_files);
  // A menu failure returns before this point, so no tray is created when the menu could not be
  // installed.
  if (auto error = app.create_tray(tray_spec(locale), handle_tray_event)) return error;
  spdlog::info("Vantrel Desktop initialized");
  return std::nullopt;
}

}  // namespace vantrel::host
