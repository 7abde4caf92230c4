/*
 * Drives the running program from outside the way a desktop session would. An Xlib connection
 * searches for top-level windows by title, waits on their map state, sends close requests, fakes
 * key presses through XTest and plays the source side of an XDND drop. Two GIO helpers call the
 * application's exported org.gtk.Actions and org.gtk.Menus interfaces over the session bus.
 * XSession owns one display connection for its lifetime, and every waiting method sleeps on that
 * connection's socket only until a deadline. The bus helpers get the session bus on each call and
 * release it before returning.
 */
#include "desktop_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gio/gio.h>
#include <poll.h>

#include <map>
#include <stdexcept>

namespace vantrel::testing {
namespace {

// The bus name and object path under which the application exports its actions and menus; both
// D-Bus helpers address them.
constexpr const char* kBusName = "com.vantrel.desktop";
constexpr const char* kObjectPath = "/com/vantrel/desktop";

GDBusConnection* session_bus() {
  // Throws instead of returning null; the caller owns the returned reference and must unref it.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) throw std::runtime_error("no session bus");
  return bus;
}

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
  // Selecting SubstructureNotify on the root makes top-level windows being created, mapped or
  // unmapped wake wait_for_event, so wait_for_window re-scans when the tree changes.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

XSession::~XSession() { XCloseDisplay(display_); }

// The window's title: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string XSession::window_title(XWindow window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length argument counts 32-bit units, so up to 4096 bytes of title are read; a missing
  // property or one of another type falls through to XFetchName.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items, &after,
                         &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<char*>(data), items);
  } else {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  // Freed here rather than inside the branch, so a buffer that came back with a format other than
  // 8 is released too.
  if (data) XFree(data);
  return title;
}

std::optional<XWindow> XSession::find_window(XWindow parent, const std::string& title) {
  ::Window root_return, parent_return;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &root_return, &parent_return, &children, &count)) return std::nullopt;
  std::optional<XWindow> found;
  // Walks the children from last to first, which in XQueryTree's bottom-to-top stacking order
  // means topmost first. It stops at the first mapped child with the exact title, and it does not
  // recurse below the parent's direct children.
  for (unsigned i = count; i-- > 0 && !found;) {
    if (window_title(children[i]) == title && is_mapped(children[i])) found = children[i];
  }
  // The children array is Xlib's and is freed whether or not a match was found.
  if (children) XFree(children);
  return found;
}

bool XSession::wait_for_event(std::chrono::steady_clock::time_point deadline) {
  // Consumes at most one queued event and reports progress at once; the event is discarded because
  // callers re-check their own condition.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    return true;
  }
  // With nothing queued, sleeps on the display socket until it is readable or the deadline passes.
  // It returns false only when the deadline has already passed on entry, so after a timed-out poll
  // callers check once more before stopping.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  ::poll(&connection, 1, static_cast<int>(left.count()));
  return true;
}

std::optional<XWindow> XSession::wait_for_window(const std::string& title, std::chrono::seconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Checks before any wait, so a window already there is found at once and even a zero timeout
  // gives one check.
  do {
    if (auto found = find_window(DefaultRootWindow(display_), title)) return found;
  } while (wait_for_event(deadline));
  return std::nullopt;
}

bool XSession::is_mapped(XWindow window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

bool XSession::wait_for_mapped(XWindow window, bool mapped, std::chrono::seconds timeout) {
  // Selecting StructureNotify on the window itself makes its map and unmap events wake
  // wait_for_event; this replaces any mask this connection had set on that window.
  XSelectInput(display_, window, StructureNotifyMask);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    if (is_mapped(window) == mapped) return true;
  } while (wait_for_event(deadline));
  return false;
}

void XSession::request_close(XWindow window) {
  // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Sent with an empty event mask, it
  // goes to the client that created the window.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Flushed at once, since the test may next wait without sending anything that would flush it.
  XFlush(display_);
}

