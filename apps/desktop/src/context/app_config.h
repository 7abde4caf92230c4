// The desktop application's configuration, fixed at build time: product
// identity, the main window, the page's content-security policy, build and
// bundle settings.
#pragma once

#include <string>
#include <vector>

#include "shell/window_spec.h"

namespace vantrel::context {

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;  // names the configuration directory
  std::string description;
  std::string package_name;
  shell::WindowSpec main_window;
  std::string content_security_policy;
  bool global_page_interface = false;
  std::string dev_url;        // only for building
  std::string frontend_dist;  // only for building, relative to the host's source folder
  std::vector<std::string> icons;
  std::string minimum_system_version;
};

const AppConfig& app_config();

}  // namespace vantrel::context
