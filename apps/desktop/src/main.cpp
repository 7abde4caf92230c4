// Entry of the Quillmar desktop program.
#include <cstdio>

#include "assets/asset_table.h"
#include "host/logging.h"
#include "host/panic.h"
#include "host/startup.h"
#include "host/test_hooks.h"
#include "shell/gtk_shell.h"

int main() {
  // Logging is installed before anything else logs. If it fails, the message goes straight to
  // stderr and the exit code is 101.
  if (!vantrel::host::install_logging()) {
    std::fputs("Unable to install global subscriber\n", stderr);
    return vantrel::host::kPanicExitCode;
  }
  vantrel::host::install_panic_hook(vantrel::host::default_panic_log_path());
  auto builder = vantrel::shell::make_gtk_builder();
  // The test hooks are read once here, and run_host's result becomes the exit code.
  return vantrel::host::run_host(*builder, vantrel::assets::embedded_assets(), vantrel::host::read_test_hooks());
}
