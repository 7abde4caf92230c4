// The native menu bar: its table of submenus and items in both languages, the
// menu built from it for a locale, and the handler of the items chosen.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace vantrel::host {

struct MenuEntry {
  std::string_view submenu;  // the submenu's id
  std::string_view id;
  std::string_view chinese;
  std::string_view english;
  std::string_view accelerator;  // GTK form; empty for none
};

struct SubmenuEntry {
  std::string_view id;
  std::string_view chinese;
  std::string_view english;
};

std::span<const SubmenuEntry> menu_submenus();
std::span<const MenuEntry> menu_entries();

// English labels for exactly "en", Chinese otherwise.
shell::Menu build_native_menu(std::string_view locale);

// Builds the menu for `locale` and installs it (with the tray's show item in
// the same language); the shell's error text when it cannot be installed.
std::optional<std::string> install_native_menu(shell::App& app, std::string_view locale);

// "menu-" + the id with "_" as "-", for the ids of the table other than quit.
std::optional<std::string> menu_event_name(std::string_view id);

// Logs the id; quit asks the page first (request_quit); every other id of
// the table goes to every page as its event with a null payload.
void handle_menu_event(shell::App& app, std::string_view id);

}  // namespace vantrel::host
