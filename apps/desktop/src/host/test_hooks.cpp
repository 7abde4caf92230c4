#include "host/test_hooks.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace vantrel::host {

TestHooks read_test_hooks() {
  TestHooks hooks;
  const char* fail = std::getenv("VANTREL_TEST_FAIL_CONTEXT");
  hooks.fail_context = fail && *fail;
  if (const char* script = std::getenv("VANTREL_TEST_SCRIPT")) hooks.script = script;
  return hooks;
}

void run_test_script(shell::Window& window, const std::string& script) {
  window.call_async_function(script, [](shell::CommandResult result) {
    if (result.ok) {
      spdlog::info("Test script result: {}", result.value.dump());
    } else {
      spdlog::error("Test script failed: {}", result.error);
    }
  });
}

}  // namespace vantrel::host
