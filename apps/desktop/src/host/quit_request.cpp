#include "host/quit_request.h"

#include <spdlog/spdlog.h>

#include "host/window_behaviour.h"

namespace vantrel::host {

std::string confirm_quit_script() {
  const std::string callback = "window." + std::string(kConfirmQuitCallback);
  return "const answer = " + callback + ";\nreturn typeof answer === 'function' ? (await answer()) !== false : true;";
}

void request_quit(shell::App& app) {
  auto* main = app.window(kMainWindow);
  if (!main) {
    app.exit(0);
    return;
  }
  // The question is shown in the page's window: in a hidden one nobody would see it.
  main->show();
  main->focus();
  main->call_async_function(confirm_quit_script(), [&app](shell::CommandResult answer) {
    if (answer.ok && answer.value == false) {
      spdlog::info("Quit cancelled: the page keeps its unsaved drawings");
      return;
    }
    if (!answer.ok) spdlog::error("Quit without the page's answer: {}", answer.error);
    app.exit(0);
  });
}

}  // namespace vantrel::host
