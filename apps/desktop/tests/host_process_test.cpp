// Functional tests of the desktop program: each starts the real executable on
// the test's display and session bus, and checks its log lines, what it
// serves to its own page, its exit code and its files.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "assets/content_types.h"
#include "assets/inline_scripts.h"
#include "assets/script_hash.h"
#include "context/app_config.h"
#include "desktop_session.h"
#include "host_fixture.h"
#include "shell/page_interface.h"
#include "test_files.h"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Both folders come from build definitions; answers of the desktop executable are compared with
// the web build, and those of the fixture executable with the fixture build.
const std::filesystem::path kWebDist = VANTREL_WEB_DIST;
const std::filesystem::path kFixtureDist = VANTREL_FIXTURE_DIST;

// Script lines that wait for the page's last start-up step.
const std::string kAwaitPageReady = R"JS(
const mark = 'vantrel:deferred-redraw';
if (performance.getEntriesByName(mark).length === 0) {
  await new Promise((resolve) => {
    new PerformanceObserver((list, observer) => {
      if (list.getEntriesByName(mark).length > 0) {
        observer.disconnect();
        resolve();
      }
    }).observe({ entryTypes: ['mark'] });
  });
}
)JS";

// GLib answers lowercase hex, the same form as the page's hex() in fetch_script, so the two
// strings compare directly.
std::string sha256_hex(const std::string& bytes) {
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string hex = digest;
  g_free(digest);
  return hex;
}

// The policy every HTML page without inline scripts gets: the configured one
// with the hash of the shell's page interface in script-src.
std::string main_page_policy(const std::string& page_hashes = "") {
  // The configured policy must hold this exact script-src text; otherwise find answers npos and
  // replace throws std::out_of_range, which fails the test.
  std::string policy = context::app_config().content_security_policy;
  const std::string script_src = "script-src 'self' 'unsafe-inline' 'unsafe-eval'";
  // Page hashes go first, then the core script's hash: with page_hashes " H1" the directive reads
  // script-src 'self' 'unsafe-inline' 'unsafe-eval' H1 followed by a space and that hash.
  policy.replace(policy.find(script_src), script_src.size(),
                 script_src + page_hashes + " " + assets::csp_script_hash(shell::core_page_script()));
  return policy;
}

// An async function body that fetches each path from the page's own origin
// and answers status, content type, policy and the body's SHA-256 per path.
std::string fetch_script(const std::vector<std::string>& paths, const std::string& more = "") {
  // The paths are embedded as a JSON array, which is also a valid script literal; the fetches run
  // one after another, and `more` runs after the loop with `result` in scope, before it is
  // returned.
  return "const paths = " + json(paths).dump() + R"JS(;
const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
const result = { href: location.href, answers: {} };
for (const path of paths) {
  const response = await fetch(path);
  const body = await response.arrayBuffer();
  result.answers[path] = {
    status: response.status,
    type: response.headers.get('content-type'),
    policy: response.headers.get('content-security-policy'),
    sha256: hex(await crypto.subtle.digest('SHA-256', body)),
  };
}
)JS" + more +
         "\nreturn result;";
}

