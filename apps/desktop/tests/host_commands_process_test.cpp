// Functional tests of the host commands as the page calls them through
// window.__VANTREL__.core.invoke, in the real program.
#include "desktop_session.h"
#include "fake_converters.h"
#include "host_fixture.h"

namespace vantrel::testing {
namespace {

using nlohmann::json;

// An async function body with `invoke` and `outcome(name, args)` (the value,
// or {error}) at hand.
std::string page_script(const std::string& body) {
  // Puts the two helpers ahead of the page's body. outcome catches a rejection, so one failing
  // command does not stop the rest of the body, and its error can still be compared.
  return R"JS(
const invoke = window.__VANTREL__.core.invoke;
const outcome = async (name, args) => {
  try { return { ok: await invoke(name, args) }; } catch (error) { return { error }; }
};
)JS" + body;
}

// The commands run in this order inside one page script. The unchosen read comes before
// open_file_dialog, so it is refused, while the later read of the same path succeeds.
TEST_F(HostTest, CommandsAnswerThePageAndRefuseBadArguments) {
  const auto drawing = home_ / "drawing.dxf";
  // The drawing path is spliced in as a JSON string literal, so any quote or backslash in home_
  // still gives valid JavaScript.
  const std::string script = page_script(R"JS(
const path = )JS" + json(drawing.string()).dump() +
                                         R"JS(;
return {
  noArgs: await outcome('read_dxf_file', {}),
  badType: await outcome('read_dxf_file', { path: 42 }),
  unknown: await outcome('Read_dxf_file', { path }),
  write: await outcome('write_dxf_file', { path, content: '  0\nEOF\n图纸' }),
  unchosen: await outcome('read_dxf_file', { path }),
  chosen: await outcome('open_file_dialog'),
  read: await outcome('read_dxf_file', { path }),
  relative: await outcome('write_dxf_file', { path: 'x.dxf', content: '' }),
  clear: await outcome('set_clipboard', { text: '' }),
  empty: await outcome('get_clipboard'),
  set: await outcome('set_clipboard', { text: '图纸 abc' }),
  got: await outcome('get_clipboard'),
  first: await outcome('create_new_window', { title: 'second' }),
  again: await outcome('create_new_window', { title: 'second' }),
  updates: await outcome('check_for_updates'),
  about: await outcome('show_about_dialog'),
  upload: await outcome('write_temp_bytes', { fileName: '../a/plan.dwg', base64: 'QUJD' }),
  log: await outcome('debug_log', { msg: 'from the page' }),
};)JS");
  // VANTREL_TEST_DIALOGS answers the choosers from this list, so open_file_dialog returns the
  // drawing without showing a window.
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script},
                                                     {"VANTREL_TEST_DIALOGS", json({drawing.string()}).dump()}}));
  json result = run_script(host);
  EXPECT_EQ(result["noArgs"]["error"],
            "invalid args `path` for command `read_dxf_file`: command read_dxf_file missing required key path");
  EXPECT_EQ(result["badType"]["error"],
            "invalid args `path` for command `read_dxf_file`: invalid type: number, expected a string");
  // Command names match exactly: a name that differs only in case gets the not-allowed error, not
  // an argument error.
  EXPECT_EQ(result["unknown"]["error"], "Read_dxf_file not allowed on window \"main\"");
  EXPECT_EQ(result["write"], json({{"ok", nullptr}}));
  // Only a file the user chose is the page's to read.
  EXPECT_EQ(result["unchosen"]["error"], "读取文件失败: 只能读取打开或拖入的文件: " + drawing.string());
  EXPECT_EQ(result["chosen"]["ok"], drawing.string());
  EXPECT_EQ(result["read"]["ok"], "  0\nEOF\n图纸");
  // The file on disk holds the UTF-8 bytes of the page's string, including the CJK characters.
  EXPECT_EQ(read_bytes(drawing), "  0\nEOF\n图纸");
  EXPECT_EQ(result["relative"]["error"], "写入文件失败: 路径不是绝对路径: x.dxf");
  // Clearing the clipboard and reading it back gives null, not an empty string.
  EXPECT_TRUE(result["empty"]["ok"].is_null()) << result["empty"];
  EXPECT_EQ(result["got"]["ok"], "图纸 abc");
  EXPECT_EQ(result["first"], json({{"ok", nullptr}}));
  // The window label comes from the title, so a second window with the same title is refused.
  EXPECT_EQ(result["again"]["error"], "a window with label `second` already exists");
  EXPECT_EQ(result["updates"]["error"], "更新检查在本地开发模式暂未启用");
  EXPECT_EQ(result["about"], json({{"ok", nullptr}}));
  // Of the upload name '../a/plan.dwg' only 'plan.dwg' is kept; it is prefixed with
  // vantrel-upload- and the host's process id and placed in the tmp folder under home_.
  EXPECT_EQ(result["upload"]["ok"],
            (home_ / "tmp" / ("vantrel-upload-" + std::to_string(host.pid()) + "-plan.dwg")).string());
  EXPECT_EQ(result["log"], json({{"ok", nullptr}}));

  // debug_log text reaches the host's output tagged [info] [web].
  EXPECT_TRUE(host.wait_for_prefix("[info] [web] from the page", 1s));
  // The about dialog is printed as 'Test dialog: ' followed by its JSON, so parsing starts at the
  // first brace.
  auto about = host.wait_for_prefix("Test dialog: {\"button\"", 1s);
  ASSERT_TRUE(about);
  json dialog = json::parse(about->substr(about->find('{')));
  EXPECT_EQ(dialog["title"], "关于 Quillmar");
  EXPECT_EQ(dialog["button"], "好");
  EXPECT_EQ(dialog["parent"], "main");
  EXPECT_TRUE(dialog["text"].get<std::string>().starts_with("Quillmar - AI 原生 CAD 软件\n\n版本: 0.2.0\n\n"));
  // The further window is open, titled by the page.
  XSession x;
  // The X session confirms that a real window with the page's title appears.
  EXPECT_TRUE(x.wait_for_window("second", kStartTimeout));
  // No line logs 42 as a path, which shows the ill-typed argument never reached the read itself.
  for (const auto& line : host.lines()) EXPECT_EQ(line.find("Reading DXF file: 42"), std::string::npos);
}

