/*
 * Assembles the application context in one pass. Any std::invalid_argument raised by version
 * parsing, policy parsing, asset indexing or the main-page check is turned into a panic.
 */
#include "context/app_context.h"

#include <stdexcept>

#include "assets/script_hash.h"
#include "host/panic.h"
#include "shell/page_interface.h"

namespace vantrel::context {

AppContext build_app_context(const AppConfig& config, assets::EmbeddedAssets embedded, ContextOptions options) {
  // The forced failure panics before any parsing, so tests reach the same exit path without a
  // broken configuration.
  if (options.forced_failure) host::panic("application context failure forced for a test");
  try {
    auto version = parse_semver(config.version);
    auto policy = ContentSecurityPolicy::parse(config.content_security_policy);
    auto table = std::make_shared<const assets::AssetTable>(embedded);
    // The check here makes a missing main page fail at start-up rather than at the first request.
    if (!table->contains(config.main_window.page)) {
      throw std::invalid_argument("the asset table has no " + config.main_window.page);
    }
    std::vector<std::string> scripts;
    if (config.global_page_interface) scripts.emplace_back(shell::core_page_script());
    std::vector<std::string> hashes;
    // Each hash is taken over the exact script text, so the page must receive the script unchanged
    // for the browser's check to match.
    for (const auto& script : scripts) hashes.push_back(assets::csp_script_hash(script));
    return AppContext{config,           std::move(version), std::move(policy), default_permission_set(),
                      std::move(table), std::move(scripts), std::move(hashes)};
  } catch (const std::invalid_argument& error) {
    host::panic(error.what());
  }
}

}  // namespace vantrel::context
