/*
 * Reads and writes the JSON text of mouse, key and batch events. Each reader parses the text into
 * an object and pulls its fields through small helpers. A missing or wrongly typed field throws a
 * local Refusal, which read_with catches and returns as the string side of the variant, so readers
 * report failure as a value. The event_json writers use the same field names the readers ask for.
 */
#include "cad/engine/events/event_shapes.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace cad::events {
namespace {

using Json = nlohmann::json;

// A failed read: the message the reader gives.
struct Refusal {
  std::string message;
};

std::variant<Json, std::string> parse_object(std::string_view text) {
  // Parsing with exceptions off yields a discarded value on bad text instead of throwing.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::string("not JSON text");
  if (!value.is_object()) return std::string("expected a JSON object");
  return value;
}

const Json& field(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) throw Refusal{std::string("missing field \"") + key + "\""};
  return *found;
}

// JSON integers are accepted and read as doubles. Anything that is not finite is refused.
double number(const Json& object, const char* key) {
  const Json& value = field(object, key);
  if (!value.is_number()) throw Refusal{std::string("\"") + key + "\" must be a number"};
  const double read = value.get<double>();
  if (!std::isfinite(read)) throw Refusal{std::string("\"") + key + "\" must be a finite number"};
  return read;
}

std::string text(const Json& object, const char* key) {
  const Json& value = field(object, key);
  if (!value.is_string()) throw Refusal{std::string("\"") + key + "\" must be a string"};
  return value.get<std::string>();
}

bool boolean(const Json& object, const char* key) {
  const Json& value = field(object, key);
  if (!value.is_boolean()) throw Refusal{std::string("\"") + key + "\" must be a boolean"};
  return value.get<bool>();
}

std::uint8_t button(const Json& object) {
  const Json& value = field(object, "button");
  // JSON integers only: 1.5 and 1.0 are numbers of another kind.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 255)
    return static_cast<std::uint8_t>(value.get<std::uint64_t>());
  // Negative numbers fail the unsigned test, so -1 and 256 are both refused.
  throw Refusal{"\"button\" must be an integer from 0 to 255"};
}

// One non-string element refuses the whole list. An empty array gives an empty list.
std::vector<std::string> texts(const Json& object, const char* key) {
  const Json& value = field(object, key);
  if (!value.is_array()) throw Refusal{std::string("\"") + key + "\" must be a list of texts"};
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const Json& element : value) {
    if (!element.is_string()) throw Refusal{std::string("\"") + key + "\" must be a list of texts"};
    out.push_back(element.get<std::string>());
  }
  return out;
}

// A parse failure is returned before the try block, so only field errors go through Refusal.
template <class Event, class Read>
std::variant<Event, std::string> read_with(std::string_view source, Read read) {
  auto parsed = parse_object(source);
  if (auto* error = std::get_if<std::string>(&parsed)) return std::move(*error);
  try {
    return read(std::get<Json>(parsed));
  } catch (const Refusal& refusal) {
    return refusal.message;
  }
}

}  // namespace

std::string_view mouse_type_name(MouseEvent::Type type) {
  using T = MouseEvent::Type;
  switch (type) {
    case T::Click: return "click";
    case T::Move: return "move";
    case T::Wheel: return "wheel";
    case T::Down: return "down";
    case T::Up: return "up";
  }
  // Reached only for a value outside the listed types, which is written as "move".
  return "move";
}

// Every type other than Down is written as "up".
std::string_view key_type_name(KeyEvent::Type type) { return type == KeyEvent::Type::Down ? "down" : "up"; }

std::string event_json(const MouseEvent& event) {
  Json object{{"type", mouse_type_name(event.type)}, {"x", event.x}, {"y", event.y}};
  // button and delta_y are written only when present, just as the reader asks for them only for
  // some types.
  if (event.button) object["button"] = *event.button;
  if (event.delta_y) object["delta_y"] = *event.delta_y;
  return object.dump();
}

std::string event_json(const KeyEvent& event) {
  return Json{{"type", key_type_name(event.type)}, {"key", event.key}, {"code", event.code},
              {"ctrl", event.ctrl}, {"shift", event.shift}, {"alt", event.alt}}
      .dump();
}

std::variant<MouseEvent, std::string> read_mouse_event(std::string_view source) {
  return read_with<MouseEvent>(source, [](const Json& object) {
    const std::string type = text(object, "type");
    MouseEvent event;
    using T = MouseEvent::Type;
    if (type == "click") event.type = T::Click;
    else if (type == "move") event.type = T::Move;
    else if (type == "wheel") event.type = T::Wheel;
    else if (type == "down") event.type = T::Down;
    else if (type == "up") event.type = T::Up;
    else throw Refusal{"unknown event type \"" + type + "\""};
    event.x = number(object, "x");
    event.y = number(object, "y");
    // A wheel event needs delta_y and no button, and a move needs neither. Click, down and up need
    // a button. Fields beyond these are ignored.
    if (event.type == T::Wheel) event.delta_y = number(object, "delta_y");
    else if (event.type != T::Move) event.button = button(object);
    return event;
  });
}

std::variant<KeyEvent, std::string> read_key_event(std::string_view source) {
  return read_with<KeyEvent>(source, [](const Json& object) {
    const std::string type = text(object, "type");
    KeyEvent event;
    if (type == "down") event.type = KeyEvent::Type::Down;
    else if (type == "up") event.type = KeyEvent::Type::Up;
    else throw Refusal{"unknown event type \"" + type + "\""};
    // All six fields are required, and each must have the right JSON type.
    event.key = text(object, "key");
    event.code = text(object, "code");
    event.ctrl = boolean(object, "ctrl");
    event.shift = boolean(object, "shift");
    event.alt = boolean(object, "alt");
    return event;
  });
}

std::variant<BatchEvents, std::string> read_batch_events(std::string_view source) {
  return read_with<BatchEvents>(source, [](const Json& object) {
    BatchEvents batch;
    // Both lists are required, though either may be empty. Their texts are read as separate events
    // later.
    batch.mouse = texts(object, "mouse");
    batch.keyboard = texts(object, "keyboard");
    return batch;
  });
}

}  // namespace cad::events