// The chooser's promise is left pending while the read runs. The log line can only appear if the
// read returned while the chooser was still open, because the chooser is closed only after that
// line is seen.
TEST_F(HostTest, AReadDoesNotWaitBehindAnOpenChooser) {
  const std::string script = page_script(R"JS(
const path = await invoke('write_temp_bytes', { fileName: 'plan.dxf', base64: btoa('  0\nEOF\n') });
const chooser = outcome('open_file_dialog');
const text = await invoke('read_dxf_file', { path });
await invoke('debug_log', { msg: 'read while the chooser is open' });
return { text, chooser: await chooser };)JS");
  // There is no VANTREL_TEST_DIALOGS here, so a real chooser window opens and has to be closed by
  // a key press.
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script}}));
  ASSERT_TRUE(host.wait_for_prefix("[web] read while the chooser is open", kStartTimeout))
      << ::testing::PrintToString(host.lines());
  XSession x;
  // The chooser is found by its title, the same title the unit tests expect for the open chooser.
  auto chooser = x.wait_for_window("打开 CAD 文件", kStartTimeout);
  ASSERT_TRUE(chooser);
  x.type_chords(*chooser, {"escape"});  // the user closes the chooser: a cancel
  // The script finishes only after the cancel, and the cancelled chooser resolves to ok null.
  json result = run_script(host);
  EXPECT_EQ(result["text"], "  0\nEOF\n");
  EXPECT_EQ(result["chooser"], json({{"ok", nullptr}}));
}

