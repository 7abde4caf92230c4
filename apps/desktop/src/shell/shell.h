// The window shell's interface: what the host needs of the platform's windows,
// web views, event loop and plugins. The host's behaviour is written against
// this interface only; shell/gtk_shell.cpp implements it on GTK 3 and
// WebKitGTK, and the tests implement it without a window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_server.h"
#include "shell/window_spec.h"

namespace vantrel::shell {

// An answer to the page: a JSON value, or an error text the page receives as
// the rejection of its request.
struct CommandResult {
  bool ok = true;
  nlohmann::json value;
  std::string error;

  static CommandResult success(nlohmann::json value = nullptr) { return {true, std::move(value), {}}; }
  static CommandResult failure(std::string error) { return {false, nullptr, std::move(error)}; }
};

struct CommandRequest {
  std::string window_label;
  std::string name;
  nlohmann::json args;  // an object
};

// May be called from any thread, once.
using Reply = std::function<void(CommandResult)>;

// Every method of Window and App runs on the main thread (the event loop's);
// host code on a task thread reaches them through App::run_on_main.
class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void minimize() = 0;
  // Gives a shown window the focus; a hidden one stays hidden.
  virtual void focus() = 0;
  // Evaluates `script` in the window's page; `done` gets the error text when
  // it could not run or threw (its value is not needed).
  virtual void evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) = 0;
  // Runs `body` as the body of an async function in the page and answers its
  // result as JSON (or the exception's text as the error).
  virtual void call_async_function(const std::string& body, Reply done) = 0;
  // Hands `payload_json` to the page's listeners of `event`.
  virtual void emit(std::string_view event, std::string_view payload_json) = 0;
};

// The native menu bar: submenus of items, each item sending its id to the
// menu-event handler. Accelerators are in GTK's form ("<Primary><Shift>s",
// "space", "F1"); empty for none.
struct MenuItem {
  std::string id;
  std::string label;
  std::string accelerator;
};
struct Submenu {
  std::string id;
  std::string label;
  std::vector<MenuItem> items;
};
struct Menu {
  std::vector<Submenu> submenus;
};

// What reaches the tray icon. ShowItem is the "show" item of a tray that
// reports no clicks of its own (a StatusNotifier host).
enum class TrayEvent { LeftPress, LeftRelease, RightPress, RightRelease, MiddleRelease, DoubleClick, ShowItem };

struct TraySpec {
  std::string tooltip;
  std::string show_label;  // the one menu item where the tray reports no clicks
};

// The outcome of a file chooser: a path, a cancel (neither set) or an error.
struct ChooserOutcome {
  std::optional<std::string> path;
  std::optional<std::string> error;
};

struct OpenChooser {
  std::string title;
  std::vector<std::string> extensions;  // "dxf" offers files ending in ".dxf"
};

struct SaveChooser {
  std::string title;
  std::string default_name;
};

struct MessageDialog {
  std::string title;
  std::string text;
  std::string button;
};

// The clipboard's plain text: absent when it holds none.
struct ClipboardText {
  std::optional<std::string> text;
  std::optional<std::string> error;
};

class App;
using MenuEventHandler = std::function<void(App&, std::string_view id)>;
using TrayEventHandler = std::function<void(App&, TrayEvent)>;
// The local paths of files dropped on a window, before its page hears of them.
using FileDropHandler = std::function<void(App&, const std::vector<std::string>& paths)>;

class App {
 public:
  virtual ~App() = default;
  // The application's configuration directory; absent when it cannot be resolved.
  virtual std::optional<std::filesystem::path> config_dir() const = 0;
  // Null when no window has that label.
  virtual Window* window(std::string_view label) = 0;
  // Opens a further window; the shell's error text when it cannot (a window
  // with that label exists).
  virtual std::optional<std::string> open_window(const WindowSpec& spec) = 0;
  virtual void emit_all(std::string_view event, std::string_view payload_json) = 0;
  // Ends the event loop; the process then exits with `code`.
  virtual void exit(int code) = 0;

