/*
 * Registers the shell's plugins and handlers on the builder and builds the application context on
 * the context thread. Only then does it run the shell with a configuration drawn from that
 * context. A failure while building the context, or an error from the run, becomes kPanicExitCode,
 * with the panic reported once.
 */
#include "host/startup.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "assets/asset_server.h"
#include "context/app_context.h"
#include "host/command_router.h"
#include "host/context_thread.h"
#include "host/panic.h"
#include "host/setup.h"
#include "host/window_behaviour.h"

namespace vantrel::host {
namespace {

shell::ShellConfig shell_config(const context::AppContext& context, const TestHooks& hooks) {
  auto server = std::make_shared<assets::AssetServer>(*context.assets, context.policy, context.global_hashes);
  auto table = context.assets;  // the server refers to the table: keep it alive with it
  // This copy is owned by the permission check's closure rather than borrowed from the context.
  auto permissions = std::make_shared<context::PermissionSet>(context.permissions);
  return shell::ShellConfig{
      .identifier = context.config.identifier,
      .windows = {context.config.main_window},
      .serve_asset = [server, table](std::string_view path) { return server->serve(path); },
      .permits = [permissions](std::string_view label,
                               std::string_view command) { return permissions->allows(label, command); },
      .page_scripts = context.global_scripts,
      .data_folder = context.config.identifier,
      .test = hooks.seams,
  };
}

}  // namespace

int run_host(shell::Builder& builder, assets::EmbeddedAssets assets, const TestHooks& hooks) {
  spdlog::info("Vantrel Desktop starting...");

  builder.add_plugin({shell::PluginKind::Dialog, {}});
  builder.add_plugin({shell::PluginKind::FileSystem, {}});
  builder.add_plugin({shell::PluginKind::Shell, {}});
  builder.add_plugin({shell::PluginKind::Clipboard, {}});
  builder.add_plugin({shell::PluginKind::SingleInstance, handle_second_instance});

  // Copied so that the window-event handler keeps its own script rather than referring into hooks.
  const std::string test_script = hooks.script;
  builder.on_window_event([test_script](shell::App& app, shell::Window& window, shell::WindowEvent event) {
    if (event == shell::WindowEvent::CloseRequested) return handle_close_request(app, window);
    if (event == shell::WindowEvent::PageLoaded && !test_script.empty() && window.label() == kMainWindow) {
      run_test_script(window, test_script);
    }
    return false;
  });
  builder.on_setup(run_setup);
  builder.on_command(route_host_command);

  std::optional<context::AppContext> context;
  try {
    // A false result means the build panicked on the context thread. A Panic thrown here was
    // already reported by panic(), so both cases only map to kPanicExitCode.
    bool built = run_on_context_thread([&] {
      context = context::build_app_context(context::app_config(), assets, {.forced_failure = hooks.fail_context});
    });
    if (!built) {
      std::fputs("error: building the application context panicked\n", stderr);
      return kPanicExitCode;
    }
  } catch (const Panic&) {
    return kPanicExitCode;
  }

  auto outcome = builder.run(shell_config(*context, hooks));
  if (outcome.error) {
    try {
      // panic() writes the shell's error to the panic log and standard error and then throws. The
      // throw is caught at once to turn it into the exit code.
      panic(*outcome.error);
    } catch (const Panic&) {
      return kPanicExitCode;
    }
  }
  return outcome.exit_code;
}

}  // namespace vantrel::host
