#include "assets/inline_scripts.h"

#include <gtest/gtest.h>

#include "assets/script_hash.h"

namespace vantrel::assets {
namespace {

struct Case {
  const char* html;
  std::vector<std::string> scripts;
};

TEST(InlineScripts, FindsTheTextOfScriptsWithoutSrc) {
  const Case cases[] = {
      {"<html><body>no scripts</body></html>", {}},
      {"<script type=\"module\" src=\"/a.js\"></script>", {}},
      {"<script>a()</script><script src=x.js></script><script>\n b();\n</script>", {"a()", "\n b();\n"}},
      {"<SCRIPT type='text/javascript'>c()</SCRIPT>", {"c()"}},
      // An attribute value that mentions src is not a src attribute.
      {"<script data-note=\"src=x\">d()</script>", {"d()"}},
      {"<script data-src=\"x\">e()</script>", {"e()"}},
      // A ">" inside a quoted value does not end the tag.
      {"<script data-x=\"a>b\">f()</script>", {"f()"}},
      {"<scripts>not a script</scripts>", {}},
      {"<script>unterminated", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(inline_scripts(c.html), c.scripts) << c.html;
}

TEST(ScriptHash, IsTheBase64Sha256InHashSourceForm) {
  // The example of the content-security policy's own documentation.
  EXPECT_EQ(csp_script_hash("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

}  // namespace
}  // namespace vantrel::assets
