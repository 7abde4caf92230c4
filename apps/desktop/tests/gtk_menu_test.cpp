// The native menu bar on a real GTK window (on the test's own display): a
// menu installed again, as a change of language does, shows in the window
// that is already open, not only on the session bus.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "shell/gtk_menu.h"

namespace vantrel::shell {
namespace {

GtkWidget* find_menu_bar(GtkWidget* widget) {
  if (GTK_IS_MENU_BAR(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  // forall, not foreach: the window's menu bar is one of its internal children.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      +[](GtkWidget* child, gpointer out) {
        auto* result = static_cast<GtkWidget**>(out);
        if (!*result) *result = find_menu_bar(child);
      },
      &found);
  return found;
}

std::vector<std::string> shown_labels(GtkWidget* window) {
  std::vector<std::string> labels;
  GtkWidget* bar = find_menu_bar(window);
  if (!bar) return labels;
  GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* child = children; child; child = child->next) {
    if (const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(child->data))) labels.emplace_back(label);
  }
  g_list_free(children);
  return labels;
}

Menu menu_of(const std::vector<std::string>& labels) {
  Menu menu;
  for (const auto& label : labels) menu.submenus.push_back({label, label, {{label + "_item", label + " item", ""}}});
  return menu;
}

struct Seen {
  std::vector<std::string> before, after;
};

TEST(GtkMenuBarTest, ASecondInstallShowsInTheWindowAlreadyOpen) {
  GtkApplication* application = gtk_application_new("com.vantrel.menutest", G_APPLICATION_NON_UNIQUE);
  Seen seen;
  g_signal_connect(application, "activate", G_CALLBACK(+[](GApplication* app, gpointer out) {
                     auto* seen = static_cast<Seen*>(out);
                     GtkMenuBar menus(GTK_APPLICATION(app), [](std::string_view) {});
                     ASSERT_FALSE(menus.install(menu_of({"文件", "编辑"})));
                     GtkWidget* window = gtk_application_window_new(GTK_APPLICATION(app));
                     gtk_widget_show_all(window);
                     while (gtk_events_pending()) gtk_main_iteration();
                     seen->before = shown_labels(window);
                     ASSERT_FALSE(menus.install(menu_of({"File", "Edit"})));
                     while (gtk_events_pending()) gtk_main_iteration();
                     seen->after = shown_labels(window);
                     gtk_widget_destroy(window);
                   }),
                   &seen);
  char name[] = "gtk_menu_test";
  char* argv[] = {name, nullptr};
  g_application_run(G_APPLICATION(application), 1, argv);
  g_object_unref(application);
  EXPECT_EQ(seen.before, (std::vector<std::string>{"文件", "编辑"}));
  EXPECT_EQ(seen.after, (std::vector<std::string>{"File", "Edit"}));
}

}  // namespace
}  // namespace vantrel::shell