// A drawing larger than the pieces large texts cross in (a few megabytes),
// with a surrogate pair on the page's piece end and characters of several
// bytes on the host's.
TEST_F(HostTest, ALargeDrawingCrossesWholeBothWays) {
  const auto drawing = home_ / "large.dxf";
  // Worked sizes: the page string is 4194303 'a's, then the emoji as two UTF-16 code units at
  // indices 4194303 and 4194304 (across the 4 MiB mark), then 3145728 of 图 and 9 closing
  // characters, 7340042 code units in all. In UTF-8 the emoji takes 4 bytes and each 图 takes 3,
  // giving 13631500 bytes.
  const std::string script = page_script(R"JS(
const path = )JS" + json(drawing.string()).dump() +
                                         R"JS(;
const text = 'a'.repeat((4 << 20) - 1) + '😀' + '图'.repeat(3 << 20) + '\n  0\nEOF\n';
const write = await outcome('write_dxf_file', { path, content: text });
await invoke('open_file_dialog');
const read = await invoke('read_dxf_file', { path });
const relative = await outcome('write_dxf_file', { path: 'x.dxf', content: text });
return { write, same: read === text, length: read.length, relative };)JS");
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script},
                                                     {"VANTREL_TEST_DIALOGS", json({drawing.string()}).dump()}}));
  json result = run_script(host);
  EXPECT_EQ(result["write"], json({{"ok", nullptr}}));
  // The text is compared inside the page and only a boolean comes back, so the megabytes are
  // neither returned nor printed; only the length is shown on failure.
  EXPECT_TRUE(result["same"].get<bool>()) << "length read: " << result["length"];
  // The relative-path refusal holds for a large content as well.
  EXPECT_EQ(result["relative"]["error"], "写入文件失败: 路径不是绝对路径: x.dxf");
  // The expected bytes are built in UTF-8 and compared with ==, so a mismatch prints a short
  // message instead of two strings of about 13 MB.
  std::string expected(std::size_t{4 << 20} - 1, 'a');
  expected += "😀";
  for (int i = 0; i < (3 << 20); ++i) expected += "图";
  expected += "\n  0\nEOF\n";
  EXPECT_TRUE(read_bytes(drawing) == expected) << "the written file differs from the page's text";
}

