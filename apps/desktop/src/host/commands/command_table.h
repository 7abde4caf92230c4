// The host commands: one table of named commands, each with the string
// arguments it takes, whether it runs inline on the main thread or as a task,
// and its handler. The families live one per file beside this one; the router
// (host/command_router.cpp) looks requests up here.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace vantrel::host::commands {

enum class Runs { Inline, Task };

// A request's arguments, every one a string, checked before the command runs.
using Arguments = std::map<std::string, std::string, std::less<>>;

using Handler = shell::CommandResult (*)(shell::App& app, const Arguments& args);

struct HostCommand {
  std::string_view name;
  std::vector<std::string_view> arguments;
  Runs runs;
  Handler run;
};

// The families, each in its own file.
std::vector<HostCommand> locale_commands();
std::vector<HostCommand> window_commands();
std::vector<HostCommand> file_commands();
std::vector<HostCommand> conversion_commands();
std::vector<HostCommand> clipboard_commands();

// Every host command; names are exact and case-sensitive.
const std::vector<HostCommand>& host_commands();
const HostCommand* find_host_command(std::string_view name);

// The command's arguments, taken out of the request's JSON object, or the
// shell's argument error for a missing or ill-typed one.
std::optional<std::string> read_arguments(const HostCommand& command, nlohmann::json& args, Arguments& out);

}  // namespace vantrel::host::commands
