// How a command is made, and the traits the session asks about when it starts
// or finishes one. The command table gives every name its factory; several
// names may share one (LEADER and MLEADER, XREF and XREFLIST), and the three
// external-reference modes are three factories of one command type.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "cad/command/interactive_command.h"
#include "cad/core/entities.h"

namespace cad {

using MakeCommand = std::unique_ptr<InteractiveCommand> (*)();
// The entity a script call draws at once from its numbers, or nothing when
// there are too few of them.
using DrawFromNumbers = std::optional<EntityRecord> (*)(std::span<const double> numbers);

struct CommandFactory {
  // Names the factory: the command it makes ("MLEADER" for LEADER as well).
  std::string_view id;
  // A fresh command in its initial state. Null while this engine has no
  // object for the command: scripts and aliases still count the name as a
  // command, but starting it reports it unknown.
  MakeCommand make = nullptr;
  // Offered the current selection when started by its own name (an alias
  // such as E starts ERASE without it).
  bool takes_preselection = false;
  // A click that completes the command starts the next one of the same kind
  // at the clicked point: consecutive LINE clicks draw connected segments.
  bool chains = false;
  // Scripted by its own name with enough numbers, the command draws at once
  // instead of starting.
  DrawFromNumbers draw_from_numbers = nullptr;
};

template <class Command>
std::unique_ptr<InteractiveCommand> make_command_object() {
  return std::make_unique<Command>();
}

// The command a factory makes, or null for one this engine does not build.
inline std::unique_ptr<InteractiveCommand> make_command(const CommandFactory& factory) {
  return factory.make ? factory.make() : nullptr;
}

}  // namespace cad