TEST_F(HostTest, StartsLogsAndShowsTheWebBuildFromItsAssetTable) {
  // Each key is a request path with a leading slash; substr(1) below turns it into a path inside
  // the build folder.
  const auto keys = asset_keys(kWebDist);
  // The script travels in an environment variable, and run_script reads its JSON result from the
  // program's output.
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_SCRIPT", fetch_script(keys)}}));
  json result = run_script(host);

  // Formatted lines at INFO: start, then the end of setup.
  const std::regex info_line(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[info\] (.*)$)");
  // Only lines in the timestamped INFO format count, and only their message part is kept.
  std::vector<std::string> messages;
  for (const auto& line : host.lines()) {
    std::smatch match;
    if (std::regex_match(line, match, info_line)) messages.push_back(match[1]);
  }
  auto starting = std::find(messages.begin(), messages.end(), "Vantrel Desktop starting...");
  auto initialized = std::find(messages.begin(), messages.end(), "Vantrel Desktop initialized");
  ASSERT_NE(starting, messages.end()) << ::testing::PrintToString(host.lines());
  ASSERT_NE(initialized, messages.end()) << ::testing::PrintToString(host.lines());
  // Iterators into the same vector compare by position, so this checks that "starting" was logged
  // before "initialized".
  EXPECT_LT(starting, initialized);

  EXPECT_EQ(result["href"], "vantrel://localhost/index.html");
  for (const auto& key : keys) {
    const json& answer = result["answers"][key];
    EXPECT_EQ(answer["status"], 200) << key;
    EXPECT_EQ(answer["type"], std::string(assets::content_type_for(key))) << key;
    // The served body must equal the built file byte for byte.
    EXPECT_EQ(answer["sha256"], sha256_hex(read_bytes(kWebDist / key.substr(1)))) << key;
    // WebAssembly.compileStreaming accepts a response only with this exact content type.
    if (key.ends_with(".wasm")) {
      EXPECT_EQ(answer["type"], "application/wasm") << key;
    }
    if (key.ends_with(".html")) {
      // Each page's own inline scripts join the policy: none on the main
      // page, the one script of the sign-in callback page.
      std::string page_hashes;
      for (const auto& script : assets::inline_scripts(read_bytes(kWebDist / key.substr(1)))) {
        page_hashes += " " + assets::csp_script_hash(script);
      }
      if (key == "/index.html") {
        EXPECT_EQ(page_hashes, "");
      }
      if (key == "/oauth-callback.html") {
        EXPECT_NE(page_hashes, "");
      }
      // Only HTML answers carry a policy header, and each page's policy gains the hashes of its
      // own inline scripts.
      EXPECT_EQ(answer["policy"], main_page_policy(page_hashes)) << key;
    } else {
      EXPECT_TRUE(answer["policy"].is_null()) << key;
    }
  }

  // The first start reads no locale file and creates none; nothing panicked.
  EXPECT_FALSE(std::filesystem::exists(home_ / "config" / "com.vantrel.desktop" / "locale.txt"));
  // home_ is new for each test, so either file existing could only come from this run.
  EXPECT_FALSE(std::filesystem::exists(home_ / "tmp" / "vantrel-panic.log"));
}

