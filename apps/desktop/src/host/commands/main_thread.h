// Waiting on a task thread for work the shell does on the main thread (a
// dialog, the clipboard, a page script): the work is started there and the
// task blocks until it answers.
#pragma once

#include <functional>
#include <future>
#include <memory>

#include "shell/shell.h"

namespace vantrel::host::commands {

template <class T>
T wait_on_main(shell::App& app, std::function<void(std::function<void(T)>)> start) {
  auto promise = std::make_shared<std::promise<T>>();
  auto answer = promise->get_future();
  app.run_on_main(
      [start = std::move(start), promise] { start([promise](T value) { promise->set_value(std::move(value)); }); });
  return answer.get();
}

}  // namespace vantrel::host::commands
