/*
 * Fills a TestHooks from the environment and runs a test script in a window with its outcome
 * logged. Both are used only by the host's own tests.
 */
#include "host/test_hooks.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace vantrel::host {

TestHooks read_test_hooks() {
  TestHooks hooks;
  const char* fail = std::getenv("VANTREL_TEST_FAIL_CONTEXT");
  // An empty VANTREL_TEST_FAIL_CONTEXT counts as unset, so only a non-empty value turns the hook
  // on.
  hooks.fail_context = fail && *fail;
  if (const char* script = std::getenv("VANTREL_TEST_SCRIPT")) hooks.script = script;
  if (const char* tray = std::getenv("VANTREL_TEST_TRAY")) hooks.seams.tray = tray;
  if (const char* dialogs = std::getenv("VANTREL_TEST_DIALOGS")) {
    // The JSON is parsed without exceptions. Malformed input yields a discarded value, which is
    // not an array, so the seam stays on with no answers and every dialog then gets "". Non-string
    // elements also become "".
    auto answers = nlohmann::json::parse(dialogs, nullptr, false);
    hooks.seams.answers_dialogs = true;
    if (answers.is_array()) {
      for (const auto& answer : answers)
        hooks.seams.dialog_answers.push_back(answer.is_string() ? answer.get<std::string>() : "");
    }
  }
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
