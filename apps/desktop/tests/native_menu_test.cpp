/*
 * Tests how the native menu is built, how its events are handled, and the setup step, against a
 * table of the expected groups and items. kExpected fixes the order, the ids, the labels in both
 * languages and the accelerators; expect_menu walks a built menu against it and counts every item.
 * FakeApp records emitted events, installed menus, the tray, the menu handler and an exit code,
 * and LogCapture collects the log lines. The setup tests read locale.txt from a test folder given
 * to FakeApp and show that a menu failure stops setup before any tray is made.
 */
#include "host/native_menu.h"

#include <gtest/gtest.h>

#include "fake_shell.h"
#include "host/setup.h"
#include "host/window_behaviour.h"
#include "log_capture.h"
#include "test_files.h"

namespace vantrel::host {
namespace {

using testing::FakeApp;

struct Item {
  const char* id;
  const char* chinese;
  const char* english;
  // Written in <Primary>/<Shift> notation; an empty string means the item has no shortcut.
  const char* accelerator;
};

struct Group {
  const char* id;
  const char* chinese;
  const char* english;
  std::vector<Item> items;
};

// The menu as a user sees it, in table order.
const std::vector<Group> kExpected = {
    {"file",
     "文件",
     "File",
     {{"open", "打开", "Open", "<Primary>o"},
      {"save", "保存", "Save", "<Primary>s"},
      {"save_as", "另存为...", "Save As...", "<Primary><Shift>s"},
      {"new_window", "新建窗口", "New Window", "<Primary><Shift>n"},
      {"quit", "退出", "Quit", "<Primary>q"}}},
    {"edit",
     "编辑",
     "Edit",
     {{"undo", "撤销", "Undo", "<Primary>z"},
      {"redo", "重做", "Redo", "<Primary>y"},
      {"cut", "剪切", "Cut", "<Primary>x"},
      {"copy", "复制", "Copy", "<Primary>c"},
      {"paste", "粘贴", "Paste", "<Primary>v"}}},
    {"view",
     "视图",
     "View",
     {{"zoom_in", "放大", "Zoom In", "<Primary>equal"},
      {"zoom_out", "缩小", "Zoom Out", "<Primary>minus"},
      {"zoom_fit", "缩放至全屏", "Zoom Extents", "<Primary>0"},
      {"pan", "平移", "Pan", "space"},
      {"regen", "重生成", "Regen", "<Primary>r"}}},
    {"tools",
     "工具",
     "Tools",
     {{"tool_line", "直线 (L)", "Line (L)", "<Primary>l"},
      {"tool_circle", "圆 (C)", "Circle (C)", "<Primary><Shift>c"},
      {"tool_arc", "圆弧 (A)", "Arc (A)", "<Primary><Shift>a"},
      {"tool_rect", "矩形 (REC)", "Rectangle (REC)", ""},
      {"tool_trim", "修剪 (TR)", "Trim (TR)", ""},
      {"tool_offset", "偏移 (O)", "Offset (O)", ""}}},
    {"help",
     "帮助",
     "Help",
     {{"check_update", "检查更新", "Check for Updates", ""},
      {"about", "关于 Quillmar", "About Quillmar", ""},
      {"docs", "在线文档", "Online Docs", "F1"}}},
};

// The group-count ASSERT returns from this helper early, so indexing the built submenus stays in
// range.
void expect_menu(const shell::Menu& menu, bool english) {
  ASSERT_EQ(menu.submenus.size(), kExpected.size());
  std::size_t items = 0;
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const auto& expected = kExpected[i];
    const auto& built = menu.submenus[i];
    EXPECT_EQ(built.id, expected.id);
    EXPECT_EQ(built.label, english ? expected.english : expected.chinese);
    ASSERT_EQ(built.items.size(), expected.items.size()) << expected.id;
    for (std::size_t j = 0; j < expected.items.size(); ++j) {
      const auto& item = expected.items[j];
      EXPECT_EQ(built.items[j].id, item.id);
      EXPECT_EQ(built.items[j].label, english ? item.english : item.chinese) << item.id;
      EXPECT_EQ(built.items[j].accelerator, item.accelerator) << item.id;
      ++items;
    }
  }
  // 5 + 5 + 5 + 6 + 3 = 24 items.
  EXPECT_EQ(items, 24u);
}

TEST(NativeMenu, IsBuiltInEnglishOnlyForExactlyEn) {
  expect_menu(build_native_menu("en"), true);
  // Unlike locale_from_text, no trimming happens here, so "en\n" gives Chinese, and so do upper
  // case, a region, other languages and the empty string.
  for (const char* locale : {"zh-CN", "EN", "en-US", "en\n", "fr", ""}) {
    SCOPED_TRACE(locale);
    expect_menu(build_native_menu(locale), false);
  }
}

TEST(NativeMenu, SendsEachItemAsAnEventNamedAfterItsId) {
  FakeApp app;
  testing::LogCapture log;
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& group : kExpected) {
    for (const auto& item : group.items) {
      // quit ends the app instead of emitting, so it is skipped and 23 of the 24 items produce
      // events.
      if (std::string(item.id) == "quit") continue;
      handle_menu_event(app, item.id);
      std::string event = "menu-" + std::string(item.id);
      // The event name is "menu-" plus the id with underscores turned into hyphens: save_as
      // becomes menu-save-as.
      std::replace(event.begin(), event.end(), '_', '-');
      // The payload is recorded as the JSON text null.
      expected.emplace_back(event, "null");
    }
  }
  EXPECT_EQ(app.emitted, expected);
  EXPECT_EQ(app.emitted.size(), 23u);
  EXPECT_EQ(menu_event_name("save_as"), "menu-save-as");
  EXPECT_EQ(menu_event_name("check_update"), "menu-check-update");
  EXPECT_FALSE(app.exit_code);
  EXPECT_NE(log.text().find("info Menu event: zoom_fit\n"), std::string::npos) << log.text();
}

