/*
 * Passes event text from the page on to the handlers the host has set. Each handle call reads the
 * text into a mouse or key event and calls the matching handler when one is set. Unreadable text
 * throws an EventError carrying the reader's message. The setters take an exclusive borrow and the
 * handlers a shared borrow on the same borrow_.
 */
#include "cad/engine/events/event_bridge.h"

#include <utility>

namespace cad::events {

void EventBridge::set_mouse_handler(MouseHandler handler) {
  ExclusiveBorrow borrow(borrow_);
  mouse_ = std::move(handler);
}

void EventBridge::set_key_handler(KeyHandler handler) {
  ExclusiveBorrow borrow(borrow_);
  key_ = std::move(handler);
}

void EventBridge::handle_mouse_event(std::string_view text) {
  SharedBorrow borrow(borrow_);
  auto read = read_mouse_event(text);
  if (auto* error = std::get_if<std::string>(&read)) throw EventError("Failed to parse mouse event: " + *error);
  // With no handler set, the event is still read, so bad text still throws, and then dropped.
  if (mouse_) mouse_(std::get<MouseEvent>(read));
}

void EventBridge::handle_key_event(std::string_view text) {
  SharedBorrow borrow(borrow_);
  auto read = read_key_event(text);
  if (auto* error = std::get_if<std::string>(&read)) throw EventError("Failed to parse key event: " + *error);
  if (key_) key_(std::get<KeyEvent>(read));
}

// No borrow is taken here; each event takes its own. All mouse events are dispatched before any
// key event, and a bad event throws after the events before it were already handled.
void EventBridge::handle_batch_events(std::string_view text) {
  auto read = read_batch_events(text);
  if (auto* error = std::get_if<std::string>(&read)) throw EventError("Failed to parse batch: " + *error);
  const BatchEvents& batch = std::get<BatchEvents>(read);
  for (const std::string& event : batch.mouse) handle_mouse_event(event);
  for (const std::string& event : batch.keyboard) handle_key_event(event);
}

}  // namespace cad::events
