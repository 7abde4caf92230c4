// The window shell on GTK 3 and WebKitGTK 4.1.
#pragma once

#include <memory>

#include "shell/shell.h"

namespace vantrel::shell {

std::unique_ptr<Builder> make_gtk_builder();

}  // namespace vantrel::shell
