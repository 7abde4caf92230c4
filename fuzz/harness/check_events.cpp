// Event JSON: the text handed to the event bridge as a mouse event, a key
// event and a batch, with handlers that only count. A refusal must be the
// bridge's own error; a batch delivers no more events than it holds; and the
// bridge still delivers a good event afterwards.
#include <variant>

#include "cad/engine/events/event_bridge.h"
#include "fuzz_checks.h"

namespace cad::fuzz {
namespace {

struct CountingBridge {
  events::EventBridge bridge;
  std::size_t mouse = 0, keys = 0;
  CountingBridge() {
    bridge.set_mouse_handler([this](const events::MouseEvent&) { ++mouse; });
    bridge.set_key_handler([this](const events::KeyEvent&) { ++keys; });
  }
  std::size_t delivered() const { return mouse + keys; }
};

// Whether the call delivered; only the bridge's error may refuse.
template <class Call>
bool delivers(Call call) {
  try {
    call();
    return true;
  } catch (const events::EventError&) {
    return false;
  }
}

}  // namespace

void check_events(Input input) {
  static CountingBridge counting;
  const std::string_view text = as_text(input);

  std::size_t before = counting.delivered();
  if (delivers([&] { counting.bridge.handle_mouse_event(text); }))
    require(counting.delivered() == before + 1, "handle_mouse_event", "an accepted event was not delivered once");
  before = counting.delivered();
  if (delivers([&] { counting.bridge.handle_key_event(text); }))
    require(counting.delivered() == before + 1, "handle_key_event", "an accepted event was not delivered once");

  before = counting.delivered();
  const bool whole = delivers([&] { counting.bridge.handle_batch_events(text); });
  const auto batch = events::read_batch_events(text);
  const std::size_t held = std::holds_alternative<events::BatchEvents>(batch)
                               ? std::get<events::BatchEvents>(batch).mouse.size() + std::get<events::BatchEvents>(batch).keyboard.size()
                               : 0;
  const std::size_t delivered = counting.delivered() - before;
  require(whole ? delivered == held : delivered <= held, "handle_batch_events",
          std::to_string(delivered) + " delivered of " + std::to_string(held) + (whole ? " in a whole batch" : " in a refused batch"));

  before = counting.delivered();
  counting.bridge.handle_mouse_event(R"({"type":"move","x":1,"y":2})");
  require(counting.delivered() == before + 1, "handle_mouse_event", "a good event after the input was not delivered");
}

}  // namespace cad::fuzz
