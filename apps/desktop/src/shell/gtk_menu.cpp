/*
 * Builds the application's menu bar as a GMenu. Every item activates the single "app.menu" action
 * with the item's id as a string target, so one handler learns which item fired. install checks
 * every accelerator first, then builds the entries, rebinds the accelerators to per-id detailed
 * action names, and refills the one bar model kept in bar_. The action stays on the application
 * from construction to destruction.
 */
#include "shell/gtk_menu.h"

namespace vantrel::shell {
namespace {

constexpr const char* kAction = "menu";

// Formats the detailed action name for an id; for example, the id "save" gives app.menu::save.
std::string detailed_action(const std::string& id) {
  // ref_sink takes ownership of the floating variant, so it can be unreffed once the name has been
  // printed.
  GVariant* target = g_variant_ref_sink(g_variant_new_string(id.c_str()));
  gchar* name = g_action_print_detailed_name((std::string("app.") + kAction).c_str(), target);
  std::string detailed = name;
  g_free(name);
  g_variant_unref(target);
  return detailed;
}

}  // namespace

GtkMenuBar::GtkMenuBar(GtkApplication* application, std::function<void(std::string_view)> on_item)
    : application_(application), on_item_(std::move(on_item)) {
  action_ = g_simple_action_new(kAction, G_VARIANT_TYPE_STRING);
  g_signal_connect(action_, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* id, gpointer self) {
                     // The string target is the item's id, which goes straight to the handler
                     // given at construction.
                     static_cast<GtkMenuBar*>(self)->on_item_(g_variant_get_string(id, nullptr));
                   }),
                   this);
  g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(action_));
}

GtkMenuBar::~GtkMenuBar() {
  if (bar_) g_object_unref(bar_);
  // Disconnects the handler before the action is removed and released, so no activation reaches
  // this object afterwards.
  g_signal_handlers_disconnect_by_data(action_, this);
  g_action_map_remove_action(G_ACTION_MAP(application_), kAction);
  g_object_unref(action_);
}

std::optional<std::string> GtkMenuBar::install(const Menu& menu) {
  for (const auto& submenu : menu.submenus) {
    for (const auto& item : submenu.items) {
      guint key = 0;
      GdkModifierType modifiers{};
      if (!item.accelerator.empty()) gtk_accelerator_parse(item.accelerator.c_str(), &key, &modifiers);
      // GTK leaves key and modifiers at zero for an accelerator it cannot parse. This pass runs
      // before anything is built, so an error leaves the bar and the bindings unchanged.
      if (!item.accelerator.empty() && key == 0 && modifiers == 0) {
        return "invalid accelerator \"" + item.accelerator + "\" for menu item " + item.id;
      }
    }
  }

  std::vector<GMenuItem*> entries;
  for (const auto& submenu : menu.submenus) {
    GMenu* items = g_menu_new();
    for (const auto& item : submenu.items) {
      GMenuItem* entry = g_menu_item_new(item.label.c_str(), nullptr);
      g_menu_item_set_action_and_target_value(entry, (std::string("app.") + kAction).c_str(),
                                              g_variant_new_string(item.id.c_str()));
      // The "id" attribute tags each entry in the model with its item or submenu id.
      g_menu_item_set_attribute(entry, "id", "s", item.id.c_str());
      if (!item.accelerator.empty()) g_menu_item_set_attribute(entry, "accel", "s", item.accelerator.c_str());
      g_menu_append_item(items, entry);
      g_object_unref(entry);
    }
    GMenuItem* entry = g_menu_item_new_submenu(submenu.label.c_str(), G_MENU_MODEL(items));
    g_menu_item_set_attribute(entry, "id", "s", submenu.id.c_str());
    entries.push_back(entry);
    // The submenu entry holds its own reference to items, which keeps them alive after this unref.
    g_object_unref(items);
  }

  const char* none[] = {nullptr};
  // Clears every accelerator bound by the previous install, so an item that lost or changed its
  // accelerator keeps no stale binding.
  for (const auto& detailed : bound_) gtk_application_set_accels_for_action(application_, detailed.c_str(), none);
  bound_.clear();
  for (const auto& submenu : menu.submenus) {
    for (const auto& item : submenu.items) {
      if (item.accelerator.empty()) continue;
      const char* accels[] = {item.accelerator.c_str(), nullptr};
      // The name is kept so that the next install can clear this binding.
      bound_.push_back(detailed_action(item.id));
      gtk_application_set_accels_for_action(application_, bound_.back().c_str(), accels);
    }
  }
  const bool first = bar_ == nullptr;
  if (first) bar_ = g_menu_new();
  // The same model is emptied and refilled, so windows that already show it update too.
  g_menu_remove_all(bar_);
  for (GMenuItem* entry : entries) {
    g_menu_append_item(bar_, entry);
    g_object_unref(entry);
  }
  // The model is given to the application only on the first install.
  if (first) gtk_application_set_menubar(application_, G_MENU_MODEL(bar_));
  return std::nullopt;
}

}  // namespace vantrel::shell
