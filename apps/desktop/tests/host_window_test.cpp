// Functional tests of the native menu, the tray, the windows' behaviour and
// the file choosers: the real program on the test's display and session bus,
// driven as a desktop session would drive it.
#include <glib.h>
#include <signal.h>

#include "desktop_session.h"
#include "host_fixture.h"

namespace vantrel::testing {
namespace {

using nlohmann::json;

// The window title that the X session matches to find the main window.
const std::string kMain = "Quillmar";

// Listens to `events` in the main page, says "ready" through the host's log,
// and answers the events seen once `last` arrives.
std::string record_events(const std::vector<std::string>& events, const std::string& last,
                          const std::string& setup = "", const std::string& more = "") {
  // Builds the page script by splicing the JSON-encoded names into JavaScript. Listeners for every
  // name in events, and any setup code, are in place before "ready" is logged, so nothing sent
  // after the test sees "ready" is missed. last only resolves done and appears in seen only if it
  // is also listed in events. The zero-delay timeout lets events delivered just before last be
  // pushed first. more can add fields to result before it is returned.
  return "const names = " + json(events).dump() + R"JS(;
const api = window.__VANTREL__;
const seen = [];
for (const name of names) await api.event.listen(name, (e) => seen.push([e.event, e.payload]));
let finish;
const done = new Promise((resolve) => { finish = resolve; });
await api.event.listen()JS" +
         json(last).dump() + R"JS(, finish);
)JS" + setup +
         R"JS(
await api.core.invoke('debug_log', { msg: 'ready' });
await done;
await new Promise((resolve) => setTimeout(resolve, 0));
const result = { seen };
)JS" + more +
         "\nreturn result;";
}

TEST_F(HostTest, MenuItemsReachThePageAsEventsAndQuitEndsWithCodeZero) {
  // The page records four menu events and stops waiting at check_update, which is not itself
  // recorded because it is not in the list.
  HostProcess host(
      VANTREL_FIXTURE_EXE,
      environment({{"VANTREL_TEST_SCRIPT",
                    record_events({"menu-open", "menu-save-as", "menu-zoom-fit", "menu-copy"}, "menu-check-update")}}));
  ASSERT_TRUE(host.wait_for_prefix("[web] ready", kStartTimeout)) << ::testing::PrintToString(host.lines());
  // no_such_item sits between real items: it must emit nothing and must not stop the items after
  // it, which the log line checked below confirms.
  for (const char* id : {"open", "no_such_item", "save_as", "copy", "zoom_fit", "check_update"}) {
    EXPECT_TRUE(activate_app_action("menu", id)) << id;
  }
  json result = run_script(host);
  // The expected order is the order of activation, so copy comes before zoom_fit even though the
  // listened list has them the other way round.
  EXPECT_EQ(result["seen"], json::parse(R"([["menu-open",null],["menu-save-as",null],["menu-copy",null],
                                             ["menu-zoom-fit",null]])"));
  EXPECT_TRUE(host.wait_for_prefix("[info] Menu event: no_such_item", 1s));

  // The published menu bar is the Chinese one on a first start.
  auto menu = published_menu();
  // Items are indexed within a group: [2][2] is the third View item and [4][1] the second Help
  // item, in the table order that native_menu_test checks.
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[0].first, "文件");
  EXPECT_EQ(menu[0].second, (std::vector<std::string>{"打开", "保存", "另存为...", "新建窗口", "退出"}));
  EXPECT_EQ(menu[2].second.at(2), "缩放至全屏");
  EXPECT_EQ(menu[4].second.at(1), "关于 Quillmar");

  // quit is never sent to the page; it ends the process with status 0.
  activate_app_action("menu", "quit");
  EXPECT_EQ(host.wait_for_exit(kStartTimeout), 0);
}

TEST_F(HostTest, KeysGoToThePageFirstAndToTheMenuOnlyWhenThePageLeavesThem) {
  // The page cancels ctrl+c with preventDefault and focuses an input, so plain keys land in the
  // text field.
  const std::string setup = R"JS(
document.addEventListener('keydown', (e) => { if (e.ctrlKey && e.key === 'c') { e.preventDefault(); } });
const input = document.createElement('input');
document.body.appendChild(input);
input.focus();
)JS";
  HostProcess host(
      VANTREL_FIXTURE_EXE,
      environment({{"VANTREL_TEST_SCRIPT", record_events({"menu-copy", "menu-pan", "menu-regen"}, "menu-regen", setup,
                                                         "result.typed = input.value;")}}));
  ASSERT_TRUE(host.wait_for_prefix("[web] ready", kStartTimeout)) << ::testing::PrintToString(host.lines());
  XSession x;
  auto window = x.wait_for_window(kMain, kStartTimeout);
  ASSERT_TRUE(window);
  // Only ctrl+r should reach the menu: ctrl+c is cancelled by the page, and space and a go into
  // the input even though space is the pan accelerator.
  x.type_chords(*window, {"ctrl+c", "space", "a", "ctrl+r"});
  json result = run_script(host);
  EXPECT_EQ(result["seen"], json::parse(R"([["menu-regen",null]])"));
  // " a" shows that both space and a stayed with the page.
  EXPECT_EQ(result["typed"], " a");
}

