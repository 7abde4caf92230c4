// The application context: everything the window shell needs to run the
// program, assembled once at start-up from the build-time configuration, the
// permission set and the asset table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "context/app_config.h"
#include "context/permissions.h"
#include "context/security_policy.h"
#include "context/semver.h"

namespace vantrel::context {

struct AppContext {
  AppConfig config;
  SemVer version;
  ContentSecurityPolicy policy;
  PermissionSet permissions;
  std::shared_ptr<const assets::AssetTable> assets;
  // The shell's global page scripts and their hash sources for the policy.
  std::vector<std::string> global_scripts;
  std::vector<std::string> global_hashes;
};

struct ContextOptions {
  // Set only by the host's tests, to check the start-up failure path.
  bool forced_failure = false;
};

// Panics (see host/panic.h) when the configuration does not hold together: an
// unparsable version or policy, a duplicate asset key, no main page.
AppContext build_app_context(const AppConfig& config, assets::EmbeddedAssets assets, ContextOptions options = {});

}  // namespace vantrel::context
