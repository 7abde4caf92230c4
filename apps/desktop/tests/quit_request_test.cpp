/*
 * Tests the quit path. A quit menu event or request_quit runs confirm_quit_script in the main
 * window and calls show then focus on it, even when it is hidden. It exits with code 0 on a true
 * answer, on a failed call, or when there is no main window. The fake app records each window's
 * calls and scripts, and the log capture holds the messages the test checks.
 */
#include "host/quit_request.h"

#include <gtest/gtest.h>

#include "fake_shell.h"
#include "host/native_menu.h"
#include "log_capture.h"

namespace vantrel::host {
namespace {

using testing::FakeApp;

TEST(QuitRequest, AsksTheMainPageInSightAndKeepsRunningOnItsNo) {
  FakeApp app;
  testing::LogCapture log;
  auto& main = app.add_window("main");
  auto& other = app.add_window("drawing 2");
  main.visible = false;
  // success(false) is the page's refusal, so exit_code must stay unset and the reason must be
  // logged.
  main.function_answer = shell::CommandResult::success(false);
  handle_menu_event(app, "quit");
  EXPECT_FALSE(app.exit_code);
  EXPECT_EQ(main.functions, std::vector<std::string>{confirm_quit_script()});
  EXPECT_EQ(main.calls, (std::vector<std::string>{"show", "focus"}));
  // Only the window labelled main is asked, so other drawing windows receive no script.
  EXPECT_TRUE(other.functions.empty());
  EXPECT_NE(log.text().find("info Quit cancelled: the page keeps its unsaved drawings\n"), std::string::npos)
      << log.text();

  // Asked again, the user lets it go.
  main.function_answer = shell::CommandResult::success(true);
  handle_menu_event(app, "quit");
  EXPECT_EQ(app.exit_code, 0);
  // The second request asks the page again rather than reusing the first answer, so two scripts
  // are recorded.
  EXPECT_EQ(main.functions.size(), 2u);
}

TEST(QuitRequest, EndsWhenThePageCannotAnswerOrNoMainWindowIsLeft) {
  FakeApp app;
  testing::LogCapture log;
  auto& main = app.add_window("main");
  // A failed script call is not treated as a refusal: quitting goes on and the error is logged.
  main.function_answer = shell::CommandResult::failure("the web process is gone");
  request_quit(app);
  EXPECT_EQ(app.exit_code, 0);
  EXPECT_NE(log.text().find("error Quit without the page's answer: the web process is gone\n"), std::string::npos)
      << log.text();

  // An app with no windows at all still quits with code 0.
  FakeApp windowless;
  request_quit(windowless);
  EXPECT_EQ(windowless.exit_code, 0);
}

}  // namespace
}  // namespace vantrel::host
