#include "host/command_router.h"

namespace vantrel::host {

bool route_host_command(shell::App&, const shell::CommandRequest&, const shell::Reply&) {
  // The host commands (file, chooser, clipboard, locale and conversion
  // commands) are added here by name; until then every request goes to the shell.
  return false;
}

}  // namespace vantrel::host
