// Host commands of the DWG conversion and its converter probe.
#include "host/commands/command_table.h"
#include "host/dwg_converter.h"

namespace vantrel::host::commands {
namespace {

shell::CommandResult convert(shell::App&, const Arguments& args) {
  auto converted = convert_dwg_to_dxf(args.at("path"));
  if (!converted.text) return shell::CommandResult::failure(converted.error);
  return shell::CommandResult::success(std::move(*converted.text));
}

shell::CommandResult check_dwg_converter(shell::App&, const Arguments&) {
  auto found = find_dwg_converter();
  nlohmann::json candidates = nlohmann::json::array();
  for (auto candidate : kConverterCandidates) candidates.push_back(candidate);
  // The keys' own order (available, candidates, isOda, tool) is the order asked for.
  return shell::CommandResult::success({
      {"available", found.has_value()},
      {"candidates", candidates},
      {"isOda", found && found->is_oda},
      {"tool", found ? found->tool : ""},
  });
}

}  // namespace

std::vector<HostCommand> conversion_commands() {
  return {
      {"convert_dwg_to_dxf", {"path"}, Runs::Task, convert},
      {"check_dwg_converter", {}, Runs::Task, check_dwg_converter},
  };
}

}  // namespace vantrel::host::commands
