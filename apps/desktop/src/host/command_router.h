// The host's command router: the commands the page sends to the host itself,
// by exact name. Whatever it does not take is left to the window shell (which
// checks it against the permission set).
#pragma once

#include "shell/shell.h"

namespace vantrel::host {

bool route_host_command(shell::App& app, shell::CommandRequest& request, const shell::Reply& reply);

}  // namespace vantrel::host
