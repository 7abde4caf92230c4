// The native menu bar on GTK: a GMenu model on the application, whose items
// activate one action carrying the item's id, with the accelerators bound to
// that action. GtkApplication also publishes the model and the action on the
// session bus. The model is set once and its contents replaced: a window
// shows the model it was given when it was realised, so a new model would
// reach the session bus but not the windows already open.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace vantrel::shell {

class GtkMenuBar {
 public:
  GtkMenuBar(GtkApplication* application, std::function<void(std::string_view id)> on_item);
  ~GtkMenuBar();
  GtkMenuBar(const GtkMenuBar&) = delete;
  GtkMenuBar& operator=(const GtkMenuBar&) = delete;

  // Replaces the menu bar's contents whole, in the open windows too; an error
  // (nothing changed) for an accelerator GTK cannot read.
  std::optional<std::string> install(const Menu& menu);

 private:
  GtkApplication* application_;
  std::function<void(std::string_view)> on_item_;
  GSimpleAction* action_ = nullptr;
  GMenu* bar_ = nullptr;  // the application's menu bar model, kept across installs
  std::vector<std::string> bound_;  // detailed action names holding accelerators
};

}  // namespace vantrel::shell