void XSession::type_chords(XWindow window, const std::vector<std::string>& chords) {
  // Only these key names are known; any other name throws std::out_of_range from map::at.
  static const std::map<std::string, KeySym> kKeys = {
      {"ctrl", XK_Control_L}, {"shift", XK_Shift_L}, {"space", XK_space},   {"c", XK_c}, {"r", XK_r}, {"v", XK_v},
      {"F1", XK_F1},          {"a", XK_a},           {"escape", XK_Escape},
  };
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  for (const auto& chord : chords) {
    std::vector<KeyCode> codes;
    std::string rest = chord;
    // Splits the chord on '+': "ctrl+shift+v" gives the codes for Control_L, Shift_L and v in that
    // order.
    while (!rest.empty()) {
      auto plus = rest.find('+');
      codes.push_back(XKeysymToKeycode(display_, kKeys.at(rest.substr(0, plus))));
      rest = plus == std::string::npos ? "" : rest.substr(plus + 1);
    }
    // Presses every key of the chord and then releases them in reverse, so the modifiers are held
    // while the last key goes down and up.
    for (auto code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  }
  // XSync waits until the server has handled every fake event, so the caller can check the effect
  // right away.
  XSync(display_, False);
}

bool XSession::drop_uri_list(XWindow target, const std::string& uri_list, std::chrono::seconds timeout) {
  auto atom = [&](const char* name) { return XInternAtom(display_, name, False); };
  const Atom selection = atom("XdndSelection"), uri_type = atom("text/uri-list");
  // A 1x1 unmapped window of the test's own is the drag source and owns XdndSelection, so the
  // target's request for the data comes back to this connection.
  XWindow source = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display_, selection, source, CurrentTime);
  auto send = [&](const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target, False, NoEventMask, &event);
    XFlush(display_);
  };
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, target, &attributes);
  int x = 0, y = 0;
  XWindow child;
  // The drop point is the centre of the target translated to root coordinates, which is what
  // XdndPosition carries.
  XTranslateCoordinates(display_, target, DefaultRootWindow(display_), attributes.width / 2, attributes.height / 2, &x,
                        &y, &child);

  // Version 5, up to three types listed in the message itself.
  send("XdndEnter", 5L << 24, static_cast<long>(uri_type), 0, 0);
  // The position is packed as x in the high 16 bits and y in the low 16, with copy as the
  // requested action.
  send("XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
  auto deadline = std::chrono::steady_clock::now() + timeout;
  bool accepted = false, dropped = false, finished = false;
  // Runs until XdndFinished arrives or the deadline passes, answering XdndStatus and the target's
  // SelectionRequest as they come.
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    if (!XPending(display_)) {
      wait_for_event(deadline);
      continue;
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
      // Bit 0 of data.l[1] says whether the target accepts. A refusal ends the exchange, and only
      // the first accepting status sends XdndDrop, since the target may send several.
      accepted = event.xclient.data.l[1] & 1;
      if (!accepted) break;
      if (!dropped) send("XdndDrop", 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
      finished = true;
    } else if (event.type == SelectionRequest) {
      XSelectionRequestEvent request = event.xselectionrequest;
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = request.requestor;
      answer.xselection.selection = request.selection;
      answer.xselection.target = request.target;
      answer.xselection.time = request.time;
      answer.xselection.property = None;
      if (request.target == uri_type) {
        XChangeProperty(display_, request.requestor, request.property, uri_type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri_list.data()), static_cast<int>(uri_list.size()));
        answer.xselection.property = request.property;
      }
      XSendEvent(display_, request.requestor, False, NoEventMask, &answer);
      XFlush(display_);
    }
  }
  // The source window is destroyed on every exit path, which also ends its ownership of
  // XdndSelection.
  XDestroyWindow(display_, source);
  XFlush(display_);
  // Success needs both acceptance and XdndFinished, so a time-out after acceptance still reports
  // false.
  return accepted && finished;
}

