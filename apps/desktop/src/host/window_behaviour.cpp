/*
 * Applies the host's window rules through the shell App: the tray text by locale, close requests,
 * tray clicks and second launches.
 */
#include "host/window_behaviour.h"

#include "host/locale_file.h"

namespace vantrel::host {

shell::TraySpec tray_spec(std::string_view locale) {
  // Any locale that does not normalise to English gets the Chinese show label.
  return {"Quillmar", normalize_locale(locale) == kEnglish ? "Show Quillmar" : "显示 Quillmar"};
}

bool handle_close_request(shell::App& app, shell::Window& window) {
  if (window.label() == kMainWindow && !app.tray_reachable()) {
    window.minimize();
  } else {
    window.hide();
  }
  // Both branches return true, so a close request never ends a window.
  return true;
}

void handle_tray_event(shell::App& app, shell::TrayEvent event) {
  // Any other tray event, such as a right-button release, is ignored.
  if (event != shell::TrayEvent::LeftRelease && event != shell::TrayEvent::ShowItem) return;
  if (auto* main = app.window(kMainWindow)) {
    main->show();
    main->focus();
  }
}

void handle_second_instance(shell::App& app) {
  if (auto* main = app.window(kMainWindow)) main->focus();
}

}  // namespace vantrel::host
