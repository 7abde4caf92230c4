// Host commands of the clipboard's plain text (the page has no clipboard
// access of its own inside the host).
#include "host/commands/command_table.h"
#include "host/commands/main_thread.h"

namespace vantrel::host::commands {
namespace {

// Reads the clipboard on the main thread while this task blocks. No text and empty text both give
// a success with no value, so the page cannot tell them apart.
shell::CommandResult get_clipboard(shell::App& app, const Arguments&) {
  auto read = wait_on_main<shell::ClipboardText>(app, [&app](auto done) { app.read_clipboard(std::move(done)); });
  if (read.error) return shell::CommandResult::failure("读取剪贴板失败: " + *read.error);
  if (!read.text || read.text->empty()) return shell::CommandResult::success();
  return shell::CommandResult::success(*read.text);
}

shell::CommandResult set_clipboard(shell::App& app, const Arguments& args) {
  const std::string& text = args.at("text");
  // `text` is captured by reference; this works because wait_on_main blocks until `done` has run.
  // write_clipboard's optional error becomes the answer.
  auto error =
      wait_on_main<std::optional<std::string>>(app, [&app, &text](auto done) { done(app.write_clipboard(text)); });
  if (error) return shell::CommandResult::failure("设置剪贴板失败: " + *error);
  return shell::CommandResult::success();
}

}  // namespace

std::vector<HostCommand> clipboard_commands() {
  return {
      {"get_clipboard", {}, Runs::Task, get_clipboard},
      {"set_clipboard", {"text"}, Runs::Task, set_clipboard},
  };
}

}  // namespace vantrel::host::commands
