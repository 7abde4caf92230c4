// What a load tells the user of a file that loaded with something missing,
// shared by the readers of every format.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace cad {

// How the warning of a load begins when the file ends before all that it
// announces (cut short in a copy or a transfer): the page tells that
// warning by this beginning, whatever detail follows.
inline constexpr std::string_view kEndedEarlyWarning = "File ended early";

// The warning of a load that left out entities holding values the drawing
// cannot hold, with their count by type ("CIRCLE: 2, LINE: 1").
inline std::string refused_values_warning(const std::map<std::string, std::size_t>& by_type) {
  std::size_t total = 0;
  std::string types;
  for (const auto& [type, count] : by_type) {
    total += count;
    types += (types.empty() ? "" : ", ") + type + ": " + std::to_string(count);
  }
  return std::to_string(total) + (total == 1 ? " entity was" : " entities were") +
         " left out for a value that is not a finite number or a size its kind cannot have (" + types + ")";
}

}  // namespace cad
