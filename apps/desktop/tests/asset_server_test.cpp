/*
 * Checks AssetServer against the embedded asset table and the fixture web build. The tests cover
 * which key each request is served from, its content type and bytes, the order of the fallback
 * keys, and the content security policy on HTML pages. One test also checks that a table with no
 * main page answers 404.
 */
#include "assets/asset_server.h"

#include <gtest/gtest.h>

#include "assets/script_hash.h"
#include "context/app_config.h"
#include "test_files.h"

namespace vantrel::assets {
namespace {

using testing::kFixtureDist;

class AssetServerTest : public ::testing::Test {
 protected:
  AssetTable table_{embedded_assets()};
  // The server gets the app's configured policy and one global script hash, which
  // PutsThePolicyWithThePagesHashesOnHtmlPagesOnly expects after each page's own hashes.
  AssetServer server_{table_,
                      context::ContentSecurityPolicy::parse(context::app_config().content_security_policy),
                      {"'sha256-GLOBAL'"}};
};

TEST_F(AssetServerTest, ServesRequestsWithTheirFallbacks) {
  struct Case {
    const char* request;
    const char* served;
    const char* type;
  };
  // "/drawings/42" and "/missing.js" match no earlier candidate and fall through to "/index.html".
  // "%2E" is decoded to ".", the query and fragment are dropped, and "sw.js" without its slash is
  // served as "/sw.js".
  const Case cases[] = {
      {"/index.html", "/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"/oauth-callback", "/oauth-callback.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/drawings/42", "/index.html", "text/html"},
      {"/missing.js", "/index.html", "text/html"},
      {"/index.html?lang=en#top", "/index.html", "text/html"},
      {"/assets/app%2Ecss", "/assets/app.css", "text/css"},
      {"/assets/app.js", "/assets/app.js", "text/javascript"},
      {"/assets/engine.wasm", "/assets/engine.wasm", "application/wasm"},
      {"/manifest.json", "/manifest.json", "application/json"},
      {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
      {"/favicon-32.png", "/favicon-32.png", "image/png"},
      {"/sw.js", "/sw.js", "text/javascript"},
      {"sw.js", "/sw.js", "text/javascript"},
  };
  for (const auto& c : cases) {
    auto response = server_.serve(c.request);
    EXPECT_EQ(response.status, 200) << c.request;
    EXPECT_EQ(response.served_key, c.served) << c.request;
    EXPECT_EQ(response.content_type, c.type) << c.request;
    // The body must equal the fixture file under the served key, with the key's leading "/"
    // removed to form a relative path.
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
              testing::read_bytes(kFixtureDist / std::string(c.served).substr(1)))
        << c.request;
  }
}

TEST_F(AssetServerTest, TriesTheFallbacksInOrder) {
  using Keys = std::vector<std::string>;
  // The order is the exact key, then ".html", then "/index.html" under it, and "/index.html" last.
  // "/" gets only two candidates, and "/index.html" gets no final fallback.
  EXPECT_EQ(AssetServer::candidates("/x"), (Keys{"/x", "/x.html", "/x/index.html", "/index.html"}));
  EXPECT_EQ(AssetServer::candidates("/x/"), (Keys{"/x/", "/x.html", "/x/index.html", "/index.html"}));
  EXPECT_EQ(AssetServer::candidates("/"), (Keys{"/", "/index.html"}));
  EXPECT_EQ(AssetServer::candidates("/index.html"),
            (Keys{"/index.html", "/index.html.html", "/index.html/index.html"}));
}

TEST_F(AssetServerTest, PutsThePolicyWithThePagesHashesOnHtmlPagesOnly) {
  const std::string base = context::app_config().content_security_policy;
  const std::string script_src = "script-src 'self' 'unsafe-inline' 'unsafe-eval'";
  auto with = [&](const std::string& hashes) {
    std::string policy = base;
    // This requires the base policy to contain script_src exactly; otherwise find gives npos and
    // replace throws std::out_of_range.
    policy.replace(policy.find(script_src), script_src.size(), script_src + hashes);
    return policy;
  };
  EXPECT_EQ(server_.serve("/index.html").content_security_policy, with(" 'sha256-GLOBAL'"));
  EXPECT_EQ(server_.serve("/oauth-callback").content_security_policy,
            with(" " + csp_script_hash("window.callbackRan = true;") + " 'sha256-GLOBAL'"));
  // "/nowhere" falls back to "/index.html", so it carries that page's policy.
  EXPECT_EQ(server_.serve("/nowhere").content_security_policy, with(" 'sha256-GLOBAL'"));
  // Files that are not HTML carry no policy at all.
  EXPECT_FALSE(server_.serve("/assets/app.js").content_security_policy);
  EXPECT_FALSE(server_.serve("/assets/engine.wasm").content_security_policy);
}

TEST(AssetServer, AnswersNotFoundWithoutAMainPage) {
  AssetTable empty({{}, {}});
  AssetServer server(empty, context::ContentSecurityPolicy::parse("default-src 'self'"), {});
  // With no "/index.html" to fall back to, the answer is 404 with an empty body and no served key.
  auto response = server.serve("/anything");
  EXPECT_EQ(response.status, 404);
  EXPECT_TRUE(response.body.empty());
  EXPECT_TRUE(response.served_key.empty());
}

}  // namespace
}  // namespace vantrel::assets
