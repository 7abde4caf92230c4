// Start-up of the desktop host after logging and the panic hook are in place:
// registers the shell's plugins in their fixed order, installs the host's
// handlers, builds the application context on its own thread and runs the
// application. Returns the process's exit code.
#pragma once

#include "assets/asset_table.h"
#include "host/test_hooks.h"
#include "shell/shell.h"

namespace vantrel::host {

inline constexpr int kPanicExitCode = 101;

int run_host(shell::Builder& builder, assets::EmbeddedAssets assets, const TestHooks& hooks = {});

}  // namespace vantrel::host
