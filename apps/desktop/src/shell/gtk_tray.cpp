/*
 * Puts up the application's tray icon in whichever of three forms the desktop supports, and turns
 * the desktop's clicks into TrayEvent values for the caller's callback. detect_tray_kind probes
 * the running session and names a form, and make_tray builds the matching Tray from that name.
 * Each visible tray passes its own pointer as signal user data and disconnects those handlers in
 * its destructor, so no signal can reach a destroyed tray.
 */
#include "shell/gtk_tray.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

// GtkStatusIcon is the XEmbed tray's only GTK 3 form, deprecated without a
// successor there.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vantrel::shell {
namespace {

constexpr const char* kIconName = "applications-graphics";

class StatusIconTray : public Tray {
 public:
  StatusIconTray(const std::string& id, const TraySpec& spec, std::function<void(TrayEvent)> on_event)
      : on_event_(std::move(on_event)) {
    icon_ = gtk_status_icon_new_from_icon_name(kIconName);
    gtk_status_icon_set_name(icon_, id.c_str());
    gtk_status_icon_set_title(icon_, spec.tooltip.c_str());
    gtk_status_icon_set_tooltip_text(icon_, spec.tooltip.c_str());
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(on_button), this);
    gtk_status_icon_set_visible(icon_, TRUE);
  }
  ~StatusIconTray() override {
    // Disconnecting before the unref keeps a later signal from calling on_button with a dangling
    // pointer.
    g_signal_handlers_disconnect_by_data(icon_, this);
    g_object_unref(icon_);
  }

  void set_show_label(const std::string&) override {}
  bool reachable() const override { return true; }

  // Builds a bare button event and emits it on the icon's own signal, so it reaches on_button the
  // way a real click would. LeftPress gives a press of button 1 and RightPress a press of button
  // 3. RightRelease gives a release of button 3, and any other value a release of button 1.
  void synthesize(TrayEvent event) override {
    GdkEvent* button = gdk_event_new(
        event == TrayEvent::LeftPress || event == TrayEvent::RightPress ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    button->button.button = event == TrayEvent::RightRelease || event == TrayEvent::RightPress ? 3 : 1;
    gboolean handled = FALSE;
    g_signal_emit_by_name(icon_, button->type == GDK_BUTTON_PRESS ? "button-press-event" : "button-release-event",
                          button, &handled);
    gdk_event_free(button);
  }

 private:
  // Returning FALSE lets other handlers and GTK's default handling see the click too. Presses of
  // button 2, and any other buttons, are ignored.
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    auto* tray = static_cast<StatusIconTray*>(self);
    if (event->type == GDK_2BUTTON_PRESS) {
      tray->on_event_(TrayEvent::DoubleClick);
    } else if (event->type == GDK_BUTTON_PRESS) {
      if (event->button == 1) tray->on_event_(TrayEvent::LeftPress);
      if (event->button == 3) tray->on_event_(TrayEvent::RightPress);
    } else if (event->type == GDK_BUTTON_RELEASE) {
      if (event->button == 1) tray->on_event_(TrayEvent::LeftRelease);
      if (event->button == 2) tray->on_event_(TrayEvent::MiddleRelease);
      if (event->button == 3) tray->on_event_(TrayEvent::RightRelease);
    }
    return FALSE;
  }

  std::function<void(TrayEvent)> on_event_;
  GtkStatusIcon* icon_ = nullptr;
};

class IndicatorTray : public Tray {
 public:
  IndicatorTray(const std::string& id, const TraySpec& spec, std::function<void(TrayEvent)> on_event)
      : on_event_(std::move(on_event)) {
    indicator_ = app_indicator_new(id.c_str(), kIconName, APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    app_indicator_set_title(indicator_, spec.tooltip.c_str());
    menu_ = gtk_menu_new();
    // gtk_menu_new returns a floating reference. Sinking it makes this object the owner, and the
    // destructor releases it after destroying the menu.
    g_object_ref_sink(menu_);
    item_ = gtk_menu_item_new_with_label(spec.show_label.c_str());
    g_signal_connect(item_, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
                       static_cast<IndicatorTray*>(self)->on_event_(TrayEvent::ShowItem);
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item_);
    gtk_widget_show_all(menu_);
    app_indicator_set_menu(indicator_, GTK_MENU(menu_));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }
  ~IndicatorTray() override {
    g_signal_handlers_disconnect_by_data(item_, this);
    g_object_unref(indicator_);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }

  void set_show_label(const std::string& label) override {
    gtk_menu_item_set_label(GTK_MENU_ITEM(item_), label.c_str());
  }
  bool reachable() const override { return true; }
  void synthesize(TrayEvent event) override {
    // Activating the item emits "activate", so a synthesized left release reaches on_event as
    // ShowItem through the same handler a real menu choice uses. Every other event does nothing.
    if (event == TrayEvent::LeftRelease) gtk_menu_item_activate(GTK_MENU_ITEM(item_));
  }

 private:
  std::function<void(TrayEvent)> on_event_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  GtkWidget* item_ = nullptr;
};

class NoTray : public Tray {
 public:
  void set_show_label(const std::string&) override {}
  bool reachable() const override { return false; }
};

// An XEmbed tray owns the X selection named _NET_SYSTEM_TRAY_S plus the screen number, so screen 0
// gives "_NET_SYSTEM_TRAY_S0". No owner means no tray. With no default display, or a display that
// is not X11, the answer is false.
bool xembed_tray_runs() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(xdisplay));
  return XGetSelectionOwner(xdisplay, XInternAtom(xdisplay, selection.c_str(), False)) != None;
}

bool status_notifier_host_runs() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  // Asks the bus daemon whether any client owns the watcher's name, waiting at most 2000 ms. On an
  // error or timeout, answer stays null and owned stays FALSE.
  GVariant* answer =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", g_variant_new("(s)", "org.kde.StatusNotifierWatcher"),
                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  gboolean owned = FALSE;
  if (answer) {
    g_variant_get(answer, "(b)", &owned);
    g_variant_unref(answer);
  }
  g_object_unref(bus);
  return owned;
}

}  // namespace

std::string detect_tray_kind() {
  // The XEmbed tray is tried first, so a desktop running both kinds gets the status icon, which
  // reports individual clicks.
  if (xembed_tray_runs()) return "status-icon";
  if (status_notifier_host_runs()) return "indicator";
  return "none";
}

// Any kind other than the two known names, "none" included, yields a NoTray, and on_event then
// goes unused.
std::unique_ptr<Tray> make_tray(const std::string& kind, const std::string& id, const TraySpec& spec,
                                std::function<void(TrayEvent)> on_event) {
  if (kind == "status-icon") return std::make_unique<StatusIconTray>(id, spec, std::move(on_event));
  if (kind == "indicator") return std::make_unique<IndicatorTray>(id, spec, std::move(on_event));
  return std::make_unique<NoTray>();
}

}  // namespace vantrel::shell
