/*
 * Tests how the host handles windows, using FakeApp windows that record each call made on them. A
 * close request on any window returns true and hides the window. The exception is the main window
 * when the app is not reachable, which is minimised instead. Tray events and a second launch act
 * only on the window labelled main and do nothing when there is none. tray_spec gives the tooltip
 * and the show-item label for a locale.
 */
#include "host/window_behaviour.h"

#include <gtest/gtest.h>

#include "fake_shell.h"

namespace vantrel::host {
namespace {

using testing::FakeApp;
using Calls = std::vector<std::string>;

TEST(WindowBehaviour, ACloseRequestHidesAnyWindowAndCancelsTheClose) {
  FakeApp app;
  auto& main = app.add_window("main");
  auto& other = app.add_window("drawing 2");
  EXPECT_TRUE(handle_close_request(app, main));
  EXPECT_TRUE(handle_close_request(app, other));
  EXPECT_EQ(main.calls, Calls{"hide"});
  EXPECT_EQ(other.calls, Calls{"hide"});
}

TEST(WindowBehaviour, WithoutATrayTheMainWindowIsMinimisedSoItStaysReachable) {
  FakeApp app;
  // With the app unreachable, only the main window's handling changes; other windows are still
  // hidden.
  app.reachable = false;
  auto& main = app.add_window("main");
  auto& other = app.add_window("drawing 2");
  EXPECT_TRUE(handle_close_request(app, main));
  EXPECT_TRUE(handle_close_request(app, other));
  EXPECT_EQ(main.calls, Calls{"minimize"});
  EXPECT_EQ(other.calls, Calls{"hide"});
}

TEST(WindowBehaviour, OnlyALeftReleaseOrTheShowItemBringsTheMainWindowBack) {
  struct Case {
    shell::TrayEvent event;
    Calls calls;
  };
  // Only LeftRelease and ShowItem show and focus the main window; every other tray event leaves it
  // untouched.
  const Case cases[] = {
      {shell::TrayEvent::LeftRelease, {"show", "focus"}},
      {shell::TrayEvent::ShowItem, {"show", "focus"}},
      {shell::TrayEvent::LeftPress, {}},
      {shell::TrayEvent::RightPress, {}},
      {shell::TrayEvent::RightRelease, {}},
      {shell::TrayEvent::MiddleRelease, {}},
      {shell::TrayEvent::DoubleClick, {}},
  };
  for (const auto& c : cases) {
    // A fresh app for each case, so calls recorded for one event do not carry into the next.
    FakeApp app;
    auto& main = app.add_window("main");
    auto& other = app.add_window("other");
    handle_tray_event(app, c.event);
    EXPECT_EQ(main.calls, c.calls) << static_cast<int>(c.event);
    EXPECT_TRUE(other.calls.empty());
  }
  FakeApp without_main;
  handle_tray_event(without_main, shell::TrayEvent::LeftRelease);  // nothing to show, nothing fails
}

TEST(WindowBehaviour, ASecondLaunchOnlyFocusesTheMainWindow) {
  FakeApp app;
  auto& main = app.add_window("main");
  // Only focus is called; the window is not shown first.
  handle_second_instance(app);
  EXPECT_EQ(main.calls, Calls{"focus"});
  FakeApp without_main;
  handle_second_instance(without_main);
}

TEST(WindowBehaviour, TheTrayIsQuillmarInBothLanguages) {
  EXPECT_EQ(tray_spec("en").tooltip, "Quillmar");
  EXPECT_EQ(tray_spec("en").show_label, "Show Quillmar");
  // For fr the show label is the Chinese text, while the tooltip stays the same.
  EXPECT_EQ(tray_spec("fr").tooltip, "Quillmar");
  EXPECT_EQ(tray_spec("fr").show_label, "显示 Quillmar");
}

}  // namespace
}  // namespace vantrel::host
