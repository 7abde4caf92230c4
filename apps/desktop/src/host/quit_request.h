// Quitting the program. Only the main window's page knows whether a drawing
// has unsaved changes, so it is asked first: it puts the question closing a
// document's tab puts, and the process ends on its yes. A page without an
// answer (not started yet, or gone) does not hold the quit up.
#pragma once

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace vantrel::host {

// The page function that answers; its false keeps the program running.
inline constexpr std::string_view kConfirmQuitCallback = "__vantrel_confirm_quit";

// The body of the async function run in the page for its answer: false only
// when the user chose to keep the drawings.
std::string confirm_quit_script();

// Every way of quitting comes here: asks the main window's page, then ends
// the process with code 0 unless the page answered false.
void request_quit(shell::App& app);

}  // namespace vantrel::host
