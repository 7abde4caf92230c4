/*
 * Tests ContentSecurityPolicy parsing and rewriting. Parsing the configured policy and reading it
 * back with text() gives the same text. with_script_hashes adds each distinct hash to script-src,
 * and malformed input throws std::invalid_argument.
 */
#include "context/security_policy.h"

#include <gtest/gtest.h>

#include "context/app_config.h"

namespace vantrel::context {
namespace {

TEST(SecurityPolicy, TheConfiguredPolicyReadsBackUnchanged) {
  const auto& text = app_config().content_security_policy;
  EXPECT_EQ(ContentSecurityPolicy::parse(text).text(), text);
  EXPECT_TRUE(
      text.starts_with("default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
                       "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
                       "font-src 'self' data:; connect-src 'self' https://*."));
}

TEST(SecurityPolicy, AddsHashesToScriptSrcOnce) {
  // The doubled spaces and the blank before ';' are normalised away in the rewritten text.
  auto policy = ContentSecurityPolicy::parse("default-src 'self';  script-src 'self' ; img-src data:");
  // 'sha256-A' appears twice but is added once, in order of first appearance.
  const std::vector<std::string> hashes{"'sha256-A'", "'sha256-B'", "'sha256-A'"};
  EXPECT_EQ(policy.with_script_hashes(hashes),
            "default-src 'self'; script-src 'self' 'sha256-A' 'sha256-B'; img-src data:");
}

TEST(SecurityPolicy, WithoutScriptSrcHashesExtendDefaultSrc) {
  auto policy = ContentSecurityPolicy::parse("default-src 'self' data:");
  const std::vector<std::string> hashes{"'sha256-A'"};
  // With no script-src, a script-src is appended that copies default-src's sources and then adds
  // the hashes.
  EXPECT_EQ(policy.with_script_hashes(hashes), "default-src 'self' data:; script-src 'self' data: 'sha256-A'");
}

TEST(SecurityPolicy, RefusesMalformedPolicies) {
  // Each text is rejected: empty, only separators, a bad directive name, a repeated directive,
  // comma-joined sources and a control byte.
  for (const char* text : {"", " ; ;", "default_src 'self'", "default-src 'self'; default-src data:",
                           "connect-src https://a.example,https://b.example", "img-src \x01"}) {
    EXPECT_THROW(ContentSecurityPolicy::parse(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace vantrel::context
