// Hooks that only the host's own tests use, read from the environment by
// main() and nowhere else:
//   VANTREL_TEST_FAIL_CONTEXT  (non-empty) makes building the application
//                              context panic, to test the exit code 101 path;
//   VANTREL_TEST_SCRIPT        the body of an async function run in the main
//                              window once its page has loaded; the result is
//                              logged as "Test script result: <JSON>".
#pragma once

#include <string>

#include "shell/shell.h"

namespace vantrel::host {

struct TestHooks {
  bool fail_context = false;
  std::string script;
};

TestHooks read_test_hooks();
void run_test_script(shell::Window& window, const std::string& script);

}  // namespace vantrel::host