  // Installs `menu` as the application's menu bar, replacing the previous
  // one whole; the shell's error text when it cannot (the previous one stays).
  virtual std::optional<std::string> set_menu(const Menu& menu) = 0;
  // Serves every menu installed before or after.
  virtual void on_menu_event(MenuEventHandler handler) = 0;

  // Serves drops on every window, open now or later.
  virtual void on_file_drop(FileDropHandler handler) = 0;

  // Creates the tray icon; the shell's error text when it cannot.
  virtual std::optional<std::string> create_tray(const TraySpec& spec, TrayEventHandler handler) = 0;
  virtual void set_tray_show_label(const std::string& label) = 0;
  // Whether a tray icon is shown that leads back to a hidden window.
  virtual bool tray_reachable() const = 0;

  // Dialogs, modal to the window "main" when it exists; `done` runs once on
  // the main thread when the user answers.
  virtual void choose_open_file(const OpenChooser& chooser, std::function<void(ChooserOutcome)> done) = 0;
  virtual void choose_save_file(const SaveChooser& chooser, std::function<void(ChooserOutcome)> done) = 0;
  virtual void show_message(const MessageDialog& dialog, std::function<void()> done) = 0;

  virtual void read_clipboard(std::function<void(ClipboardText)> done) = 0;
  virtual std::optional<std::string> write_clipboard(const std::string& text) = 0;

  // Runs `work` on a worker thread of a pool without a cap on its workers.
  virtual void run_task(std::function<void()> work) = 0;
  // Runs `work` on the main thread: at once when called there, otherwise soon.
  virtual void run_on_main(std::function<void()> work) = 0;
};

enum class WindowEvent { CloseRequested, PageLoaded };

// True cancels the event's default action (closing, for CloseRequested).
using WindowEventHandler = std::function<bool(App&, Window&, WindowEvent)>;
// Runs once before the first window is shown; an error text fails start-up.
using SetupHandler = std::function<std::optional<std::string>(App&)>;
// The host's command router: true when it took the request (and will reply;
// it may then take the request's arguments), false to leave the request, as it
// came, to the shell.
using CommandHandler = std::function<bool(App&, CommandRequest&, const Reply&)>;

enum class PluginKind { Dialog, FileSystem, Shell, Clipboard, SingleInstance };

struct Plugin {
  PluginKind kind;
  // SingleInstance only: runs in the first process when the program is started again.
  std::function<void(App&)> on_second_instance;
};

// Seams for the host's functional tests, set from the test hooks only.
struct TestSeams {
  // "status-icon", "indicator" or "none" in place of the tray the desktop
  // offers; with it SIGUSR1 and SIGUSR2 stand for a left and a right button
  // release on the tray icon.
  std::string tray;
  // Answers for the shell's dialogs, in order: a path (file choosers), "" to
  // cancel. Each dialog is logged as "Test dialog: <JSON>" before it is answered.
  std::vector<std::string> dialog_answers;
  bool answers_dialogs = false;
};

struct ShellConfig {
  std::string identifier;  // names the configuration directory and the single instance
  std::vector<WindowSpec> windows;
  std::function<assets::AssetResponse(std::string_view request_path)> serve_asset;
  // Whether the window may call the shell command (named "plugin:<group>|<command>").
  std::function<bool(std::string_view window_label, std::string_view command)> permits;
  std::vector<std::string> page_scripts;  // run before each page's own scripts
  // The web views' persistent data (local storage) and cache folder names,
  // under the user's data and cache directories.
  std::string data_folder;
  TestSeams test;
};

struct RunOutcome {
  std::optional<std::string> error;  // the shell's error text when building or running failed
  int exit_code = 0;
};

class Builder {
 public:
  virtual ~Builder() = default;
  virtual void add_plugin(Plugin plugin) = 0;
  virtual void on_window_event(WindowEventHandler handler) = 0;
  virtual void on_setup(SetupHandler handler) = 0;
  virtual void on_command(CommandHandler handler) = 0;
  // Builds the application and runs the event loop until it ends.
  virtual RunOutcome run(ShellConfig config) = 0;
};

}  // namespace vantrel::shell