bool activate_app_action(const std::string& name, const std::string& parameter) {
  GDBusConnection* bus = session_bus();
  GVariantBuilder parameters;
  // Activate takes the action name, an array of variants as the parameter (here exactly one
  // string) and a platform-data dictionary.
  g_variant_builder_init(&parameters, G_VARIANT_TYPE("av"));
  g_variant_builder_add(&parameters, "v", g_variant_new_string(parameter.c_str()));
  GError* error = nullptr;
  // The call is bounded by 30000 ms; an error is only freed, so the result is just whether an
  // answer came back.
  GVariant* answer = g_dbus_connection_call_sync(bus, kBusName, kObjectPath, "org.gtk.Actions", "Activate",
                                                 g_variant_new("(sava{sv})", name.c_str(), &parameters, nullptr),
                                                 nullptr, G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
  g_object_unref(bus);
  if (error) g_error_free(error);
  if (answer) g_variant_unref(answer);
  return answer != nullptr;
}

std::vector<std::pair<std::string, std::vector<std::string>>> published_menu() {
  GDBusConnection* bus = session_bus();
  // Group -> menu -> items, each item's label and the (group, menu) of its submenu.
  struct Entry {
    std::string label;
    std::optional<std::pair<guint32, guint32>> submenu;
  };
  // Keyed by the (group, menu) numbers org.gtk.Menus uses; the menu bar itself is (0, 0).
  std::map<std::pair<guint32, guint32>, std::vector<Entry>> menus;
  // Calls Start for the given groups and records every item of every menu returned; a failed call
  // adds nothing.
  auto start = [&](std::vector<guint32> groups) {
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("au"));
    for (auto group : groups) g_variant_builder_add(&ids, "u", group);
    GVariant* answer = g_dbus_connection_call_sync(
        bus, kBusName, (std::string(kObjectPath) + "/menus/menubar").c_str(), "org.gtk.Menus", "Start",
        g_variant_new("(au)", &ids), G_VARIANT_TYPE("(a(uuaa{sv}))"), G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, nullptr);
    if (!answer) return;
    GVariantIter* iter = nullptr;
    g_variant_get(answer, "(a(uuaa{sv}))", &iter);
    guint32 group = 0, menu = 0;
    GVariantIter* items = nullptr;
    // g_variant_iter_loop frees the previous round's items iterator itself, so only the outer
    // iterator is freed after the loop.
    while (g_variant_iter_loop(iter, "(uuaa{sv})", &group, &menu, &items)) {
      GVariant* item = nullptr;
      while ((item = g_variant_iter_next_value(items))) {
        Entry entry;
        const char* label = nullptr;
        // "&s" borrows the label from the item, so it is copied into the entry before the item is
        // unreferenced.
        if (g_variant_lookup(item, "label", "&s", &label)) entry.label = label;
        guint32 sub_group = 0, sub_menu = 0;
        // ":submenu" links an item to another (group, menu) pair, whose contents come from a later
        // Start call.
        if (g_variant_lookup(item, ":submenu", "(uu)", &sub_group, &sub_menu)) entry.submenu = {{sub_group, sub_menu}};
        menus[{group, menu}].push_back(entry);
        g_variant_unref(item);
      }
    }
    g_variant_iter_free(iter);
    g_variant_unref(answer);
  };
  // Two rounds: group 0 gives the menu bar, then the submenu groups its items name are fetched in
  // one more call, and deeper menus are never fetched.
  start({0});
  std::vector<guint32> groups;
  for (const auto& entry : menus[{0, 0}]) {
    if (entry.submenu) groups.push_back(entry.submenu->first);
  }
  start(groups);
  std::vector<std::pair<std::string, std::vector<std::string>>> result;
  // Each menu bar item becomes its label paired with its submenu's item labels. An item without a
  // submenu gets an empty list, and operator[] yields an empty list for a submenu that was never
  // returned.
  for (const auto& entry : menus[{0, 0}]) {
    std::vector<std::string> labels;
    if (entry.submenu) {
      for (const auto& item : menus[*entry.submenu]) labels.push_back(item.label);
    }
    result.emplace_back(entry.label, labels);
  }
  g_object_unref(bus);
  return result;
}

}  // namespace vantrel::testing
