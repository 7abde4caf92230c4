/*
 * Tests the host's commands in process, with no page or display. Pure helpers come first: the
 * lenient base64 decoder, the reduction of an upload name to one file name, and the script that
 * hands an opened drawing to the page. CommandTest then sends each request through
 * route_host_command to a FakeApp with a single window, 'main'. It reads the answer from the
 * callback, the shell's side effects from the fake's recorded fields and the log from LogCapture.
 * NativeOpenTest adds cleanup of the per-process open temporary file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "fake_converters.h"
#include "fake_shell.h"
#include "host/command_router.h"
#include "host/commands/base64.h"
#include "host/commands/command_table.h"
#include "host/commands/file_commands.h"
#include "host/dwg_converter.h"
#include "host/setup.h"
#include "log_capture.h"
#include "test_files.h"

namespace vantrel::host {
namespace {

using nlohmann::json;
using testing::FakeApp;
using testing::read_bytes;

// Whitespace and '=' are skipped wherever they appear, and leftover bits short of a byte are
// dropped. Worked: 'QQ==QQ' reads as QQQQ, four 6-bit groups of 010000 that give the bytes 0x41
// 0x04 0x10. 'Q' alone is 6 bits, so no byte; 'QQ' is 12 bits, so one byte, 'A'.
TEST(Base64, DecodesLenientlyAndNamesTheFirstBadCharacter) {
  struct Case {
    std::string text;
    std::string bytes;
    std::string error;
  };
  // The first character outside the alphabet fails the whole decode and no bytes are returned. A
  // non-ASCII character is named by its first byte taken as one Latin-1 character: é's lead byte
  // 0xC3 shows as Ã. A NUL is named as a literal NUL.
  const Case cases[] = {
      {"SGVsbG8=", "Hello", ""},
      {"SGVs\r\nbG8", "Hello", ""},
      {" S G V s b G 8 = = = ", "Hello", ""},
      {"QQ==", "A", ""},
      {"QQ", "A", ""},
      {"Q", "", ""},
      {"QQ==QQ", std::string("\x41\x04\x10", 3), ""},
      {"====", "", ""},
      {"", "", ""},
      {"+/+/", "\xfb\xff\xbf", ""},
      {"QQ-", "", "base64 解码失败: 非法 base64 字符: -"},
      {"ab_c", "", "base64 解码失败: 非法 base64 字符: _"},
      {"QQé", "", "base64 解码失败: 非法 base64 字符: Ã"},
      {std::string("QQ\0", 3), "", std::string("base64 解码失败: 非法 base64 字符: ") + '\0'},
  };
  for (const auto& c : cases) {
    auto decoded = commands::decode_base64(c.text);
    // ok, bytes and error are checked together: a failure carries empty bytes and a success an
    // empty error.
    EXPECT_EQ(decoded.ok, c.error.empty()) << c.text;
    EXPECT_EQ(decoded.bytes, c.bytes) << c.text;
    EXPECT_EQ(decoded.error, c.error) << c.text;
  }
}

// The last path component that is not '.' or '..' is kept: 'a/../b/c.dwg' gives c.dwg, and a
// trailing slash or '.' is ignored. A name with no such component falls back to upload.bin, and
// invalid UTF-8 bytes become the replacement character U+FFFD.
TEST(UploadName, KeepsOnlyTheLastNormalName) {
  const std::pair<std::string, std::string> cases[] = {
      {"plan.dwg", "plan.dwg"}, {"a/../b/c.dwg", "c.dwg"},    {"dir/", "dir"},
      {"/abs/x.dxf", "x.dxf"},  {"./x.dxf", "x.dxf"},         {"x.dxf/.", "x.dxf"},
      {"..", "upload.bin"},     {"a/..", "upload.bin"},       {"", "upload.bin"},
      {"/", "upload.bin"},      {"图纸 1.dwg", "图纸 1.dwg"}, {"bad\xff.dwg", "bad\xef\xbf\xbd.dwg"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(commands::safe_upload_name(name), safe) << name;
}

// The call only runs if the function exists. Strings are written as JSON literals, with
// backslashes, quotes and newlines escaped. Both nullopt and an empty string become null, so an
// empty path or error is never passed as text.
TEST(OpenResultScript, PassesJsonStringsOrNull) {
  const std::string call = "window.__vantrel_open_result && window.__vantrel_open_result(";
  EXPECT_EQ(commands::open_result_script("/tmp/vantrel-open-7.dxf", "/home/u/a.dxf", std::nullopt),
            call + R"("/tmp/vantrel-open-7.dxf", "/home/u/a.dxf", null))");
  EXPECT_EQ(commands::open_result_script(std::nullopt, "C:\\d\\\"q\".dxf", "读取文件失败: x"),
            call + R"(null, "C:\\d\\\"q\".dxf", "读取文件失败: x"))");
  EXPECT_EQ(commands::open_result_script("", "图纸.dxf", ""), call + R"(null, "图纸.dxf", null))");
  EXPECT_EQ(commands::open_result_script(std::nullopt, "a\nb", std::nullopt), call + R"(null, "a\nb", null))");
}

// Runs commands through the router, as the page's requests arrive.
class CommandTest : public ::testing::Test {
 protected:
  // The router answers for a window by its label, so the fake gets 'main', the label every request
  // here uses.
  void SetUp() override {
    app_.add_window("main");
    if (const char* path = std::getenv("PATH")) saved_path_ = path;
  }
  // Converter tests change PATH; restoring it keeps later tests' program lookups as they were.
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }

  // Expects the router to take the name and to answer before it returns, so every command, task or
  // inline, must answer inside route_host_command here. A missing answer becomes a 'no answer'
  // failure so the caller's checks still run.
  shell::CommandResult invoke(const std::string& name, json args = json::object()) {
    std::optional<shell::CommandResult> answer;
    shell::CommandRequest request{"main", name, std::move(args)};
    bool taken = route_host_command(app_, request, [&](shell::CommandResult result) { answer = std::move(result); });
    EXPECT_TRUE(taken) << name;
    EXPECT_TRUE(answer) << name;
    return answer.value_or(shell::CommandResult::failure("no answer"));
  }
  // Asserts that the command failed and returns its error text for an exact comparison.
  std::string error_of(const std::string& name, json args = json::object()) {
    auto result = invoke(name, std::move(args));
    EXPECT_FALSE(result.ok) << name;
    return result.error;
  }
  // The user picks `path` in the open chooser.
  void choose(const std::filesystem::path& path) {
    // Sets the fake chooser's answer and runs open_file_dialog, which also makes the path one the
    // page may read.
    app_.chooser_answer = {path.string(), std::nullopt};
    EXPECT_EQ(invoke("open_file_dialog").value, path.string());
  }

  // Declared before app_, because members are built in declaration order and app_'s config folder
  // lies inside this folder.
  testing::TestFolder folder_{"vantrel-command-test"};
  FakeApp app_{folder_.path() / "config"};
  testing::LogCapture log_;
  std::string saved_path_;
  // Upload and open temporary files carry the process id, so the expected names use getpid.
  const std::string pid_ = std::to_string(::getpid());
};

// The list is compared in order, so adding, removing or reordering a command in the table changes
// this test.
TEST_F(CommandTest, TheRouterTakesExactlyTheFifteenNames) {
  std::vector<std::string> names;
  for (const auto& command : commands::host_commands()) names.emplace_back(command.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"debug_log", "set_app_locale", "open_file_dialog", "save_file_dialog",
                                      "show_about_dialog", "create_new_window", "check_for_updates", "native_open_dxf",
                                      "read_dxf_file", "write_dxf_file", "write_temp_bytes", "convert_dwg_to_dxf",
                                      "check_dwg_converter", "get_clipboard", "set_clipboard"}));
  // Names that only resemble a command, including one with a trailing space and a plugin-style
  // name, are not taken at all: route_host_command returns false.
  for (const char* other : {"Read_dxf_file", "read_dxf_file ", "plugin:fs|read_text_file", ""}) {
    shell::CommandRequest request{"main", other, json::object()};
    EXPECT_FALSE(route_host_command(app_, request, [](shell::CommandResult) {})) << other;
  }
  // Only debug_log and set_app_locale run inline; the rest are tasks.
  for (const auto& command : commands::host_commands()) {
    bool inline_command = command.name == "debug_log" || command.name == "set_app_locale";
    EXPECT_EQ(command.runs == commands::Runs::Inline, inline_command) << command.name;
  }
}

// Argument errors name the key and the command, and a null msg counts as missing. The absence of
// any log line or task shows the refusal came before the command was scheduled.
TEST_F(CommandTest, AMissingOrIllTypedArgumentIsRefusedBeforeTheCommandRuns) {
  EXPECT_EQ(error_of("read_dxf_file"),
            "invalid args `path` for command `read_dxf_file`: command read_dxf_file missing required key path");
  EXPECT_EQ(error_of("read_dxf_file", {{"path", 42}}),
            "invalid args `path` for command `read_dxf_file`: invalid type: number, expected a string");
  EXPECT_EQ(error_of("write_dxf_file", {{"path", "/tmp/x.dxf"}}),
            "invalid args `content` for command `write_dxf_file`: command write_dxf_file missing required key content");
  EXPECT_EQ(error_of("debug_log", {{"msg", nullptr}}),
            "invalid args `msg` for command `debug_log`: command debug_log missing required key msg");
  EXPECT_EQ(log_.text().find("Reading DXF file"), std::string::npos);
  EXPECT_EQ(app_.tasks, 0);
}

// Both commands answer without a task. An unsupported locale such as fr is stored as zh-CN and
// rebuilds the Chinese menu.
TEST_F(CommandTest, DebugLogAndTheLocaleRunInline) {
  EXPECT_TRUE(invoke("debug_log", {{"msg", "hello 图纸"}}).ok);
  EXPECT_NE(log_.text().find("info [web] hello 图纸\n"), std::string::npos);

  const auto locale = folder_.path() / "config" / "locale.txt";
  EXPECT_TRUE(invoke("set_app_locale", {{"locale", "en"}}).ok);
  EXPECT_EQ(read_bytes(locale), "en");
  EXPECT_EQ(app_.menus.back().submenus[0].label, "File");
  EXPECT_TRUE(invoke("set_app_locale", {{"locale", "fr"}}).ok);
  EXPECT_EQ(read_bytes(locale), "zh-CN");
  EXPECT_EQ(app_.menus.back().submenus[0].label, "文件");
  // A menu install failure comes back unchanged as the command's error text.
  app_.menu_error = "menu failure";
  EXPECT_EQ(error_of("set_app_locale", {{"locale", "en"}}), "menu failure");
  EXPECT_EQ(read_bytes(locale), "en");  // written before the menu is built
  EXPECT_EQ(app_.tasks, 0);
}

// A drawing is read as the characters it means: UTF-8 as it stands, an
// older file's other bytes in the code page its header names (ANSI_1252
// when it names none).
TEST_F(CommandTest, ReadsDxfFilesAsTheCharactersTheyMean) {
  const auto good = folder_.path() / "plan.dxf";
  const auto latin1 = folder_.path() / "latin1.dxf";
  const auto gbk = folder_.path() / "gbk.dxf";
  // Every path, even the missing file and the folder, is chosen first, so the errors below come
  // from the file system and not from the chosen-file rule.
  for (const auto& path : {good, latin1, gbk, folder_.path() / "none.dxf", folder_.path()}) choose(path);
  std::ofstream(good, std::ios::binary) << "  0\nTEXT\n  1\n图纸\n";
  EXPECT_EQ(invoke("read_dxf_file", {{"path", good.string()}}).value, "  0\nTEXT\n  1\n图纸\n");
  EXPECT_NE(log_.text().find("info Reading DXF file: " + good.string() + "\n"), std::string::npos);

  // With no code page named in the header, bytes that are not UTF-8 are read as ANSI_1252.
  std::ofstream(latin1, std::ios::binary) << "  1\nPl\xe4n m\xb2\n";
  EXPECT_EQ(invoke("read_dxf_file", {{"path", latin1.string()}}).value, "  1\nPlän m²\n");
  // The header's $DWGCODEPAGE value, ANSI_936, selects the code page for the layer name's bytes;
  // the header itself comes back unchanged.
  const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n"
                             "  0\nENDSEC\n";
  std::ofstream(gbk, std::ios::binary) << header << "  0\nLAYER\n  2\n\xc7\xbd\xcc\xe5\n";
  EXPECT_EQ(invoke("read_dxf_file", {{"path", gbk.string()}}).value, header + "  0\nLAYER\n  2\n墙体\n");
  // File system errors are reported with their system text and error number, after the
  // read-failure prefix.
  EXPECT_EQ(error_of("read_dxf_file", {{"path", (folder_.path() / "none.dxf").string()}}),
            "读取文件失败: No such file or directory (os error 2)");
  EXPECT_EQ(error_of("read_dxf_file", {{"path", folder_.path().string()}}),
            "读取文件失败: Is a directory (os error 21)");
  EXPECT_NE(log_.text().find("error Failed to read file: No such file or directory (os error 2)\n"), std::string::npos);
}

// Drawings of many megabytes are read into huge-page-backed storage; every
// byte, across the huge-page boundaries, must come back as written.
TEST_F(CommandTest, ReadsADrawingOfManyMegabytesWhole) {
  // Starts with a UTF-8 byte order mark, which must come back too, and grows by numbered records
  // until it passes 6 MiB (6291456 bytes).
  std::string text = "\xef\xbb\xbf";
  text.reserve(7u << 20);
  for (int i = 0; text.size() < (6u << 20); ++i) text += "  0\nTEXT\n  1\n图纸 " + std::to_string(i) + "\n";
  text += "EOF";
  const auto drawing = folder_.path() / "large.dxf";
  std::ofstream(drawing, std::ios::binary) << text;
  choose(drawing);
  auto read = invoke("read_dxf_file", {{"path", drawing.string()}});
  ASSERT_TRUE(read.ok) << read.error;
  // Compared with == so that a failure does not print megabytes.
  EXPECT_TRUE(read.value.get_ref<const std::string&>() == text);
}

// The page reads what the user opened or dropped and the host's own
// temporary files, however it spells their paths; nothing else on the disk.
TEST_F(CommandTest, ReadsOnlyChosenOrDroppedFilesAndTheHostsOwnTemporaryFiles) {
  // run_setup's result tests false on success, so setup must succeed before drops can be reported.
  ASSERT_FALSE(run_setup(app_));  // which lets the shell report drops
  const auto& root = folder_.path();
  for (const char* folder : {"chosen", "dropped"}) std::filesystem::create_directories(root / folder);
  const auto chosen = root / "chosen" / "plan.dxf";
  const auto dropped = root / "dropped" / "drop.dxf";
  const auto neighbour = root / "chosen" / "secret.dxf";
  const auto outside = root / "secret.dxf";
  const auto link_to_outside = root / "dropped" / "link.dxf";
  const auto link_to_chosen = root / "plan-link.dxf";
  std::ofstream(chosen) << "chosen";
  std::ofstream(dropped) << "dropped";
  std::ofstream(neighbour) << "secret";
  std::ofstream(outside) << "secret";
  // One link leads outside every allowed file; the other leads to the chosen file.
  std::filesystem::create_symlink(outside, link_to_outside);
  std::filesystem::create_symlink(chosen, link_to_chosen);

  choose(chosen);
  // app_.drop reports a dropped file as the shell would, which makes that file readable.
  app_.drop({dropped.string()});
  // The host's own upload temporary file is readable without being chosen.
  const auto upload = invoke("write_temp_bytes", {{"fileName", "upload.dxf"}, {"base64", "dXBsb2Fk"}});
  ASSERT_TRUE(upload.ok) << upload.error;
  const std::string temp = upload.value.get<std::string>();

  const std::string refused = "读取文件失败: 只能读取打开或拖入的文件: ";
  struct Case {
    std::string path;
    std::string text;   // read
    std::string error;  // or refused
  };
  // Paths are resolved before the check: '..', '.', doubled slashes and a link to the chosen file
  // all reach plan.dxf and are read. Only the exact files count. A neighbour in the chosen folder,
  // the folder itself, a link leading out and a path with an embedded NUL are all refused, and the
  // message repeats the path as given.
  const Case cases[] = {
      {chosen.string(), "chosen", ""},
      {dropped.string(), "dropped", ""},
      {temp, "upload", ""},
      {(root / "dropped" / ".." / "chosen" / "." / "plan.dxf").string(), "chosen", ""},
      {(root / "chosen//plan.dxf").string(), "chosen", ""},
      {link_to_chosen.string(), "chosen", ""},
      {"/etc/passwd", "", refused + "/etc/passwd"},
      {"plan.dxf", "", "读取文件失败: 路径不是绝对路径: plan.dxf"},
      {"", "", "读取文件失败: 路径不是绝对路径: "},
      {neighbour.string(), "", refused + neighbour.string()},
      {(root / "chosen" / ".." / "secret.dxf").string(), "",
       refused + (root / "chosen" / ".." / "secret.dxf").string()},
      {link_to_outside.string(), "", refused + link_to_outside.string()},
      {(root / "chosen").string(), "", refused + (root / "chosen").string()},
      {chosen.string() + std::string(1, '\0') + "x", "", refused + chosen.string() + std::string(1, '\0') + "x"},
  };
  for (const auto& c : cases) {
    auto result = invoke("read_dxf_file", {{"path", c.path}});
    if (c.error.empty()) {
      EXPECT_TRUE(result.ok) << c.path << ": " << result.error;
      EXPECT_EQ(result.value, c.text) << c.path;
    } else {
      EXPECT_FALSE(result.ok) << c.path;
      EXPECT_EQ(result.error, c.error) << c.path;
    }
  }
  // Refusals are logged as read failures too.
  EXPECT_NE(log_.text().find("error Failed to read file: 只能读取打开或拖入的文件: /etc/passwd\n"), std::string::npos);

  // A link put in place of a chosen file since leads nowhere.
  std::filesystem::remove(chosen);
  // The same spelling now resolves to outside, which was never chosen, so the read is refused.
  std::filesystem::create_symlink(outside, chosen);
  EXPECT_EQ(error_of("read_dxf_file", {{"path", chosen.string()}}), refused + chosen.string());
  // The upload lives in the shared temporary directory, not under folder_, so it has to be removed
  // here.
  std::filesystem::remove(temp);
}

// The first write creates the file; each later write replaces it whole.
TEST_F(CommandTest, WritesReplaceTheDrawingAtomicallyKeepingLinksAndModes) {
  const auto target = folder_.path() / "plan.dxf";
  EXPECT_TRUE(invoke("write_dxf_file", {{"path", target.string()}, {"content", "first"}}).ok);
  EXPECT_EQ(read_bytes(target), "first");
  ::chmod(target.c_str(), 0640);
  EXPECT_TRUE(invoke("write_dxf_file", {{"path", target.string()}, {"content", "second 图纸"}}).ok);
  EXPECT_EQ(read_bytes(target), "second 图纸");
  // 0640 survives the replacement, so the new file takes the old file's mode rather than a default
  // one.
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));

  const auto link = folder_.path() / "link.dxf";
  std::filesystem::create_symlink(target, link);
  // Writing through a symlink replaces the target and leaves the link itself a link.
  EXPECT_TRUE(invoke("write_dxf_file", {{"path", link.string()}, {"content", "through the link"}}).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_bytes(target), "through the link");

  // Failures leave what was there whole and no temporary file behind.
  EXPECT_EQ(error_of("write_dxf_file", {{"path", (folder_.path() / "no" / "x.dxf").string()}, {"content", "x"}}),
            "写入文件失败: No such file or directory (os error 2)");
  EXPECT_EQ(error_of("write_dxf_file", {{"path", folder_.path().string()}, {"content", "x"}}),
            "写入文件失败: Is a directory (os error 21)");
  EXPECT_EQ(error_of("write_dxf_file", {{"path", "relative.dxf"}, {"content", "x"}}),
            "写入文件失败: 路径不是绝对路径: relative.dxf");
  // The relative path is refused before any file is created in the working folder.
  EXPECT_FALSE(std::filesystem::exists("relative.dxf"));
  // Counting the entries shows that the failed writes left no temporary file behind.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.path())) ++files;
  EXPECT_EQ(files, 2u);  // plan.dxf and link.dxf
  EXPECT_NE(log_.text().find("error Failed to write file: 路径不是绝对路径: relative.dxf\n"), std::string::npos);
}

TEST_F(CommandTest, UploadsGoToAPrivateTemporaryFileNamedAfterTheProcess) {
  // 'x/../drawings/plan.dwg' reduces to plan.dwg. The newline in the base64 is skipped, so QUJD
  // and REVG give six bytes.
  auto result = invoke("write_temp_bytes", {{"fileName", "x/../drawings/plan.dwg"}, {"base64", "QUJD\nREVG"}});
  ASSERT_TRUE(result.ok) << result.error;
  const auto path = temp_directory() / ("vantrel-upload-" + pid_ + "-plan.dwg");
  EXPECT_EQ(result.value, path.string());
  EXPECT_EQ(read_bytes(path), "ABCDEF");
  // The upload file is readable and writable by its owner only: mode 0600.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
  // The log gives the raw name and the base64 length as sent, 9 including the newline, then the
  // decoded size, 6.
  EXPECT_NE(log_.text().find("info write_temp_bytes: name=x/../drawings/plan.dwg b64_len=9\n"), std::string::npos);
  EXPECT_NE(log_.text().find("info Temp file written: " + path.string() + " (6 bytes)\n"), std::string::npos);

  const auto bad = temp_directory() / ("vantrel-upload-" + pid_ + "-bad.dwg");
  // Removed first, so the check below shows that the failed decode created nothing.
  std::filesystem::remove(bad);
  EXPECT_EQ(error_of("write_temp_bytes", {{"fileName", "bad.dwg"}, {"base64", "QUJD-"}}),
            "base64 解码失败: 非法 base64 字符: -");
  EXPECT_FALSE(std::filesystem::exists(bad));

  // A name planted as a link is refused, never written through.
  const auto planted = temp_directory() / ("vantrel-upload-" + pid_ + "-planted.bin");
  const auto victim = folder_.path() / "victim";
  std::ofstream(victim) << "keep";
  std::filesystem::remove(planted);
  // The upload's file name is made a link to another file before the command runs. The write fails
  // with the temp-file prefix, and victim keeps its content.
  std::filesystem::create_symlink(victim, planted);
  auto error = error_of("write_temp_bytes", {{"fileName", "planted.bin"}, {"base64", "QUJD"}});
  EXPECT_TRUE(error.starts_with("写入临时文件失败: ")) << error;
  EXPECT_EQ(read_bytes(victim), "keep");
  std::filesystem::remove(planted);
  std::filesystem::remove(path);
}

// Shell interactions are read back from the fake: chooser titles and filters, message boxes and
// window specs.
TEST_F(CommandTest, DialogsAndWindowsGoThroughTheShell) {
  app_.chooser_answer = {"/home/u/plan.dxf", std::nullopt};
  EXPECT_EQ(invoke("open_file_dialog").value, "/home/u/plan.dxf");
  ASSERT_EQ(app_.open_choosers.size(), 1u);
  EXPECT_EQ(app_.open_choosers[0].title, "打开 CAD 文件");
  // Extensions are listed in both cases, so the filter matches either spelling.
  EXPECT_EQ(app_.open_choosers[0].extensions, (std::vector<std::string>{"dxf", "dwg", "DXF", "DWG"}));
  // An empty chooser answer is a cancel, which the save dialog reports as null.
  app_.chooser_answer = {};
  EXPECT_TRUE(invoke("save_file_dialog").value.is_null());
  EXPECT_EQ(app_.save_choosers.at(0).title, "保存 DXF 文件");
  EXPECT_EQ(app_.save_choosers.at(0).default_name, "untitled.dxf");
  // A chooser error comes back after the save-dialog failure prefix.
  app_.chooser_answer = {std::nullopt, "no display"};
  EXPECT_EQ(error_of("save_file_dialog"), "无法启动保存对话框: no display");

  EXPECT_TRUE(invoke("show_about_dialog").ok);
  ASSERT_EQ(app_.messages.size(), 1u);
  EXPECT_EQ(app_.messages[0].title, "关于 Quillmar");
  EXPECT_EQ(app_.messages[0].button, "好");
  EXPECT_TRUE(app_.messages[0].text.starts_with("Quillmar - AI 原生 CAD 软件\n\n版本: 0.2.0\n\n"));

  EXPECT_TRUE(invoke("create_new_window", {{"title", "图纸 2"}}).ok);
  ASSERT_EQ(app_.opened.size(), 1u);
  const auto& spec = app_.opened[0];
  // The title also becomes the window's label, and the page loaded is /index.html.
  EXPECT_EQ(std::tie(spec.label, spec.title, spec.page), std::tie("图纸 2", "图纸 2", "/index.html"));
  // New windows open at 1200x800 with a minimum of 800x600.
  EXPECT_EQ(std::tie(spec.width, spec.height, spec.min_width, spec.min_height), std::make_tuple(1200, 800, 800, 600));
  EXPECT_EQ(error_of("create_new_window", {{"title", "图纸 2"}}), "a window with label `图纸 2` already exists");

  EXPECT_EQ(error_of("check_for_updates"), "更新检查在本地开发模式暂未启用");
}

// An empty clipboard and empty text both read as null. Read and write errors from the fake each
// get their own prefix.
TEST_F(CommandTest, TheClipboardReadsEmptyTextAsNull) {
  EXPECT_TRUE(invoke("get_clipboard").value.is_null());
  EXPECT_TRUE(invoke("set_clipboard", {{"text", ""}}).ok);
  EXPECT_TRUE(invoke("get_clipboard").value.is_null());
  EXPECT_TRUE(invoke("set_clipboard", {{"text", "图纸 abc"}}).ok);
  EXPECT_EQ(invoke("get_clipboard").value, "图纸 abc");
  app_.clipboard = {std::nullopt, "no owner"};
  EXPECT_EQ(error_of("get_clipboard"), "读取剪贴板失败: no owner");
  app_.clipboard_write_error = "refused";
  EXPECT_EQ(error_of("set_clipboard", {{"text", "x"}}), "设置剪贴板失败: refused");
}

TEST_F(CommandTest, TheConverterCheckListsTheCandidates) {
  const auto bin = folder_.path() / "bin";
  ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  json expected_candidates = json::array();
  for (auto candidate : kConverterCandidates) expected_candidates.push_back(candidate);
  auto none = invoke("check_dwg_converter").value;
  // Compared as dumped text, so the key order and the exact candidate list matter; tool is empty
  // when nothing is found.
  EXPECT_EQ(none.dump(),
            json({{"available", false}, {"candidates", expected_candidates}, {"isOda", false}, {"tool", ""}}).dump());
  testing::write_fake_oda(bin / "ODAFileConverter", folder_.path() / "args");
  // Once write_fake_oda has placed its converter in bin, the check reports it by name and sets
  // isOda.
  auto oda = invoke("check_dwg_converter").value;
  EXPECT_EQ(oda.dump(), R"({"available":true,"candidates":)" + expected_candidates.dump() +
                            R"(,"isOda":true,"tool":"ODAFileConverter"})");
}

class NativeOpenTest : public CommandTest {
 protected:
  // remove_all rather than remove, because one test turns the temporary path into a folder.
  void TearDown() override {
    std::filesystem::remove_all(temp_file_);
    CommandTest::TearDown();
  }
  // There is one open temporary file per process, named with the pid, in the temporary directory.
  const std::filesystem::path temp_file_ = temp_directory() / ("vantrel-open-" + pid_ + ".dxf");
  testing::FakeWindow& main() { return *app_.windows["main"]; }
  const std::string call_ = "window.__vantrel_open_result && window.__vantrel_open_result(";
};

// A cancel answers null and runs no page script. A chooser error becomes the command's error,
// again with no script.
TEST_F(NativeOpenTest, ACancelCallsNothing) {
  EXPECT_TRUE(invoke("native_open_dxf").value.is_null());
  EXPECT_TRUE(main().scripts.empty());
  app_.chooser_answer = {std::nullopt, "chooser failed"};
  EXPECT_EQ(error_of("native_open_dxf"), "chooser failed");
  EXPECT_TRUE(main().scripts.empty());
}

// The chosen DXF is copied into the 0600 temporary file, and the page is given the temporary path
// and the original path.
TEST_F(NativeOpenTest, ADxfIsHandedOverThroughThePrivateTemporaryFile) {
  const auto drawing = folder_.path() / "plan.dxf";
  std::ofstream(drawing) << "  0\nEOF\n";
  app_.chooser_answer = {drawing.string(), std::nullopt};
  EXPECT_TRUE(invoke("native_open_dxf").value.is_null());
  EXPECT_EQ(main().scripts, (std::vector<std::string>{call_ + json(temp_file_.string()).dump() + ", " +
                                                      json(drawing.string()).dump() + ", null)"}));
  EXPECT_EQ(read_bytes(temp_file_), "  0\nEOF\n");
  EXPECT_EQ(std::filesystem::status(temp_file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0600));
  EXPECT_NE(log_.text().find("info native_open_dxf selected: " + drawing.string() + "\n"), std::string::npos);
  // The page reads the drawing from the temporary file it was handed.
  EXPECT_EQ(invoke("read_dxf_file", {{"path", temp_file_.string()}}).value, "  0\nEOF\n");

  // If the script cannot be run, the command fails with the injection-failure prefix.
  main().script_error = "page gone";
  EXPECT_EQ(error_of("native_open_dxf"), "注入打开结果失败: page gone");
}

// The DWG is converted into the temporary file and shown under the original name with .dxf, so
// PLAN.DWG becomes PLAN.dxf.
TEST_F(NativeOpenTest, ADwgIsConvertedAndNamedDxf) {
  const auto bin = folder_.path() / "bin";
  ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  testing::write_fake_dwg2dxf(bin / "dwg2dxf", folder_.path() / "args");
  const auto drawing = folder_.path() / "PLAN.DWG";
  std::ofstream(drawing) << "converted text\n";
  app_.chooser_answer = {drawing.string(), std::nullopt};
  EXPECT_TRUE(invoke("native_open_dxf").ok);
  EXPECT_EQ(main().scripts.at(0), call_ + json(temp_file_.string()).dump() + ", " +
                                      json((folder_.path() / "PLAN.dxf").string()).dump() + ", null)");
  EXPECT_EQ(read_bytes(temp_file_), "converted text\n");

  // With no converter on PATH the command still succeeds; the page gets null, the original DWG
  // path and kNoConverterError.
  std::filesystem::remove(bin / "dwg2dxf");
  EXPECT_TRUE(invoke("native_open_dxf").ok);
  EXPECT_EQ(main().scripts.at(1), call_ + "null, " + json(drawing.string()).dump() + ", " +
                                      json(std::string(kNoConverterError)).dump() + ")");
}

// Failures after a file is chosen reach the page as the third argument, with a null path, while
// the command itself answers ok.
TEST_F(NativeOpenTest, ReadAndTemporaryFileFailuresReachThePage) {
  const auto missing = folder_.path() / "missing.dxf";
  app_.chooser_answer = {missing.string(), std::nullopt};
  EXPECT_TRUE(invoke("native_open_dxf").ok);
  EXPECT_EQ(main().scripts.at(0), call_ + "null, " + json(missing.string()).dump() +
                                      ", \"读取文件失败: No such file or directory (os error 2)\")");

  const auto drawing = folder_.path() / "plan.dxf";
  std::ofstream(drawing) << "text";
  std::filesystem::remove(temp_file_);
  std::filesystem::create_directory(temp_file_);  // the temporary file cannot be written
  app_.chooser_answer = {drawing.string(), std::nullopt};
  EXPECT_TRUE(invoke("native_open_dxf").ok);
  EXPECT_EQ(main().scripts.at(1),
            call_ + "null, " + json(drawing.string()).dump() + ", \"写入临时文件失败: Is a directory (os error 21)\")");
  // The temporary-file failure is logged as well.
  EXPECT_NE(log_.text().find("error write open temp failed: Is a directory (os error 21)\n"), std::string::npos);
  std::filesystem::remove(temp_file_);
}

}  // namespace
}  // namespace vantrel::host
