// The event bridge: reads pointer and keyboard events from JSON text and
// hands each to the handler registered for its kind. It owns no drawing
// state. Delivery borrows the bridge shared, so a handler may deliver further
// events to it; replacing a handler borrows it exclusively, so doing that
// from inside a handler is refused with the engine's re-entrancy error.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cad/engine/reentry_guard.h"
#include "cad/engine/events/event_shapes.h"

namespace cad::events {

// A refused event text or a failed hand-over; the message starts with the
// prefix that names what failed ("Failed to parse mouse event: ", ...).
class EventError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EventBridge {
 public:
  using MouseHandler = std::function<void(const MouseEvent&)>;
  using KeyHandler = std::function<void(const KeyEvent&)>;

  // Replace any earlier handler; an empty one removes it.
  void set_mouse_handler(MouseHandler handler);
  void set_key_handler(KeyHandler handler);

  // Read one event and hand it to its handler, if there is one. Raises
  // EventError for a text that does not fit; what the handler raises passes
  // through unchanged.
  void handle_mouse_event(std::string_view text);
  void handle_key_event(std::string_view text);
  // Every mouse text in order, then every keyboard text; the first failure
  // ends the batch (the events before it were delivered).
  void handle_batch_events(std::string_view text);

 private:
  BorrowState borrow_;
  MouseHandler mouse_;
  KeyHandler key_;
};

}  // namespace cad::events
