/*
 * Holds the build-time configuration in a function-local static, which is built on the first call
 * and returned by reference after that.
 */
#include "context/app_config.h"

namespace vantrel::context {

const AppConfig& app_config() {
  // The version must parse as a semantic version and main_window.page must be a key of the asset
  // table, or build_app_context panics at start-up. With global_page_interface set, the shell's
  // core page script and its hash are added to every HTML page's policy.
  static const AppConfig config{
      .product_name = "Quillmar",
      .version = "0.2.0",
      .identifier = "com.vantrel.desktop",
      .description = "Quillmar Desktop Application",
      .package_name = "vantrel-desktop",
      .main_window = {.label = "main",
                      .page = "/index.html",
                      .title = "Quillmar",
                      .width = 1200,
                      .height = 800,
                      .min_width = 800,
                      .min_height = 600},
      // The last origin is the window shell maker's own; nothing else may be fetched.
      .content_security_policy =
          "default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; style-src 'self' 'unsafe-inline'; "
          "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' https://*.vantrel.com",
      .global_page_interface = true,
      .dev_url = "http://localhost:3000",
      .frontend_dist = "../../web/dist",
      .icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"},
      .minimum_system_version = "14.0",
  };
  return config;
}

}  // namespace vantrel::context