TEST_F(HostTest, ServesEveryFallbackAndContentTypeWithThePolicyInForce) {
  struct Case {
    const char* request;
    const char* served;
    const char* type;
  };
  // Each case names the file whose bytes must come back: "/docs" and "/docs/" both reach
  // docs/index.html, and an unknown route falls back to the root index.html.
  const Case cases[] = {
      {"/", "/index.html", "text/html"},
      {"/oauth-callback", "/oauth-callback.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/no/such/route", "/index.html", "text/html"},
      {"/assets/app.css", "/assets/app.css", "text/css"},
      {"/assets/app.js", "/assets/app.js", "text/javascript"},
      {"/assets/engine.wasm", "/assets/engine.wasm", "application/wasm"},
      {"/manifest.json", "/manifest.json", "application/json"},
      {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
      {"/favicon-32.png", "/favicon-32.png", "image/png"},
      {"/sw.js", "/sw.js", "text/javascript"},
  };
  // The request paths become the keys of result.answers, so answers are looked up by what was
  // asked, not by what was served.
  std::vector<std::string> paths;
  for (const auto& c : cases) paths.push_back(c.request);
  const std::string checks = R"JS(
result.moduleRan = document.body.dataset.ready === 'yes';
result.wasmStreams = (await WebAssembly.compileStreaming(fetch('/assets/engine.wasm'))) instanceof WebAssembly.Module;
const frame = document.createElement('iframe');
frame.src = '/oauth-callback';
await new Promise((resolve) => { frame.onload = resolve; document.body.appendChild(frame); });
result.callbackScriptRan = frame.contentWindow.callbackRan === true;
const violations = [];
document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
try { await fetch('https://example.com/'); result.remoteFetch = 'allowed'; } catch (error) { result.remoteFetch = 'refused'; }
await new Promise((resolve) => setTimeout(resolve, 300));
result.violations = violations;
const outcome = async (command) => {
  try { return { ok: await window.__VANTREL__.core.invoke(command, {}) }; } catch (error) { return { error }; }
};
result.clipboard = await outcome('plugin:clipboard-manager|read_text');
result.title = await outcome('plugin:window|title');
)JS";
  HostProcess host(VANTREL_FIXTURE_EXE, environment({{"VANTREL_TEST_SCRIPT", fetch_script(paths, checks)}}));
  json result = run_script(host);

  for (const auto& c : cases) {
    const json& answer = result["answers"][c.request];
    EXPECT_EQ(answer["status"], 200) << c.request;
    EXPECT_EQ(answer["type"], c.type) << c.request;
    // Matching the served file's hash shows which file the fallback chose.
    EXPECT_EQ(answer["sha256"], sha256_hex(read_bytes(kFixtureDist / std::string(c.served).substr(1)))) << c.request;
  }
  // "/" serves index.html, which has no inline scripts, so the default without page hashes
  // applies.
  EXPECT_EQ(result["answers"]["/"]["policy"], main_page_policy());
  // This is the inline script of the fixture callback page; its running is what sets callbackRan,
  // read below.
  EXPECT_EQ(result["answers"]["/oauth-callback"]["policy"],
            main_page_policy(" " + assets::csp_script_hash("window.callbackRan = true;")));
  // JavaScript and other non-HTML answers carry no policy header.
  EXPECT_TRUE(result["answers"]["/assets/app.js"]["policy"].is_null());

  // Each fallback is logged with the path asked for and the path tried.
  for (const char* fallback :
       {"Asset / not found, trying /index.html", "Asset /oauth-callback not found, trying /oauth-callback.html",
        "Asset /docs not found, trying /docs.html", "Asset /docs not found, trying /docs/index.html",
        "Asset /no/such/route not found, trying /no/such/route.html",
        "Asset /no/such/route not found, trying /no/such/route/index.html",
        "Asset /no/such/route not found, trying /index.html"}) {
    // run_script already waited for the script result, so these lines should be in the log by now
    // and a short timeout is enough; the list shows the order of tries, from path.html to
    // path/index.html to the root index.html.
    EXPECT_TRUE(host.wait_for_prefix(std::string("[info] ") + fallback, 1s)) << fallback;
  }

  // The page's module script runs, a WebAssembly module compiles, the
  // hash-listed inline script of the callback page runs, and a fetch to
  // another origin is refused by the policy.
  EXPECT_EQ(result["moduleRan"], true);
  EXPECT_EQ(result["wasmStreams"], true);  // the module type and the policy let it compile while it streams in
  EXPECT_EQ(result["callbackScriptRan"], true);
  EXPECT_EQ(result["remoteFetch"], "refused");
  // Exactly one violation, from the remote fetch; the 300 ms pause in the script gives the event
  // time to arrive.
  EXPECT_EQ(result["violations"], json::array({"connect-src"}));

  // No clipboard command is allowed; an allowed shell command the shell does
  // not provide is answered as not found.
  EXPECT_EQ(result["clipboard"],
            json({{"error", "plugin:clipboard-manager|read_text not allowed on window \"main\""}}));
  // Unlike the clipboard command, this one passes the permission check and fails only because the
  // shell has no handler for it.
  EXPECT_EQ(result["title"], json({{"error", "command plugin:window|title not found"}}));
}

TEST_F(HostTest, ThePageDrawsThroughWebGlInTheDesktopWebView) {
  // Waits for the page's last start-up step, then reads the renderer's back-end.
  const std::string script = kAwaitPageReady + R"JS(
const notices = [...document.querySelectorAll('#command-history .command-output-item')].map((item) => item.textContent);
return {
  backend: window.__cad_test_hooks.renderBackend(),
  layers: document.querySelectorAll('[data-testid="webgl-entity-layer"], [data-testid="canvas-overlay"]').length,
  notices: notices.filter((text) => text.startsWith('渲染后端')),
};)JS";
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_SCRIPT", script}}));
  const json result = run_script(host);
  EXPECT_EQ(result["backend"], "webgl") << result.dump();
  // One entity layer and one overlay are expected, two matches in all.
  EXPECT_EQ(result["layers"], 2);
  // No history item may start with the prefix the script filters on.
  EXPECT_EQ(result["notices"], json::array());
}

