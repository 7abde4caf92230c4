// The window-shell commands the page may call: one capability, bound to the
// main window, listing each allowed command as "plugin:<group>|<command>".
// The host's own commands are routed before this set is consulted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::context {

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> commands;
  // File-system scope of the allowed file-system commands, in the shell's path
  // variables: the application's own folders and everything inside them.
  std::vector<std::string> fs_scope;
};

class PermissionSet {
 public:
  explicit PermissionSet(std::vector<Capability> capabilities) : capabilities_(std::move(capabilities)) {}

  bool allows(std::string_view window_label, std::string_view command) const;
  const std::vector<Capability>& capabilities() const { return capabilities_; }

 private:
  std::vector<Capability> capabilities_;
};

PermissionSet default_permission_set();

}  // namespace vantrel::context
