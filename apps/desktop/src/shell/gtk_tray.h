// The tray icon on the Linux desktop, in whichever form the desktop offers: a
// GtkStatusIcon where an XEmbed tray runs, an application indicator where only
// a StatusNotifier host runs (it reports no clicks, so its one menu item
// stands for the left click), or none at all.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/shell.h"

namespace vantrel::shell {

class Tray {
 public:
  virtual ~Tray() = default;
  virtual void set_show_label(const std::string& label) = 0;
  // Whether the icon leads back to a hidden window.
  virtual bool reachable() const = 0;
  // What the functional tests use in place of a click on the icon.
  virtual void synthesize(TrayEvent) {}
};

// "status-icon", "indicator" or "none", by what the desktop runs.
std::string detect_tray_kind();

// `id` is the icon's identifier; `kind` as detect_tray_kind answers.
std::unique_ptr<Tray> make_tray(const std::string& kind, const std::string& id, const TraySpec& spec,
                                std::function<void(TrayEvent)> on_event);

}  // namespace vantrel::shell
