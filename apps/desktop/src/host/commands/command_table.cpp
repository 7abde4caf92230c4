/*
 * Builds the host command table once from the five family functions and answers lookups by exact
 * name. Before a handler runs, read_arguments moves the request's string arguments out of its JSON
 * into an Arguments map, so each handler can call `at` on any key it declared.
 */
#include "host/commands/command_table.h"

#include <algorithm>

namespace vantrel::host::commands {

const std::vector<HostCommand>& host_commands() {
  // The lambda runs once, on the first call, even with concurrent callers. A name repeated across
  // families would be kept twice, and the lookup would return the first.
  static const std::vector<HostCommand> table = [] {
    std::vector<HostCommand> all;
    for (auto family : {locale_commands, window_commands, file_commands, conversion_commands, clipboard_commands}) {
      auto commands = family();
      all.insert(all.end(), commands.begin(), commands.end());
    }
    return all;
  }();
  return table;
}

const HostCommand* find_host_command(std::string_view name) {
  const auto& table = host_commands();
  auto found =
      std::find_if(table.begin(), table.end(), [&](const HostCommand& command) { return command.name == name; });
  // The returned pointer stays valid for the program's life, since the table is a function-local
  // static that is never changed after it is built.
  return found == table.end() ? nullptr : &*found;
}

// Keys are checked in declared order and the first bad one stops the read; a null value counts as
// missing. Each string is moved out of `args`, leaving it emptied. Example: {"path": 3} for
// read_dxf_file gives "invalid args `path` for command `read_dxf_file`: invalid type: number,
// expected a string". A command with no arguments accepts any JSON.
std::optional<std::string> read_arguments(const HostCommand& command, nlohmann::json& args, Arguments& out) {
  for (auto key : command.arguments) {
    auto problem = [&](std::string_view what) {
      return "invalid args `" + std::string(key) + "` for command `" + std::string(command.name) +
             "`: " + std::string(what);
    };
    auto value = args.is_object() ? args.find(key) : args.end();
    if (!args.is_object() || value == args.end() || value->is_null()) {
      return problem("command " + std::string(command.name) + " missing required key " + std::string(key));
    }
    if (!value->is_string()) return problem("invalid type: " + std::string(value->type_name()) + ", expected a string");
    out.emplace(std::string(key), std::move(value->get_ref<std::string&>()));
  }
  return std::nullopt;
}

}  // namespace vantrel::host::commands
