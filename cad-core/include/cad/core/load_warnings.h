// What a load tells the user of a file that loaded with something missing,
// shared by the readers of every format.
#pragma once

#include <string_view>

namespace cad {

// How the warning of a load begins when the file ends before all that it
// announces (cut short in a copy or a transfer): the page tells that
// warning by this beginning, whatever detail follows.
inline constexpr std::string_view kEndedEarlyWarning = "File ended early";

}  // namespace cad
