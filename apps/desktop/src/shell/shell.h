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

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
  // Evaluates `script` in the window's page; `done` gets the error text, if any.
  virtual void evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) = 0;
  // Runs `body` as the body of an async function in the page and answers its
  // result as JSON (or the exception's text as the error).
  virtual void call_async_function(const std::string& body, Reply done) = 0;
  // Hands `payload_json` to the page's listeners of `event`.
  virtual void emit(std::string_view event, std::string_view payload_json) = 0;
};

class App {
 public:
  virtual ~App() = default;
  // The application's configuration directory; absent when it cannot be resolved.
  virtual std::optional<std::filesystem::path> config_dir() const = 0;
  // Null when no window has that label.
  virtual Window* window(std::string_view label) = 0;
  virtual void emit_all(std::string_view event, std::string_view payload_json) = 0;
  // Ends the event loop; the process then exits with `code`.
  virtual void exit(int code) = 0;
};

enum class WindowEvent { CloseRequested, PageLoaded };

// True cancels the event's default action (closing, for CloseRequested).
using WindowEventHandler = std::function<bool(App&, Window&, WindowEvent)>;
// Runs once before the first window is shown; an error text fails start-up.
using SetupHandler = std::function<std::optional<std::string>(App&)>;
// The host's command router: true when it took the request (and will reply),
// false to leave the request to the shell.
using CommandHandler = std::function<bool(App&, const CommandRequest&, const Reply&)>;

enum class PluginKind { Dialog, FileSystem, Shell, Clipboard, SingleInstance };

struct Plugin {
  PluginKind kind;
  // SingleInstance only: runs in the first process when the program is started again.
  std::function<void(App&)> on_second_instance;
};

struct ShellConfig {
  std::string identifier;  // names the configuration directory and the single instance
  std::vector<WindowSpec> windows;
  std::function<assets::AssetResponse(std::string_view request_path)> serve_asset;
  // Whether the window may call the shell command (named "plugin:<group>|<command>").
  std::function<bool(std::string_view window_label, std::string_view command)> permits;
  std::vector<std::string> page_scripts;  // run before each page's own scripts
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