// The program with the tray back-end `tray`, its page loaded, and its main window.
class TrayTest : public HostTest {
 protected:
  // The script only returns 'ready', so the page has loaded before the window is looked up. The
  // ASSERT only returns from start, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void start(const std::string& tray) {
    env_ = environment({{"VANTREL_TEST_SCRIPT", "return 'ready';"}, {"VANTREL_TEST_TRAY", tray}});
    host_.emplace(VANTREL_FIXTURE_EXE, env_);
    EXPECT_EQ(run_script(*host_), "ready");
    window_ = x_.wait_for_window(kMain, kStartTimeout);
    ASSERT_TRUE(window_);
  }
  // Sends a close request to the main window instead of ending the process.
  void close_main() { x_.request_close(*window_); }

  // Kept so that a second launch can use the same environment and reach the first instance.
  std::map<std::string, std::string> env_;
  // Empty until start creates the process.
  std::optional<HostProcess> host_;
  XSession x_;
  std::optional<XWindow> window_;
};

TEST_F(TrayTest, CloseHidesTheMainWindowTheTrayShowsItAndASecondLaunchOnlyFocuses) {
  ASSERT_NO_FATAL_FAILURE(start("status-icon"));
  close_main();
  EXPECT_TRUE(x_.wait_for_mapped(*window_, false, kStartTimeout));
  ::kill(host_->pid(), SIGUSR2);                      // a right-button release does nothing
  EXPECT_TRUE(activate_app_action("menu", "regen"));  // a round trip through the event loop
  // This is checked only after the round trip, so any show caused by SIGUSR2 would already have
  // taken effect.
  EXPECT_FALSE(x_.is_mapped(*window_));
  ::kill(host_->pid(), SIGUSR1);  // a left-button release shows "main"
  EXPECT_TRUE(x_.wait_for_mapped(*window_, true, kStartTimeout));

  close_main();
  EXPECT_TRUE(x_.wait_for_mapped(*window_, false, kStartTimeout));
  // A second instance with the same environment exits with 0 after handing its launch to the first
  // one, and the hidden window stays hidden.
  HostProcess second(VANTREL_FIXTURE_EXE, env_);
  EXPECT_EQ(second.wait_for_exit(kStartTimeout), 0);
  EXPECT_TRUE(activate_app_action("menu", "regen"));  // the first process has handled the launch
  EXPECT_FALSE(x_.is_mapped(*window_));
  EXPECT_FALSE(host_->wait_for_exit(0s));  // the first lives on
}

TEST_F(TrayTest, TheIndicatorsShowItemBringsTheMainWindowBack) {
  ASSERT_NO_FATAL_FAILURE(start("indicator"));
  close_main();
  EXPECT_TRUE(x_.wait_for_mapped(*window_, false, kStartTimeout));
  ::kill(host_->pid(), SIGUSR1);  // the indicator's "显示 Quillmar" item
  EXPECT_TRUE(x_.wait_for_mapped(*window_, true, kStartTimeout));
}

TEST_F(TrayTest, WithoutATrayClosingTheMainWindowLeavesItReachable) {
  ASSERT_NO_FATAL_FAILURE(start("none"));
  // With no tray, closing must not hide the window, because nothing could bring it back.
  close_main();
  // This round trip makes sure any reaction to the close has already happened before the check.
  EXPECT_TRUE(activate_app_action("menu", "regen"));
  EXPECT_TRUE(x_.is_mapped(*window_));  // minimised at most (no window manager here to iconify it)
  EXPECT_FALSE(host_->wait_for_exit(0s));
}