TEST(NativeMenu, QuitEndsTheProcessWithCodeZeroAndUnknownIdsAreIgnored) {
  FakeApp app;
  testing::LogCapture log;
  // Ids must match exactly: a capitalised label, an event name or an empty id all emit nothing and
  // do not quit.
  for (const char* id : {"no_such_item", "Save", "menu-save", ""}) handle_menu_event(app, id);
  EXPECT_TRUE(app.emitted.empty());
  EXPECT_FALSE(app.exit_code);
  handle_menu_event(app, "quit");
  EXPECT_EQ(app.exit_code, 0);
  EXPECT_TRUE(app.emitted.empty());
  EXPECT_NE(log.text().find("info Menu event: quit\n"), std::string::npos);
}

TEST(NativeMenu, InstallingReplacesTheMenuAndRelabelsTheTraysShowItem) {
  FakeApp app;
  // An empty result means the menu was installed; only a failure returns text.
  EXPECT_FALSE(install_native_menu(app, "en"));
  EXPECT_FALSE(install_native_menu(app, "zh-CN"));
  ASSERT_EQ(app.menus.size(), 2u);
  EXPECT_EQ(app.menus[0].submenus[0].label, "File");
  EXPECT_EQ(app.menus[1].submenus[0].label, "文件");
  // After the zh-CN install, the tray's show item carries the Chinese label, so each install
  // relabels it.
  EXPECT_EQ(app.tray_show_label, "显示 Quillmar");
  app.menu_error = "invalid accelerator";
  // A failing menu build returns the error text unchanged.
  EXPECT_EQ(install_native_menu(app, "en"), "invalid accelerator");
}

class SetupTest : public ::testing::Test {
 protected:
  testing::TestFolder folder_{"vantrel-setup-test"};
  // FakeApp gets the test folder, where setup looks for locale.txt.
  FakeApp app_{folder_.path()};
  testing::LogCapture log_;
};

TEST_F(SetupTest, InstallsTheMenuInTheFilesLanguageThenTheTray) {
  { std::ofstream(folder_.path() / "locale.txt") << "en"; }
  EXPECT_FALSE(run_setup(app_));
  ASSERT_EQ(app_.menus.size(), 1u);
  EXPECT_EQ(app_.menus[0].submenus[4].items[1].label, "About Quillmar");
  ASSERT_TRUE(app_.tray);
  EXPECT_EQ(app_.tray->tooltip, "Quillmar");
  EXPECT_EQ(app_.tray->show_label, "Show Quillmar");
  // The handler registered in setup serves every menu built later.
  ASSERT_TRUE(app_.menu_handler);
  // Calling the handler saved by setup emits and logs the same way handle_menu_event does.
  app_.menu_handler(app_, "regen");
  EXPECT_EQ(app_.emitted, (std::vector<std::pair<std::string, std::string>>{{"menu-regen", "null"}}));
  // The whole log, in order: the locale at debug level, the initialised line, then the menu event.
  EXPECT_EQ(log_.text(), "debug Locale: en\ninfo Vantrel Desktop initialized\ninfo Menu event: regen\n");
}

TEST_F(SetupTest, FailsWhenTheMenuOrTheTrayCannotBeMade) {
  app_.menu_error = "menu failure";
  EXPECT_EQ(run_setup(app_), "menu failure");
  // A menu failure stops setup before the tray is made.
  EXPECT_FALSE(app_.tray);
  app_.menu_error.reset();
  app_.tray_error = "tray failure";
  EXPECT_EQ(run_setup(app_), "tray failure");
  // Neither failure logs the initialised line.
  EXPECT_EQ(log_.text().find("initialized"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::host
