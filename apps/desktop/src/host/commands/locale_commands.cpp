// Host commands of the page's log and language: both run inline on the main
// thread, where the menu is built.
#include <spdlog/spdlog.h>

#include "host/commands/command_table.h"
#include "host/locale_file.h"
#include "host/native_menu.h"

namespace vantrel::host::commands {
namespace {

shell::CommandResult debug_log(shell::App&, const Arguments& args) {
  spdlog::info("[web] {}", args.at("msg"));
  return shell::CommandResult::success();
}

shell::CommandResult set_app_locale(shell::App& app, const Arguments& args) {
  const std::string locale = normalize_locale(args.at("locale"));
  write_locale(locale_file(app), locale);
  if (auto error = install_native_menu(app, locale)) return shell::CommandResult::failure(*error);
  return shell::CommandResult::success();
}

}  // namespace

std::vector<HostCommand> locale_commands() {
  return {
      {"debug_log", {"msg"}, Runs::Inline, debug_log},
      {"set_app_locale", {"locale"}, Runs::Inline, set_app_locale},
  };
}

}  // namespace vantrel::host::commands
