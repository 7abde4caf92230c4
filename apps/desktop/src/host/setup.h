// The setup handler: runs once on the main thread before the first window is
// shown. It reads the locale file, and in that language builds the native
// menu and the tray icon; files dropped on a window become the page's to read.
#pragma once

#include <optional>
#include <string>

#include "shell/shell.h"

namespace vantrel::host {

std::optional<std::string> run_setup(shell::App& app);

}  // namespace vantrel::host