TEST_F(HostTest, TheAccountServiceIsOutOfReachInTheDesktopProgramAndTheButtonStays) {
  // The policy lets the page connect only to its own origin (and the shell's
  // one wildcard origin), so a code request to the default service fails.
  const std::string script = kAwaitPageReady + R"JS(
const button = document.querySelector('[data-testid="account-button"]');
button.click();
document.querySelector('[data-testid="auth-email-input"]').value = 'ann@example.com';
const send = document.querySelector('[data-testid="auth-send-code"]');
const error = document.querySelector('[data-testid="auth-error"]');
const shown = new Promise((resolve) => {
  const observer = new MutationObserver(() => {
    if (error.textContent) {
      observer.disconnect();
      resolve(error.textContent);
    }
  });
  observer.observe(error, { childList: true, characterData: true, subtree: true });
});
send.click();
return {
  error: await shown,
  sendEnabled: !send.disabled,
  buttons: [...document.querySelectorAll('[data-testid="account-button"]')].map((b) => b.textContent),
  lastInBar: document.getElementById('menu-bar-container').lastElementChild === button,
  session: localStorage.getItem('quillmar.auth'),
};)JS";
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_SCRIPT", script}}));
  const json result = run_script(host);
  // The send button stays enabled after the failure, so the user can try again.
  EXPECT_EQ(result["error"], "Cannot reach account service") << result.dump();
  EXPECT_EQ(result["sendEnabled"], true);
  EXPECT_EQ(result["buttons"], json({"登录 / 注册"}));
  EXPECT_EQ(result["lastInBar"], true);
  // Nothing is stored under the session key when no code request succeeded.
  EXPECT_TRUE(result["session"].is_null());
}

TEST_F(HostTest, OpenFromThePageOpensTheChosenDrawingInATabOfItsOwn) {
  // OPEN through the page's own command route; the host's chooser is answered
  // with a fixture, and the page reads the drawing back from the host.
  const std::string script = kAwaitPageReady + R"JS(
const history = document.getElementById('command-history');
const finished = new Promise((resolve) => {
  const observer = new MutationObserver(() => {
    const newest = history.firstElementChild ? history.firstElementChild.textContent : '';
    if (newest.startsWith('已打开') || newest.startsWith('❌') || newest.startsWith('DXF 加载失败')) {
      observer.disconnect();
      resolve(newest);
    }
  });
  observer.observe(history, { childList: true, subtree: true, characterData: true });
});
document.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'OPEN' } }));
const line = await finished;
const hooks = window.__cad_test_hooks;
return {
  line,
  tabs: [...document.querySelectorAll('.mdi-tab-title')].map((tab) => tab.textContent),
  filename: hooks.bridge.filename(),
  entities: hooks.entityCount(),
};)JS";
  // The path is normalised so that it matches the filename the page reports character for
  // character.
  const auto drawing = (std::filesystem::path(VANTREL_DXF_FIXTURES) / "debian-freecad" / "Square.dxf").lexically_normal();
  // VANTREL_TEST_DIALOGS holds a JSON array of paths that answer the host's file chooser in place
  // of a user.
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_SCRIPT", script},
                                                     {"VANTREL_TEST_DIALOGS", json({drawing.string()}).dump()}}));
  const json result = run_script(host);
  const std::string name = drawing.string();
  // The fixture drawing has 4 entities, all of them shown.
  EXPECT_EQ(result["line"], "已打开 " + name + "（4 个实体，显示 4）") << result.dump();
  // The opened drawing gets a new tab after the default Drawing1 instead of replacing it.
  EXPECT_EQ(result["tabs"], json({"Drawing1", "Square.dxf"}));
  EXPECT_EQ(result["filename"], name);
  EXPECT_EQ(result["entities"], 4);
}

// The page's questions are answered by a stand-in for the browser's confirm
// dialog, which tells the host's log what it was asked.
std::string quit_script(const std::string& drawing) {
  // The first question is answered false and the second true; any later one gets undefined from
  // the empty array. `drawing` is script that runs before the entity count is returned.
  return kAwaitPageReady + R"JS(
const invoke = window.__VANTREL__.core.invoke;
const answers = [false, true];
window.confirm = (question) => {
  invoke('debug_log', { msg: 'asked: ' + question });
  return answers.shift();
};
const hooks = window.__cad_test_hooks;
)JS" + drawing +
         "\nreturn hooks.entityCount();";
}

// Each confirm call reaches the host log through debug_log as a "[web] asked: " line, so counting
// those lines counts the questions.
std::size_t questions_asked(HostProcess& host) {
  auto lines = host.lines();
  return std::count_if(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find("[web] asked: ") != std::string::npos; });
}