// The page interface's own messages for large texts name only transfers the
// host gave out to this page, each for its own use, once.
TEST_F(HostTest, PiecesNameOnlyTransfersTheHostGaveOut) {
  const auto drawing = home_ / "drawing.dxf";
  const auto other = home_ / "other.dxf";
  // Posts raw messages on the page channel without going through invoke, so the host's bookkeeping
  // of transfers is exercised directly.
  const std::string script = R"JS(
const channel = window.webkit.messageHandlers.vantrel;
const send = (message) => channel.postMessage(message);
const unknownTake = await send({ take: 99 });
const unknownPiece = await send({ transfer: 99, piece: 'x' });
const opened = await send({ upload: 3 });
const takeOfUpload = await send({ take: opened.value });
const piece = await send({ transfer: opened.value, piece: 'abc' });
const foreign = await send({ cmd: 'write_dxf_file', args: { path: )JS" +
                             json(other.string()).dump() + R"JS( }, uploads: { content: 99 } });
const write = await send({ cmd: 'write_dxf_file', args: { path: )JS" +
                             json(drawing.string()).dump() + R"JS( }, uploads: { content: opened.value } });
const again = await send({ cmd: 'write_dxf_file', args: { path: )JS" +
                             json(other.string()).dump() + R"JS( }, uploads: { content: opened.value } });
return { unknownTake, unknownPiece, opened: opened.ok, takeOfUpload, piece, foreign, write, again };)JS";
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script}}));
  json result = run_script(host);
  // 99 was never given out, so both a take and a piece for it are refused with the same answer.
  const json unknown = {{"ok", false}, {"error", "unknown transfer"}};
  EXPECT_EQ(result["unknownTake"], unknown);
  EXPECT_EQ(result["unknownPiece"], unknown);
  // {upload: 3} opens a transfer and answers with its id in value.
  EXPECT_TRUE(result["opened"].get<bool>());
  // A transfer opened for an upload cannot be taken by the page.
  EXPECT_EQ(result["takeOfUpload"], unknown);
  EXPECT_EQ(result["piece"], json({{"ok", true}, {"value", nullptr}}));
  // A command that names a transfer it was not given fails as a whole, before it runs.
  const json refused = {{"ok", false}, {"error", "invalid uploads: unknown transfer"}};
  EXPECT_EQ(result["foreign"], refused);
  EXPECT_EQ(result["write"], json({{"ok", true}, {"value", nullptr}}));
  // The first write used the transfer up, so naming it again is refused.
  EXPECT_EQ(result["again"], refused);
  // Only the write with a live transfer ran: the drawing holds the piece's text and other.dxf was
  // never created.
  EXPECT_EQ(read_bytes(drawing), "abc");
  EXPECT_FALSE(std::filesystem::exists(other));
}

// A fake dwg2dxf placed first on PATH records its arguments in args.txt.
TEST_F(HostTest, NativeOpenConvertsADwgAndCallsThePage) {
  const auto bin = home_ / "bin";
  write_fake_dwg2dxf(bin / "dwg2dxf", home_ / "args.txt");
  const auto dwg = home_ / "PLAN.DWG";
  std::ofstream(dwg) << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  // The page records each call of its open callback. The second native_open_dxf is cancelled, so
  // exactly one call is expected.
  const std::string script = page_script(R"JS(
const calls = [];
window.__vantrel_open_result = (path, name, error) => calls.push([path, name, error]);
const answered = await outcome('native_open_dxf');
const cancelled = await outcome('native_open_dxf');
const text = calls.length ? await invoke('read_dxf_file', { path: calls[0][0] }) : null;
return { answered, cancelled, calls, text };)JS");
  // PATH may be unset; a minimal system path then follows bin.
  const char* path = std::getenv("PATH");
  // The dialog answers are used in order: the DWG first, then an empty string, which acts as a
  // cancel.
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script},
                                                     {"VANTREL_TEST_DIALOGS", json({dwg.string(), ""}).dump()},
                                                     {"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")}}));
  json result = run_script(host);
  EXPECT_EQ(result["answered"], json({{"ok", nullptr}}));
  EXPECT_EQ(result["cancelled"], json({{"ok", nullptr}}));
  // The converted drawing is handed over through a per-process open file in the tmp folder.
  const auto temp = home_ / "tmp" / ("vantrel-open-" + std::to_string(host.pid()) + ".dxf");
  // The name shown to the page swaps the DWG extension for .dxf beside the original, so PLAN.DWG
  // becomes PLAN.dxf, and the error is null.
  EXPECT_EQ(result["calls"], json::array({json::array({temp.string(), (home_ / "PLAN.dxf").string(), nullptr})}));
  EXPECT_EQ(result["text"], "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  // The converter is called as '-o <dwg temp file> <input>'. The text read equals the DWG's
  // content, so the fake's output is what reaches the page.
  EXPECT_EQ(
      read_lines(home_ / "args.txt"),
      (std::vector<std::string>{"-o", (home_ / "tmp" / ("vantrel-dwg-" + std::to_string(host.pid()) + ".dxf")).string(),
                                dwg.string()}));
}

