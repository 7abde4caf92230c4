/*
 * Holds the bilingual menu table, builds the shell's menu from it for a locale, and turns the item
 * ids the shell reports back into page events. The order of the submenus comes from kSubmenus, and
 * the order of items within each comes from kEntries. Only the quit id goes to the quit request
 * instead of the page. Every label choice goes through normalize_locale, so any locale other than
 * exactly "en" shows Chinese.
 */
#include "host/native_menu.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "host/locale_file.h"
#include "host/quit_request.h"

namespace vantrel::host {
namespace {

// These ids must match the submenu field of kEntries. An entry whose submenu id appears in no row
// here is never built into the menu.
constexpr std::array<SubmenuEntry, 5> kSubmenus{{
    {"file", "文件", "File"},
    {"edit", "编辑", "Edit"},
    {"view", "视图", "View"},
    {"tools", "工具", "Tools"},
    {"help", "帮助", "Help"},
}};

// "CmdOrCtrl" is <Primary>: Control here.
constexpr std::array<MenuEntry, 24> kEntries{{
    {"file", "open", "打开", "Open", "<Primary>o"},
    {"file", "save", "保存", "Save", "<Primary>s"},
    {"file", "save_as", "另存为...", "Save As...", "<Primary><Shift>s"},
    {"file", "new_window", "新建窗口", "New Window", "<Primary><Shift>n"},
    {"file", "quit", "退出", "Quit", "<Primary>q"},
    {"edit", "undo", "撤销", "Undo", "<Primary>z"},
    {"edit", "redo", "重做", "Redo", "<Primary>y"},
    {"edit", "cut", "剪切", "Cut", "<Primary>x"},
    {"edit", "copy", "复制", "Copy", "<Primary>c"},
    {"edit", "paste", "粘贴", "Paste", "<Primary>v"},
    {"view", "zoom_in", "放大", "Zoom In", "<Primary>equal"},
    {"view", "zoom_out", "缩小", "Zoom Out", "<Primary>minus"},
    {"view", "zoom_fit", "缩放至全屏", "Zoom Extents", "<Primary>0"},
    {"view", "pan", "平移", "Pan", "space"},
    {"view", "regen", "重生成", "Regen", "<Primary>r"},
    {"tools", "tool_line", "直线 (L)", "Line (L)", "<Primary>l"},
    {"tools", "tool_circle", "圆 (C)", "Circle (C)", "<Primary><Shift>c"},
    {"tools", "tool_arc", "圆弧 (A)", "Arc (A)", "<Primary><Shift>a"},
    {"tools", "tool_rect", "矩形 (REC)", "Rectangle (REC)", ""},
    {"tools", "tool_trim", "修剪 (TR)", "Trim (TR)", ""},
    {"tools", "tool_offset", "偏移 (O)", "Offset (O)", ""},
    {"help", "check_update", "检查更新", "Check for Updates", ""},
    {"help", "about", "关于 Quillmar", "About Quillmar", ""},
    {"help", "docs", "在线文档", "Online Docs", "F1"},
}};

// Used both to keep quit out of the page events and to route it to request_quit.
constexpr std::string_view kQuit = "quit";

std::string_view pick(std::string_view locale, std::string_view chinese, std::string_view english) {
  return normalize_locale(locale) == kEnglish ? english : chinese;
}

}  // namespace

std::span<const SubmenuEntry> menu_submenus() { return kSubmenus; }
std::span<const MenuEntry> menu_entries() { return kEntries; }

shell::Menu build_native_menu(std::string_view locale) {
  shell::Menu menu;
  for (const auto& submenu : kSubmenus) {
    // Each submenu scans the whole entry table (5 × 24 comparisons in all) and keeps only the rows
    // carrying its id, in their table order.
    shell::Submenu built{std::string(submenu.id), std::string(pick(locale, submenu.chinese, submenu.english)), {}};
    for (const auto& entry : kEntries) {
      if (entry.submenu != submenu.id) continue;
      built.items.push_back({std::string(entry.id), std::string(pick(locale, entry.chinese, entry.english)),
                             std::string(entry.accelerator)});
    }
    menu.submenus.push_back(std::move(built));
  }
  return menu;
}

std::optional<std::string> install_native_menu(shell::App& app, std::string_view locale) {
  // The tray label is set only after the shell accepted the menu, so a failed install leaves the
  // tray untouched.
  if (auto error = app.set_menu(build_native_menu(locale))) return error;
  app.set_tray_show_label(std::string(pick(locale, "显示 Quillmar", "Show Quillmar")));
  return std::nullopt;
}

std::optional<std::string> menu_event_name(std::string_view id) {
  if (id == kQuit) return std::nullopt;
  auto found = std::find_if(kEntries.begin(), kEntries.end(), [&](const MenuEntry& entry) { return entry.id == id; });
  if (found == kEntries.end()) return std::nullopt;
  std::string name = "menu-" + std::string(id);
  // For example, "save_as" becomes "menu-save-as".
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

void handle_menu_event(shell::App& app, std::string_view id) {
  spdlog::info("Menu event: {}", id);
  if (id == kQuit) {
    request_quit(app);
    return;
  }
  // An id missing from the table gives no event, so it is only logged.
  if (auto event = menu_event_name(id)) app.emit_all(*event, "null");
}

}  // namespace vantrel::host
