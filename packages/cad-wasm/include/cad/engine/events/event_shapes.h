// The pointer and keyboard events the event bridge accepts as JSON text, read
// against their fixed shapes, and the one batch form that carries many. The
// reader answers the event or its own error message; the bridge adds the
// prefix that says which kind of text failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cad::events {

struct MouseEvent {
  enum class Type : std::uint8_t { Click, Move, Wheel, Down, Up };
  Type type = Type::Move;
  double x = 0, y = 0;
  std::optional<std::uint8_t> button;  // click, down and up
  std::optional<double> delta_y;       // wheel
  bool operator==(const MouseEvent&) const = default;
};

struct KeyEvent {
  enum class Type : std::uint8_t { Down, Up };
  Type type = Type::Down;
  std::string key, code;
  bool ctrl = false, shift = false, alt = false;
  bool operator==(const KeyEvent&) const = default;
};

// Each element the JSON text of one event.
struct BatchEvents {
  std::vector<std::string> mouse, keyboard;
  bool operator==(const BatchEvents&) const = default;
};

// "click", "move", "wheel", "down", "up".
std::string_view mouse_type_name(MouseEvent::Type type);
// "down", "up".
std::string_view key_type_name(KeyEvent::Type type);

// The event, or why the text is not one: not JSON, not an object, an unknown
// "type", a key of its shape missing or of the wrong JSON type, a "button"
// that is not an integer from 0 to 255. Keys beyond the shape are ignored.
std::variant<MouseEvent, std::string> read_mouse_event(std::string_view text);
std::variant<KeyEvent, std::string> read_key_event(std::string_view text);
// Both "mouse" and "keyboard" are required, each a list of texts.
std::variant<BatchEvents, std::string> read_batch_events(std::string_view text);

// The event as the handler receives it: a JSON object with "type" and only
// the other keys of its shape (a "move" has no "button", a "wheel" has
// "delta_y" instead). Throws std::exception when it cannot be written.
std::string event_json(const MouseEvent& event);
std::string event_json(const KeyEvent& event);

}  // namespace cad::events