// A dropped file is the page's to read by the path it was given.
TEST_F(HostTest, DroppedFilesReachThePageAsPathsAndTheViewStaysOnItsPage) {
  // Spaces in both the folder and the file name check that the percent-escapes in the dropped URI
  // are decoded back to the plain path.
  const auto drawing = home_ / "my drawings" / "a b.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  { std::ofstream(drawing) << "0\nEOF\n"; }
  // The page reads the file back by the path in the event, so the payload must be a usable local
  // path.
  const std::string script = R"JS(
const api = window.__VANTREL__;
let take;
const dropped = new Promise((resolve) => { take = resolve; });
await api.event.listen('vantrel://file-drop', take);
await api.core.invoke('debug_log', { msg: 'ready' });
const event = await dropped;
await new Promise((resolve) => setTimeout(resolve, 0));
const text = await api.core.invoke('read_dxf_file', { path: event.payload.paths[0] });
return { event: event.event, payload: event.payload, href: location.href, text };)JS";
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script}}));
  ASSERT_TRUE(host.wait_for_prefix("[web] ready", kStartTimeout)) << ::testing::PrintToString(host.lines());
  XSession x;
  auto window = x.wait_for_window(kMain, kStartTimeout);
  ASSERT_TRUE(window);
  gchar* uri = g_filename_to_uri(drawing.c_str(), nullptr, nullptr);
  // The list uses CRLF separators and adds an https URI; only the file URI may come out as a path.
  const std::string list = std::string(uri) + "\r\nhttps://example.com/x.dxf\r\n";
  g_free(uri);
  EXPECT_TRUE(x.drop_uri_list(*window, list, kStartTimeout));
  json result = run_script(host);
  EXPECT_EQ(result["event"], "vantrel://file-drop");
  EXPECT_EQ(result["payload"], json({{"paths", {drawing.string()}}}));
  // The page is still the app page, so the drop did not navigate the view to the file.
  EXPECT_EQ(result["href"], "vantrel://localhost/index.html");
  EXPECT_EQ(result["text"], "0\nEOF\n");
}

TEST_F(HostTest, TheChoosersAreModalToMainAndAnsweredOrCancelled) {
  const auto drawing = home_ / "drawings" / "plan.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  { std::ofstream(drawing) << "0\nEOF\n"; }
  const auto target = home_ / "drawings" / "new.dxf";
  // Three chooser calls in a row. The answers listed in VANTREL_TEST_DIALOGS are used in order,
  // and an empty string means cancel.
  const std::string script = R"JS(
const invoke = window.__VANTREL__.core.invoke;
return {
  opened: await invoke('open_file_dialog'),
  cancelled: await invoke('open_file_dialog'),
  saved: await invoke('save_file_dialog'),
};)JS";
  HostProcess host(VANTREL_FIXTURE_EXE,
                   environment({{"VANTREL_TEST_SCRIPT", script},
                                {"VANTREL_TEST_DIALOGS", json({drawing.string(), "", target.string()}).dump()}}));
  json result = run_script(host);
  EXPECT_EQ(result["opened"], drawing.string());
  // A cancelled chooser gives null to the page.
  EXPECT_TRUE(result["cancelled"].is_null());
  EXPECT_EQ(result["saved"], target.string());

  std::vector<json> dialogs;
  // Each chooser logs its settings as JSON after "Test dialog: ", which is 13 characters long.
  for (const auto& line : host.lines()) {
    auto at = line.find("Test dialog: ");
    if (at != std::string::npos) dialogs.push_back(json::parse(line.substr(at + 13)));
  }
  ASSERT_EQ(dialogs.size(), 3u);
  // Both open calls share one description: modal to main, with lower- and upper-case DXF and DWG
  // patterns.
  const json open = {{"kind", "open"}, {"title", "打开 CAD 文件"},
                     {"modal", true},  {"parent", "main"},
                     {"listed", true}, {"patterns", {"*.dxf", "*.dwg", "*.DXF", "*.DWG"}}};
  EXPECT_EQ(dialogs[0], open);
  EXPECT_EQ(dialogs[1], open);
  // The save chooser has no filters, but it has a default name and asks before overwriting.
  EXPECT_EQ(dialogs[2], json({{"kind", "save"},
                              {"title", "保存 DXF 文件"},
                              {"modal", true},
                              {"parent", "main"},
                              {"listed", true},
                              {"patterns", json::array()},
                              {"name", "untitled.dxf"},
                              {"overwriteConfirmation", true}}));
  for (const char* line :
       {"[info] open_file_dialog invoked", "[info] Selected file: (cancelled)", "[info] save_file_dialog invoked"}) {
    EXPECT_TRUE(host.wait_for_prefix(line, 1s)) << line;
  }
}

}  // namespace
}  // namespace vantrel::testing
