// What a command answers to a click that picks nothing within reach: it says
// so under its own name and stays at the same prompt.
#pragma once

#include <string>
#include <string_view>

#include "cad/command/interactive_command.h"

namespace cad {

inline StepOutcome missed_pick(std::string_view command_name) {
  return StepOutcome::notice(std::string(command_name) + ": 未命中对象");
}

}  // namespace cad
