// Turns a registry factory into a fresh command object in its initial state.
#pragma once

#include <memory>

#include "cad/command/command_factory.h"
#include "cad/command/interactive_command.h"

namespace cad {

// A new command, or null for a factory whose command is not built into this
// engine.
std::unique_ptr<InteractiveCommand> make_command(CommandFactory factory);

}  // namespace cad
