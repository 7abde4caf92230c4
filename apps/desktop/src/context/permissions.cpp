/*
 * Builds the default permission set, a single capability bound to the main window, and answers
 * whether a window may call a command. A command is allowed when some capability lists both the
 * window label and the full command string. Both matches are exact string comparisons, with no
 * patterns. The default capability also carries a file-system scope over the application's own
 * folders.
 */
#include "context/permissions.h"

#include <algorithm>
#include <utility>

namespace vantrel::context {

// An empty set allows nothing. A capability whose window list lacks the label refuses the call
// even when the command is listed.
bool PermissionSet::allows(std::string_view window_label, std::string_view command) const {
  return std::any_of(capabilities_.begin(), capabilities_.end(), [&](const Capability& capability) {
    return std::find(capability.windows.begin(), capability.windows.end(), window_label) != capability.windows.end() &&
           std::find(capability.commands.begin(), capability.commands.end(), command) != capability.commands.end();
  });
}

PermissionSet default_permission_set() {
  // Nothing of the clipboard plugin: the host's own clipboard commands serve.
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> kAllowed{
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "version", "shell_version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs",
       {"exists", "mkdir", "open", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
        "read_text_file_lines_next", "write", "write_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"shell", {"open"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window", {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
                  "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
                  "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
                  "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
                  "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
                  "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
                  "scale_factor",       "scene_identifier",   "theme",           "title"}},
  };
  // Only a window labelled "main" passes allows for this capability, which is the label the
  // configuration gives the main window.
  Capability capability{.identifier = "main-capability", .windows = {"main"}, .commands = {}, .fs_scope = {}};
  for (const auto& [group, commands] : kAllowed) {
    for (auto command : commands) {
      // Example: group "fs" and command "read_file" give "plugin:fs|read_file".
      capability.commands.push_back("plugin:" + std::string(group) + "|" + std::string(command));
    }
  }
  // The bare folders come first, one entry for each of the five.
  for (const char* folder : {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}) {
    capability.fs_scope.push_back(folder);
  }
  for (const char* folder : {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}) {
    capability.fs_scope.push_back(std::string(folder) + "/**");
  }
  return PermissionSet({std::move(capability)});
}

}  // namespace vantrel::context
