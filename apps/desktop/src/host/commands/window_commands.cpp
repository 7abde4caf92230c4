// Host commands of dialogs and windows: the file choosers, the native open
// that hands a chosen drawing to the main page, the About dialog, further
// windows and the update check.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <mutex>

#include "host/commands/command_table.h"
#include "host/commands/file_commands.h"
#include "host/commands/main_thread.h"
#include "host/dwg_converter.h"
#include "host/host_files.h"
#include "host/readable_files.h"
#include "host/window_behaviour.h"

namespace vantrel::host::commands {
namespace {

const shell::OpenChooser kOpenCadFile{"打开 CAD 文件", {"dxf", "dwg", "DXF", "DWG"}};

// The chosen file is the page's to read.
shell::ChooserOutcome choose_open(shell::App& app) {
  // Read access is granted right when the chooser answers, before either caller acts on the path.
  // A cancel or an error grants nothing.
  auto outcome = wait_on_main<shell::ChooserOutcome>(
      app, [&app](auto done) { app.choose_open_file(kOpenCadFile, std::move(done)); });
  if (outcome.path) allow_page_to_read(*outcome.path);
  return outcome;
}

std::string describe(const shell::ChooserOutcome& outcome) {
  if (outcome.error) return "error: " + *outcome.error;
  return outcome.path ? *outcome.path : "(cancelled)";
}

// An error fails, a cancel succeeds with no value, and a choice succeeds with the path.
shell::CommandResult chooser_answer(const shell::ChooserOutcome& outcome) {
  if (outcome.error) return shell::CommandResult::failure(*outcome.error);
  if (!outcome.path) return shell::CommandResult::success();
  return shell::CommandResult::success(*outcome.path);
}

shell::CommandResult open_file_dialog(shell::App& app, const Arguments&) {
  spdlog::info("open_file_dialog invoked");
  auto outcome = choose_open(app);
  spdlog::info("Selected file: {}", describe(outcome));
  return chooser_answer(outcome);
}

shell::CommandResult save_file_dialog(shell::App& app, const Arguments&) {
  spdlog::info("save_file_dialog invoked");
  auto outcome = wait_on_main<shell::ChooserOutcome>(app, [&app](auto done) {
    app.choose_save_file({"保存 DXF 文件", "untitled.dxf"}, std::move(done));
  });
  // Only the save chooser prefixes its error; the open chooser's error goes out as the shell gave
  // it.
  if (outcome.error) outcome.error = "无法启动保存对话框: " + *outcome.error;
  spdlog::info("Save to: {}", describe(outcome));
  return chooser_answer(outcome);
}

shell::CommandResult show_about_dialog(shell::App& app, const Arguments&) {
  // The bool carries nothing. The task waits until the message's callback fires, that is, until
  // the dialog is dismissed.
  wait_on_main<bool>(app, [&app](auto done) {
    app.show_message({"关于 Quillmar", "Quillmar - AI 原生 CAD 软件\n\n版本: 0.2.0\n\n基于 WebAssembly 绘图引擎", "好"},
                     [done] { done(true); });
  });
  return shell::CommandResult::success();
}

shell::CommandResult create_new_window(shell::App& app, const Arguments& args) {
  // The title fills both the first and third fields. `spec` is captured by reference, which holds
  // because wait_on_main blocks until `done` runs.
  const shell::WindowSpec spec{args.at("title"), "/index.html", args.at("title"), 1200, 800, 800, 600};
  auto error = wait_on_main<std::optional<std::string>>(app, [&app, &spec](auto done) { done(app.open_window(spec)); });
  if (error) return shell::CommandResult::failure(*error);
  return shell::CommandResult::success();
}

shell::CommandResult check_for_updates(shell::App&, const Arguments&) {
  // Always fails, whatever the arguments.
  return shell::CommandResult::failure("更新检查在本地开发模式暂未启用");
}

// The one temporary file of the native open: one open at a time, from the
// chooser to the page's callback.
std::mutex g_native_open;

shell::CommandResult native_open_dxf(shell::App& app, const Arguments&) {
  // The lock is held across the chooser, the conversion, the temp write and the script, because
  // every open reuses the same vantrel-open-<pid>.dxf. A second native_open_dxf waits until the
  // first has handed its result to the page.
  std::lock_guard lock(g_native_open);
  spdlog::info("native_open_dxf invoked");
  auto chosen = choose_open(app);
  if (chosen.error) return shell::CommandResult::failure(*chosen.error);
  if (!chosen.path) return shell::CommandResult::success();
  const std::string& path = *chosen.path;
  spdlog::info("native_open_dxf selected: {}", path);

  std::optional<std::string> payload, error;
  std::string name = path;
  TextOutcome content;
  // The suffix test ignores ASCII case. Example: "/d/Plan.DWG" is converted, and the name becomes
  // "/d/Plan.dxf".
  if (ends_with_ignoring_case(path, ".dwg")) {
    content = convert_dwg_to_dxf(path);
    // On a failed conversion the name stays the original path. Conversion errors already carry
    // their own prefix.
    if (content.text) name = path.substr(0, path.size() - 4) + ".dxf";  // ".dwg" is four ASCII bytes
  } else {
    content = read_dxf_text_file(path);
    if (!content.text) content.error = "读取文件失败: " + content.error;
  }
  // The page receives the temp file's path, not the text, and reads the drawing through the access
  // write_host_temp_file granted.
  if (content.text) {
    const auto temp = temp_directory() / ("vantrel-open-" + std::to_string(::getpid()) + ".dxf");
    if (auto failure = write_host_temp_file(temp, *content.text)) {
      spdlog::error("write open temp failed: {}", *failure);
      error = "写入临时文件失败: " + *failure;  // the page shows it instead of ignoring a null payload
    } else {
      payload = temp.string();
    }
  } else {
    error = content.error;
  }

  // The name is sent in every case; of payload and error, at most one is set.
  const std::string script = open_result_script(payload, name, error);
  auto evaluated = wait_on_main<std::optional<std::string>>(app, [&app, &script](auto done) {
    shell::Window* main = app.window(kMainWindow);
    // With no main window, nothing is injected and the command still succeeds.
    if (!main) return done(std::nullopt);
    main->evaluate_script(script, std::move(done));
  });
  // A script error fails the command; the temp file stays where it was written.
  if (evaluated) return shell::CommandResult::failure("注入打开结果失败: " + *evaluated);
  return shell::CommandResult::success();
}

}  // namespace

std::vector<HostCommand> window_commands() {
  return {
      {"open_file_dialog", {}, Runs::Task, open_file_dialog},
      {"save_file_dialog", {}, Runs::Task, save_file_dialog},
      {"show_about_dialog", {}, Runs::Task, show_about_dialog},
      {"create_new_window", {"title"}, Runs::Task, create_new_window},
      {"check_for_updates", {}, Runs::Task, check_for_updates},
      {"native_open_dxf", {}, Runs::Task, native_open_dxf},
  };
}

}  // namespace vantrel::host::commands
