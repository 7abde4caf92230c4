/*
 * Unit tests for the application context: semantic-version parsing, the default permission set
 * granted to the shell, and build_app_context. build_app_context joins the configuration, its
 * content security policy and the embedded assets, and must raise host::Panic when they disagree.
 */
#include <gtest/gtest.h>

#include "assets/script_hash.h"
#include "context/app_context.h"
#include "host/panic.h"
#include "shell/page_interface.h"

namespace vantrel::context {
namespace {

TEST(SemVer, ParsesSemanticVersionsOnly) {
  auto version = parse_semver("0.2.0");
  EXPECT_EQ(version.major, 0u);
  EXPECT_EQ(version.minor, 2u);
  EXPECT_EQ(version.patch, 0u);
  auto full = parse_semver("1.10.3-beta.2+build-7");
  EXPECT_EQ(full.minor, 10u);
  EXPECT_EQ(full.pre_release, "beta.2");
  EXPECT_EQ(full.build, "build-7");
  // Each of these must be rejected: too few or too many parts, a leading zero, letters, an empty
  // pre-release or pre-release segment, an empty build, leading space and a negative part.
  for (const char* bad :
       {"", "0.2", "0.2.0.1", "01.2.0", "a.b.c", "1.2.3-", "1.2.3-beta..1", "1.2.3+", " 1.2.3", "1.2.-3"}) {
    EXPECT_THROW(parse_semver(bad), std::invalid_argument) << bad;
  }
}

TEST(PermissionSet, AllowsTheListedShellCommandsToTheMainWindowOnly) {
  auto permissions = default_permission_set();
  ASSERT_EQ(permissions.capabilities().size(), 1u);
  // The single capability lists 106 commands; only the window labelled main gets them, and any
  // other label, such as a second drawing window, is refused.
  EXPECT_EQ(permissions.capabilities()[0].commands.size(), 106u);
  for (const char* command : {"plugin:window|title", "plugin:window|inner_size", "plugin:app|shell_version",
                              "plugin:event|listen", "plugin:fs|read_text_file", "plugin:dialog|save",
                              "plugin:shell|open", "plugin:menu|set_as_app_menu", "plugin:tray|set_tooltip"}) {
    EXPECT_TRUE(permissions.allows("main", command)) << command;
    EXPECT_FALSE(permissions.allows("drawing-2", command)) << command;
  }
  // Unlisted commands and near-misses both fail: a missing plugin prefix, a trailing space and a
  // bare command name are refused, so matching is exact.
  for (const char* command :
       {"plugin:clipboard-manager|read_text", "plugin:clipboard-manager|write_text", "plugin:dialog|ask",
        "plugin:fs|remove", "plugin:window|close", "window|title", "plugin:window|title ", "read_dxf_file"}) {
    EXPECT_FALSE(permissions.allows("main", command)) << command;
  }
}

TEST(PermissionSet, ScopesFileAccessToTheApplicationsOwnFolders) {
  const auto& scope = default_permission_set().capabilities()[0].fs_scope;
  EXPECT_EQ(scope, (std::vector<std::string>{"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG",
                                             "$APPCONFIG/**", "$APPDATA/**", "$APPLOCALDATA/**", "$APPCACHE/**",
                                             "$APPLOG/**"}));
}

TEST(AppContext, AssemblesTheConfigurationPolicyAndAssets) {
  auto context = build_app_context(app_config(), assets::embedded_assets());
  EXPECT_EQ(context.config.product_name, "Quillmar");
  EXPECT_EQ(context.config.identifier, "com.vantrel.desktop");
  EXPECT_EQ(context.config.main_window.label, "main");
  EXPECT_EQ(context.config.main_window.page, "/index.html");
  EXPECT_EQ(context.version.minor, 2u);
  EXPECT_EQ(context.policy.text(), app_config().content_security_policy);
  EXPECT_TRUE(context.assets->contains("/index.html"));
  // The core page script is the only global script, and its hash from csp_script_hash is the only
  // global hash.
  ASSERT_EQ(context.global_scripts.size(), 1u);
  EXPECT_EQ(context.global_scripts[0], shell::core_page_script());
  EXPECT_EQ(context.global_hashes, std::vector<std::string>{assets::csp_script_hash(shell::core_page_script())});
}

TEST(AppContext, PanicsOnAConfigurationThatDoesNotHoldTogether) {
  auto bad_version = app_config();
  bad_version.version = "0.2";
  EXPECT_THROW(build_app_context(bad_version, assets::embedded_assets()), host::Panic);
  auto bad_policy = app_config();
  // A policy that repeats a directive does not hold together and must panic.
  bad_policy.content_security_policy = "script-src 'self'; script-src data:";
  EXPECT_THROW(build_app_context(bad_policy, assets::embedded_assets()), host::Panic);
  auto no_page = app_config();
  no_page.main_window.page = "/main.html";
  EXPECT_THROW(build_app_context(no_page, assets::embedded_assets()), host::Panic);
  // forced_failure makes the build panic even on a valid configuration.
  EXPECT_THROW(build_app_context(app_config(), assets::embedded_assets(), {.forced_failure = true}), host::Panic);
}

}  // namespace
}  // namespace vantrel::context
