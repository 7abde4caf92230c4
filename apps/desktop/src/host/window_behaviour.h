// How the host's windows come and go: a close request hides a window instead
// of ending it, the tray icon brings the main window back, and a second launch
// of the program only focuses the main window.
#pragma once

#include <string_view>

#include "shell/shell.h"

namespace vantrel::host {

inline constexpr std::string_view kMainWindow = "main";

// The tooltip of the tray icon and its show item in `locale`.
shell::TraySpec tray_spec(std::string_view locale);

// Handles a close request: hides the window and cancels the close. Where no
// tray leads back, the main window is minimised instead, so that it stays
// reachable. Returns true (the close is cancelled).
bool handle_close_request(shell::App& app, shell::Window& window);

// A left-button release (or the tray's show item) shows and focuses "main".
void handle_tray_event(shell::App& app, shell::TrayEvent event);

// A second launch: focuses "main" without showing it when hidden.
void handle_second_instance(shell::App& app);

}  // namespace vantrel::host