TEST_F(HostTest, QuitWithAnUnsavedDrawingAsksThePageAndEndsOnlyOnItsYes) {
  HostProcess host(VANTREL_DESKTOP_EXE,
                   environment({{"VANTREL_TEST_SCRIPT",
                                 quit_script("hooks.executeCommand('LINE', { points: [[0, 0], [10, 0]] });")}}));
  // One LINE command leaves one entity and an unsaved Drawing1.
  EXPECT_EQ(run_script(host), 1);

  // The first quit meets the false answer, so the host logs a cancellation and keeps running.
  EXPECT_TRUE(activate_app_action("menu", "quit"));
  EXPECT_TRUE(host.wait_for_prefix("[info] Quit cancelled: the page keeps its unsaved drawings", kStartTimeout))
      << ::testing::PrintToString(host.lines());
  EXPECT_TRUE(host.wait_for_prefix("[web] asked: 「Drawing1」已修改，确定关闭？未保存更改将丢失。", kStartTimeout));
  // A zero timeout only checks: the process must still be alive after the cancelled quit.
  EXPECT_FALSE(host.wait_for_exit(0s));

  EXPECT_TRUE(activate_app_action("menu", "quit"));
  // The second quit meets the true answer and the program ends normally.
  EXPECT_EQ(host.wait_for_exit(kStartTimeout), 0);
  // One question per quit, two in all.
  EXPECT_EQ(questions_asked(host), 2u) << ::testing::PrintToString(host.lines());
}

TEST_F(HostTest, QuitWithNothingUnsavedEndsWithoutAQuestion) {
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_SCRIPT", quit_script("")}}));
  // Without a drawing the count is 0, and quitting must end the program without calling confirm.
  EXPECT_EQ(run_script(host), 0);
  EXPECT_TRUE(activate_app_action("menu", "quit"));
  EXPECT_EQ(host.wait_for_exit(kStartTimeout), 0);
  EXPECT_EQ(questions_asked(host), 0u) << ::testing::PrintToString(host.lines());
}

TEST_F(HostTest, AFailedContextWritesThePanicLogAndExitsWith101) {
  const auto log = home_ / "tmp" / "vantrel-panic.log";
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_FAIL_CONTEXT", "1"}}));
  // 101 is the exit code the forced context failure must give.
  EXPECT_EQ(host.wait_for_exit(kStartTimeout), 101);

  const std::string shown = host.standard_error();
  const std::string prefix = "Vantrel PANIC: ";
  // Standard error reads: prefix, "panicked at " and a location, the message, a blank line, then
  // one closing error line.
  ASSERT_TRUE(shown.starts_with(prefix + "panicked at ")) << shown;
  const auto blank = shown.find("\n\n");
  ASSERT_NE(blank, std::string::npos) << shown;
  // text is everything between the prefix and the blank line, which is exactly what the panic log
  // must hold.
  const std::string text = shown.substr(prefix.size(), blank - prefix.size());
  EXPECT_TRUE(text.ends_with(":\napplication context failure forced for a test")) << text;
  EXPECT_EQ(shown.substr(blank + 2), "error: building the application context panicked\n");

  EXPECT_EQ(read_bytes(log), text + "\n");
  // Only the permission bits are compared: the log must be readable and writable by its owner
  // alone.
  EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  auto lines = host.lines();
  // Only the start line reaches standard output; initialization never finishes.
  EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines.at(0).find("[info] Vantrel Desktop starting..."), std::string::npos);
}

TEST_F(HostTest, APanicLogPlantedAsALinkIsLeftAlone) {
  const auto target = home_ / "tmp" / "elsewhere.txt";
  { std::ofstream(target) << "not the host's"; }
  // A link stands where the panic log would be written, pointing at a file with known content.
  std::filesystem::create_symlink(target, home_ / "tmp" / "vantrel-panic.log");
  HostProcess host(VANTREL_DESKTOP_EXE, environment({{"VANTREL_TEST_FAIL_CONTEXT", "1"}}));
  EXPECT_EQ(host.wait_for_exit(kStartTimeout), 101);
  // The target keeps its content, so the host did not write through the link, though it still
  // ended with 101.
  EXPECT_EQ(read_bytes(target), "not the host's");
}

}  // namespace
}  // namespace vantrel::testing
