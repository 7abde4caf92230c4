// A window shell without windows for the unit tests: it records what the host
// asks of it, answers dialogs, the clipboard and the page's functions from
// what the test sets, and runs tasks and main-thread work at once on the
// calling thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace vantrel::testing {

// Stands in for one window: every call is logged in the public fields, and scripts and page
// functions finish at once with whatever script_error and function_answer hold when called.
class FakeWindow : public shell::Window {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {}
  std::string label() const override { return label_; }
  // show and hide both change visible and log their names in calls, so a test can check both the
  // state and the order.
  void show() override {
    visible = true;
    calls.push_back("show");
  }
  void hide() override {
    visible = false;
    calls.push_back("hide");
  }
  void minimize() override { calls.push_back("minimize"); }
  void focus() override { calls.push_back("focus"); }
  void evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) override {
    scripts.push_back(script);
    // done runs before evaluate_script returns, so the caller's continuation runs inside the call.
    done(script_error);
  }
  void call_async_function(const std::string& body, shell::Reply done) override {
    functions.push_back(body);
    done(function_answer);
  }
  void emit(std::string_view event, std::string_view payload_json) override {
    events.emplace_back(std::string(event), std::string(payload_json));
  }

  bool visible = true;
  std::vector<std::string> calls;
  std::vector<std::string> scripts;
  std::optional<std::string> script_error;
  std::vector<std::string> functions;  // the bodies of the async functions run in the page
  // Success by default; set it before the call to make page functions fail.
  shell::CommandResult function_answer = shell::CommandResult::success();
  std::vector<std::pair<std::string, std::string>> events;

 private:
  std::string label_;
};

// Stands in for the application. It owns its windows by label, and every dialog, clipboard read,
// task and main-thread hop completes on the calling thread with the answers the test put in the
// fields.
class FakeApp : public shell::App {
 public:
  explicit FakeApp(std::optional<std::filesystem::path> config_dir = std::nullopt)
      : config_dir_(std::move(config_dir)) {}

  std::optional<std::filesystem::path> config_dir() const override { return config_dir_; }
  shell::Window* window(std::string_view label) override {
    auto it = windows.find(std::string(label));
    return it == windows.end() ? nullptr : it->second.get();
  }
  // Replaces any window already under that label; the reference stays valid until the label is
  // replaced or the app destroyed.
  FakeWindow& add_window(const std::string& label) {
    auto& window = windows[label];
    window = std::make_unique<FakeWindow>(label);
    return *window;
  }
  std::optional<std::string> open_window(const shell::WindowSpec& spec) override {
    // A second window with a taken label is refused with error text; only successful opens are
    // recorded.
    if (windows.count(spec.label)) return "a window with label `" + spec.label + "` already exists";
    opened.push_back(spec);
    add_window(spec.label);
    return std::nullopt;
  }
  void emit_all(std::string_view event, std::string_view payload_json) override {
    emitted.emplace_back(std::string(event), std::string(payload_json));
  }
  void exit(int code) override { exit_code = code; }

  std::optional<std::string> set_menu(const shell::Menu& menu) override {
    // With menu_error set, the menu is refused and not recorded.
    if (menu_error) return menu_error;
    menus.push_back(menu);
    return std::nullopt;
  }
  void on_menu_event(shell::MenuEventHandler handler) override { menu_handler = std::move(handler); }
  void on_file_drop(shell::FileDropHandler handler) override { file_drop_handler = std::move(handler); }
  // Files dropped on a window, as the shell reports them.
  void drop(const std::vector<std::string>& paths) {
    // Does nothing until on_file_drop has registered a handler.
    if (file_drop_handler) file_drop_handler(*this, paths);
  }
  std::optional<std::string> create_tray(const shell::TraySpec& spec, shell::TrayEventHandler handler) override {
    // With tray_error set, the tray is refused and tray and tray_handler stay unset.
    if (tray_error) return tray_error;
    tray = spec;
    tray_handler = std::move(handler);
    return std::nullopt;
  }
  void set_tray_show_label(const std::string& label) override { tray_show_label = label; }
  bool tray_reachable() const override { return reachable; }

  void choose_open_file(const shell::OpenChooser& chooser, std::function<void(shell::ChooserOutcome)> done) override {
    open_choosers.push_back(chooser);
    // Both choosers log the request and answer with the same chooser_answer.
    done(chooser_answer);
  }
  void choose_save_file(const shell::SaveChooser& chooser, std::function<void(shell::ChooserOutcome)> done) override {
    save_choosers.push_back(chooser);
    done(chooser_answer);
  }
  void show_message(const shell::MessageDialog& dialog, std::function<void()> done) override {
    messages.push_back(dialog);
    done();
  }
  void read_clipboard(std::function<void(shell::ClipboardText)> done) override { done(clipboard); }
  std::optional<std::string> write_clipboard(const std::string& text) override {
    // The text is stored even when an error is returned, so a later read still sees it.
    clipboard.text = text;
    return clipboard_write_error;
  }
  void run_task(std::function<void()> work) override {
    // Counts the work handed off the main thread; the work itself runs inline.
    ++tasks;
    work();
  }
  void run_on_main(std::function<void()> work) override { work(); }

  std::map<std::string, std::unique_ptr<FakeWindow>> windows;
  std::vector<shell::WindowSpec> opened;
  std::vector<std::pair<std::string, std::string>> emitted;
  std::optional<int> exit_code;
  std::vector<shell::Menu> menus;
  std::optional<std::string> menu_error;
  shell::MenuEventHandler menu_handler;
  shell::FileDropHandler file_drop_handler;
  std::optional<shell::TraySpec> tray;
  std::optional<std::string> tray_error;
  shell::TrayEventHandler tray_handler;
  std::string tray_show_label;
  bool reachable = true;
  shell::ChooserOutcome chooser_answer;
  std::vector<shell::OpenChooser> open_choosers;
  std::vector<shell::SaveChooser> save_choosers;
  std::vector<shell::MessageDialog> messages;
  shell::ClipboardText clipboard;
  std::optional<std::string> clipboard_write_error;
  int tasks = 0;

 private:
  std::optional<std::filesystem::path> config_dir_;
};

}  // namespace vantrel::testing
