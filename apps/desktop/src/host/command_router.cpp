/*
 * Looks up a page command among the host's own commands and checks its arguments. It then runs the
 * command at once or as a task, answering through reply whenever it takes the command.
 */
#include "host/command_router.h"

#include "host/commands/command_table.h"

namespace vantrel::host {

bool route_host_command(shell::App& app, shell::CommandRequest& request, const shell::Reply& reply) {
  const commands::HostCommand* command = commands::find_host_command(request.name);
  // false means the name is not a host command; reply is not called and the request is left to the
  // shell.
  if (!command) return false;
  commands::Arguments args;
  if (auto error = commands::read_arguments(*command, request.args, args)) {
    reply(shell::CommandResult::failure(*error));
    return true;
  }
  if (command->runs == commands::Runs::Inline) {
    reply(command->run(app, args));
  } else {
    // The task holds app by reference, so app must outlive it; the function, arguments and reply
    // are moved or copied in because this frame returns first.
    app.run_task([&app, run = command->run, args = std::move(args), reply] { reply(run(app, args)); });
  }
  return true;
}

}  // namespace vantrel::host
