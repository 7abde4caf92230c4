// Hooks that only the host's own tests use, read from the environment by
// main() and nowhere else:
//   VANTREL_TEST_FAIL_CONTEXT  (non-empty) makes building the application
//                              context panic, to test the exit code 101 path;
//   VANTREL_TEST_SCRIPT        the body of an async function run in the main
//                              window once its page has loaded; the result is
//                              logged as "Test script result: <JSON>";
//   VANTREL_TEST_TRAY          "status-icon", "indicator" or "none": the tray
//                              back-end, as Xvfb offers no tray host;
//   VANTREL_TEST_DIALOGS       a JSON array of answers for the dialogs, in
//                              order (a path, or "" to cancel).
#pragma once

#include <string>

#include "shell/shell.h"

namespace vantrel::host {

struct TestHooks {
  bool fail_context = false;
  std::string script;
  shell::TestSeams seams;
};

TestHooks read_test_hooks();
void run_test_script(shell::Window& window, const std::string& script);

}  // namespace vantrel::host
