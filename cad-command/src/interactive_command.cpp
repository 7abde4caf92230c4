/*
 * Supplies name lookups for command statuses and preview types, and the default bodies of
 * InteractiveCommand's optional operations. Each handler here answers ignored, each query answers
 * false or nothing, and each hook does nothing. A command type therefore overrides only what it
 * handles.
 */
#include "cad/command/interactive_command.h"

#include <array>

namespace cad {

std::string_view command_status_name(CommandStatus status) {
  static constexpr std::array<std::string_view, 5> kNames = {"Inactive", "Active", "Running", "Completed",
                                                             "Cancelled"};
  const auto index = static_cast<std::size_t>(status);
  // A status value beyond the table falls back to "Inactive" rather than reading past it.
  return index < kNames.size() ? kNames[index] : "Inactive";
}

std::string_view preview_type_name(PreviewType type) {
  static constexpr std::array<std::string_view, 10> kNames = {"Line",     "Circle",   "Arc",     "Rectangle", "Polygon",
                                                              "Polyline", "Ellipse", "Spline", "XLine",     "Point"};
  // The table is indexed by the enum value, so its ten names must keep PreviewType's order.
  return kNames[static_cast<std::size_t>(type)];
}

// What a command type gets for the operations it does not provide.
StepOutcome InteractiveCommand::handle_window_select(double, double, double, double, bool, Document&) {
  return StepOutcome::ignored();
}
StepOutcome InteractiveCommand::handle_text(std::string_view, Document&) { return StepOutcome::ignored(); }
StepOutcome InteractiveCommand::handle_value(double, Document&) { return StepOutcome::ignored(); }
StepOutcome InteractiveCommand::handle_selection(std::string_view, Document&) { return StepOutcome::ignored(); }
// False tells the caller that the command took no preselection.
bool InteractiveCommand::use_preselection(std::string_view) { return false; }
void InteractiveCommand::on_start(const Document&) {}
std::optional<PreviewRecord> InteractiveCommand::preview_geometry() const { return std::nullopt; }
std::optional<EntityId> InteractiveCommand::last_point() const { return std::nullopt; }
bool InteractiveCommand::seed_point(double, double) { return false; }
void InteractiveCommand::after_commit(Document&) {}
bool InteractiveCommand::wants_preselection() const { return false; }
bool InteractiveCommand::completes_immediately() const { return false; }
void InteractiveCommand::use_environment(const CommandEnvironment&) {}

}  // namespace cad