// The page's own open callback is async: its promise is no failure to call it.
TEST_F(HostTest, NativeOpenCallsAnAsyncPageFunctionWithoutAFailure) {
  const auto drawing = home_ / "plan.dxf";
  std::ofstream(drawing) << "  0\nEOF\n";
  // The callback returns a promise. The command still answers ok null, and the call is recorded
  // once with the chosen path as the name.
  const std::string script = page_script(R"JS(
const calls = [];
window.__vantrel_open_result = async (path, name, error) => { calls.push([name, error]); };
const answered = await outcome('native_open_dxf');
return { answered, calls };)JS");
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", script},
                                                     {"VANTREL_TEST_DIALOGS", json({drawing.string()}).dump()}}));
  json result = run_script(host);
  EXPECT_EQ(result["answered"], json({{"ok", nullptr}}));
  EXPECT_EQ(result["calls"], json::array({json::array({drawing.string(), nullptr})}));
}

// set_app_locale answers null, writes the locale file under the config folder and republishes the
// menu with five English submenus.
TEST_F(HostTest, TheLocaleCommandWritesTheFileAndRebuildsTheMenuInEnglish) {
  HostProcess host(VANTREL_FIXTURE_EXE,
                   environment({{"VANTREL_TEST_SCRIPT",
                                 "return await window.__VANTREL__.core.invoke('set_app_locale', { locale: 'en' });"}}));
  EXPECT_TRUE(run_script(host).is_null());
  EXPECT_EQ(read_bytes(home_ / "config" / "com.vantrel.desktop" / "locale.txt"), "en");
  // published_menu pairs each submenu's label with its item labels.
  auto menu = published_menu();
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[0].first, "File");
  EXPECT_EQ(menu[0].second, (std::vector<std::string>{"Open", "Save", "Save As...", "New Window", "Quit"}));
  EXPECT_EQ(menu[2].second.at(2), "Zoom Extents");
  EXPECT_EQ(menu[4].second.at(1), "About Quillmar");
}

// Two host runs share home_. The first sets a localStorage key and clicks a download link; the
// second reads the key back.
TEST_F(HostTest, LocalStorageLastsAcrossRunsAndDownloadsAreSavedWhereTheUserChooses) {
  const auto target = home_ / "exports" / "plot.svg";
  std::filesystem::create_directories(target.parent_path());
  const std::string first = R"JS(
const before = localStorage.getItem('vantrel-test');
localStorage.setItem('vantrel-test', 'kept');
const link = document.createElement('a');
link.href = URL.createObjectURL(new Blob(['<svg/>'], { type: 'image/svg+xml' }));
link.download = 'plot.svg';
document.body.appendChild(link);
link.click();
return before;)JS";
  {
    // The save chooser for the download is answered with target, so the blob is written there.
    HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", first},
                                                       {"VANTREL_TEST_DIALOGS", json({target.string()}).dump()}}));
    EXPECT_TRUE(run_script(host).is_null());
    // Waiting for the log line makes sure the save finished before the dialog line and the file
    // are checked.
    EXPECT_TRUE(host.wait_for_prefix("[info] Download saved: ", kStartTimeout))
        << ::testing::PrintToString(host.lines());
    auto chooser = host.wait_for_prefix("Test dialog: ", 1s);
    ASSERT_TRUE(chooser);
    json dialog = json::parse(chooser->substr(chooser->find('{')));
    EXPECT_EQ(dialog["kind"], "save");
    EXPECT_EQ(dialog["name"], "plot.svg");
    EXPECT_EQ(read_bytes(target), "<svg/>");
    // Quitting through the menu action ends the first run with exit status 0 before the second run
    // starts on the same data.
    activate_app_action("menu", "quit");
    EXPECT_EQ(host.wait_for_exit(kStartTimeout), 0);
  }
  HostProcess again(VANTREL_FIXTURE_EXE,
                    environment({{"VANTREL_TEST_SCRIPT", "return localStorage.getItem('vantrel-test');"}}));
  EXPECT_EQ(run_script(again), "kept");
  // Stored page data lives under home_/data/com.vantrel.desktop.
  EXPECT_TRUE(std::filesystem::exists(home_ / "data" / "com.vantrel.desktop"));
}

}  // namespace
}  // namespace vantrel::testing
