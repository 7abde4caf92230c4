// What a user's desktop session does to the program, for the functional
// tests: X11 (find a window, ask it to close, type keys, see it mapped or
// unmapped) and the session bus (activate the application's actions, read its
// published menu bar).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace vantrel::testing {

// An X window id (Xlib stays out of the tests, whose names it would clash with).
using XWindow = unsigned long;

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The top-level window titled `title` once it exists and is mapped.
  std::optional<XWindow> wait_for_window(const std::string& title, std::chrono::seconds timeout);
  bool is_mapped(XWindow window);
  // Waits until the window's map state is `mapped`; false on time-out.
  bool wait_for_mapped(XWindow window, bool mapped, std::chrono::seconds timeout);
  // What a window manager sends when the user closes the window.
  void request_close(XWindow window);
  // Gives `window` the keyboard focus and presses each chord in turn
  // ("ctrl+c", "space", "ctrl+r").
  void type_chords(XWindow window, const std::vector<std::string>& chords);
  // Drags `uri_list` (text/uri-list) from a window of the test's own onto
  // the middle of `window` and drops it, as a file manager would (XDND);
  // false when the target refused or never finished the drop.
  bool drop_uri_list(XWindow window, const std::string& uri_list, std::chrono::seconds timeout);

 private:
  std::optional<XWindow> find_window(XWindow parent, const std::string& title);
  std::string window_title(XWindow window);
  bool wait_for_event(std::chrono::steady_clock::time_point deadline);

  _XDisplay* display_ = nullptr;
};

// Activates the application's action `name` with a string parameter over the
// session bus; false when the call failed.
bool activate_app_action(const std::string& name, const std::string& parameter);

// The published menu bar: each submenu's label with its items' labels.
std::vector<std::pair<std::string, std::vector<std::string>>> published_menu();

}  // namespace vantrel::testing
