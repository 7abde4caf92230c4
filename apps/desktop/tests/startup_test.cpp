/*
 * Tests run_host, which registers plugins and handlers on a shell::Builder, runs the shell with a
 * ShellConfig and turns the outcome into a process exit code. FakeBuilder records every
 * registration in calls and keeps the config passed to run. It then invokes the stored setup
 * handler on its own FakeApp, so setup's locale reading and logging happen inside run. A failed
 * context build, a setup error or an error in the outcome ends on the panic path, and the tests
 * here expect code 101; otherwise the outcome's code is returned. StartupTest gives each test a
 * log capture and a temporary folder whose config subfolder is the configuration directory.
 */
#include "host/startup.h"

#include <gtest/gtest.h>


#include "fake_shell.h"
#include "log_capture.h"
#include "test_files.h"

namespace vantrel::host {
namespace {

using testing::FakeApp;

// Records what start-up asks of the shell, and runs setup as the shell would.
class FakeBuilder : public shell::Builder {
 public:
  explicit FakeBuilder(std::filesystem::path config_dir) : app_(std::move(config_dir)) {}

  void add_plugin(shell::Plugin plugin) override {
    // Indexed by the plugin kind's integer value, so this order must follow the order of the
    // enum's values.
    static const char* const kNames[] = {"dialog", "fs", "shell", "clipboard", "single-instance"};
    calls.push_back(kNames[static_cast<int>(plugin.kind)]);
  }
  void on_window_event(shell::WindowEventHandler) override { calls.push_back("window-event handler"); }
  void on_setup(shell::SetupHandler handler) override {
    calls.push_back("setup handler");
    setup_ = std::move(handler);
  }
  void on_command(shell::CommandHandler) override { calls.push_back("command router"); }
  shell::RunOutcome run(shell::ShellConfig given) override {
    calls.push_back("run");
    config = std::move(given);
    // Setup runs before the preset outcome is returned; a setup error takes precedence and is
    // paired with exit code 0.
    if (auto error = setup_(app_)) return {error, 0};
    return outcome;
  }

  std::vector<std::string> calls;
  shell::ShellConfig config;
  // Set by tests as what run returns once setup succeeds: an optional error message and an exit
  // code.
  shell::RunOutcome outcome;

 private:
  FakeApp app_;
  shell::SetupHandler setup_;
};

class StartupTest : public ::testing::Test {
 protected:
  std::string log() const { return log_.text(); }

  vantrel::testing::LogCapture log_;
  vantrel::testing::TestFolder folder_{"vantrel-startup-test"};
  // Declared after folder_ so folder_ is built first; the subfolder itself is not created, so
  // tests can check whether start-up creates it.
  const std::filesystem::path config_dir_ = folder_.path() / "config";
};

TEST_F(StartupTest, RegistersThePluginsInOrderThenTheHandlersThenRuns) {
  FakeBuilder builder(config_dir_);
  EXPECT_EQ(run_host(builder, assets::embedded_assets()), 0);
  EXPECT_EQ(builder.calls,
            (std::vector<std::string>{"dialog", "fs", "shell", "clipboard", "single-instance", "window-event handler",
                                      "setup handler", "command router", "run"}));
  // With no locale file present, zh-CN is the locale that gets logged.
  EXPECT_EQ(log(), "info Vantrel Desktop starting...\ndebug Locale: zh-CN\ninfo Vantrel Desktop initialized\n");
  EXPECT_FALSE(std::filesystem::exists(config_dir_));  // reading the locale creates nothing
}

TEST_F(StartupTest, SetupReadsTheLocaleFile) {
  std::filesystem::create_directories(config_dir_);
  { std::ofstream(config_dir_ / "locale.txt") << "en\n"; }
  FakeBuilder builder(config_dir_);
  run_host(builder, assets::embedded_assets());
  // The file's trailing newline is not part of the logged locale.
  EXPECT_NE(log().find("debug Locale: en\n"), std::string::npos) << log();
}

TEST_F(StartupTest, HandsTheShellTheMainWindowAssetsAndPermissions) {
  FakeBuilder builder(config_dir_);
  run_host(builder, assets::embedded_assets());
  const auto& config = builder.config;
  EXPECT_EQ(config.identifier, "com.vantrel.desktop");
  ASSERT_EQ(config.windows.size(), 1u);
  const auto& window = config.windows[0];
  EXPECT_EQ(std::tie(window.label, window.page, window.title), std::tie("main", "/index.html", "Quillmar"));
  EXPECT_EQ(std::tie(window.width, window.height, window.min_width, window.min_height),
            std::make_tuple(1200, 800, 800, 600));
  // Serving "/" resolves to the index page and attaches a content security policy.
  auto page = config.serve_asset("/");
  EXPECT_EQ(page.served_key, "/index.html");
  EXPECT_TRUE(page.content_security_policy);
  EXPECT_TRUE(config.permits("main", "plugin:window|title"));
  EXPECT_FALSE(config.permits("main", "plugin:clipboard-manager|read_text"));
  // Only the main page may listen to events, so only it acts on the menu.
  EXPECT_TRUE(config.permits("main", "plugin:event|listen"));
  EXPECT_FALSE(config.permits("drawing 2", "plugin:event|listen"));
  EXPECT_EQ(config.page_scripts.size(), 1u);
}

TEST_F(StartupTest, AContextThatFailsToBuildEndsWithCode101BeforeTheShellRuns) {
  FakeBuilder builder(config_dir_);
  ::testing::internal::CaptureStderr();
  // With fail_context the context build fails, the panic report goes to stderr, and the shell
  // never runs.
  EXPECT_EQ(run_host(builder, assets::embedded_assets(), {.fail_context = true}), 101);
  std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Vantrel PANIC: panicked at "), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("error: building the application context panicked\n")) << shown;
  EXPECT_EQ(std::count(builder.calls.begin(), builder.calls.end(), "run"), 0);
}

TEST_F(StartupTest, AShellFailureEndsThroughThePanicPath) {
  FakeBuilder builder(config_dir_);
  builder.outcome = {"cannot open display", 0};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_host(builder, assets::embedded_assets()), 101);
  std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shown.starts_with("Vantrel PANIC: panicked at ")) << shown;
  // The error text follows the panic location on its own line, and a blank line ends the report.
  EXPECT_TRUE(shown.ends_with(":\ncannot open display\n\n")) << shown;
}

TEST_F(StartupTest, TheShellsExitCodeIsTheProcesssExitCode) {
  FakeBuilder builder(config_dir_);
  // With no error in the outcome, the shell's code 3 is returned unchanged.
  builder.outcome = {std::nullopt, 3};
  EXPECT_EQ(run_host(builder, assets::embedded_assets()), 3);
}

}  // namespace
}  // namespace vantrel::host
