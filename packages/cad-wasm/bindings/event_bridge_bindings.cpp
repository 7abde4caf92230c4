// The engine module's event bridge object, through embind: the handlers are
// page functions held as values; each event reaches its handler as a new
// plain object, parsed from the JSON form the bridge gives it, as the one
// argument of a call without a receiver. The bridge's refusals are thrown as
// Error objects; what a handler throws passes through to the caller.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <functional>
#include <string>

#include "cad/engine/events/event_bridge.h"

namespace {

using emscripten::val;

class WasmEventBridge {
 public:
  void setMouseHandler(val handler) {
    guarded([&] { bridge_.set_mouse_handler(deliver_to<cad::events::MouseEvent>(std::move(handler))); });
  }
  void setKeyHandler(val handler) {
    guarded([&] { bridge_.set_key_handler(deliver_to<cad::events::KeyEvent>(std::move(handler))); });
  }
  void handleMouseEvent(const std::string& text) { guarded([&] { bridge_.handle_mouse_event(text); }); }
  void handleKeyEvent(const std::string& text) { guarded([&] { bridge_.handle_key_event(text); }); }
  void handleBatchEvents(const std::string& text) { guarded([&] { bridge_.handle_batch_events(text); }); }

 private:
  template <class Event>
  static std::function<void(const Event&)> deliver_to(val handler) {
    return [handler = std::move(handler)](const Event& event) {
      val object = val::undefined();
      try {
        object = val::global("JSON").call<val>("parse", cad::events::event_json(event));
      } catch (const std::exception& error) {
        throw cad::events::EventError(std::string("Failed to serialize event: ") + error.what());
      }
      handler(object);
    };
  }

  template <class Fn>
  static void guarded(Fn&& fn) {
    std::string message;
    try {
      fn();
      return;
    } catch (const cad::events::EventError& error) {
      message = error.what();
    } catch (const cad::ReentryError& error) {
      message = error.what();
    }
    val::global("Error").new_(message).throw_();
  }

  cad::events::EventBridge bridge_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(event_bridge) {
  emscripten::class_<WasmEventBridge>("WasmEventBridge")
      .constructor<>()
      .function("setMouseHandler", &WasmEventBridge::setMouseHandler)
      .function("setKeyHandler", &WasmEventBridge::setKeyHandler)
      .function("handleMouseEvent", &WasmEventBridge::handleMouseEvent)
      .function("handleKeyEvent", &WasmEventBridge::handleKeyEvent)
      .function("handleBatchEvents", &WasmEventBridge::handleBatchEvents);
}
