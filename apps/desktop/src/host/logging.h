// The host's logging: formatted lines on standard output at INFO and above,
// with GLib's log records (GTK, WebKit, GIO) forwarded into the same logger.
#pragma once

namespace vantrel::host {

// False when a global logger was already installed in this process.
bool install_logging();

}  // namespace vantrel::host
