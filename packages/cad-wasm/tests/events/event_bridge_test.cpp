// The event bridge natively: delivery to the registered handler, the error
// prefixes, batches in order up to the first failure, and the re-entrancy
// rule (deliver from inside a handler: yes; replace a handler: refused).
#include "cad/engine/events/event_bridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace cad::events;

namespace {

// kMove gives a move with no button and kKey gives all six key fields, so both texts parse and
// reach a handler whenever one is set.
const char* kMove = R"({"type":"move","x":1,"y":2})";
const char* kKey = R"({"type":"down","key":"a","code":"KeyA","ctrl":false,"shift":true,"alt":false})";

std::string batch(const std::vector<std::string>& mouse, const std::vector<std::string>& keyboard) {
  // nlohmann writes each vector element as a JSON string, so the batch carries its events as texts
  // inside the "mouse" and "keyboard" arrays rather than as nested objects.
  return nlohmann::json{{"mouse", mouse}, {"keyboard", keyboard}}.dump();
}

// Returns what() of any std::exception the call throws, or an empty string when it returns
// normally, which is how these tests check that nothing was thrown.
std::string error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(EventBridge, DeliversToTheHandlerOfItsKind) {
  EventBridge bridge;
  EXPECT_EQ(error_of([&] { bridge.handle_mouse_event(kMove); }), "") << "no handler, no effect";
  std::vector<std::string> seen;
  bridge.set_mouse_handler([&](const MouseEvent& e) { seen.push_back(event_json(e)); });
  bridge.set_key_handler([&](const KeyEvent& e) { seen.push_back(event_json(e)); });
  bridge.handle_mouse_event(kMove);
  bridge.handle_key_event(kKey);
  // The handler sees parsed events written back out: the move's integer coordinates come back as
  // 1.0 and 2.0, and the key event's fields come back sorted by name.
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"type":"move","x":1.0,"y":2.0})",
                                            R"({"alt":false,"code":"KeyA","ctrl":false,"key":"a","shift":true,"type":"down"})"}));
  bridge.set_mouse_handler(nullptr);
  bridge.handle_mouse_event(kMove);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(EventBridge, ErrorPrefixesAndNoDelivery) {
  EventBridge bridge;
  int delivered = 0;
  bridge.set_mouse_handler([&](const MouseEvent&) { ++delivered; });
  bridge.set_key_handler([&](const KeyEvent&) { ++delivered; });
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { bridge.handle_mouse_event(R"({"type":"click","x":1,"y":2})"); }, "Failed to parse mouse event: "},
      {[&] { bridge.handle_key_event(kMove); }, "Failed to parse key event: "},
      {[&] { bridge.handle_batch_events(R"({"mouse":[]})"); }, "Failed to parse batch: "},
  };
  // error_of runs each call a second time only to print the message on failure; every case throws
  // before any handler runs, so neither run changes delivered.
  for (const auto& [call, prefix] : cases) EXPECT_TRUE(error_of(call).starts_with(prefix)) << error_of(call);
  EXPECT_EQ(delivered, 0);
}

TEST(EventBridge, BatchDeliversMouseThenKeysAndStopsAtTheFirstFailure) {
  EventBridge bridge;
  std::vector<std::string> seen;
  bridge.set_mouse_handler([&](const MouseEvent& e) { seen.push_back(std::string(mouse_type_name(e.type))); });
  bridge.set_key_handler([&](const KeyEvent& e) { seen.push_back("key " + e.key); });
  bridge.handle_batch_events(batch({kMove}, {kKey}));
  EXPECT_EQ(seen, (std::vector<std::string>{"move", "key a"}));
  seen.clear();
  // The "{}" fails after the first move was delivered and the key list is never reached, so seen
  // keeps exactly the one event delivered before the failure.
  EXPECT_TRUE(error_of([&] { bridge.handle_batch_events(batch({kMove, "{}"}, {kKey})); })
                  .starts_with("Failed to parse mouse event: "));
  EXPECT_EQ(seen, (std::vector<std::string>{"move"}));
}

TEST(EventBridge, HandlerErrorsPassThroughAndTheBridgeStaysUsable) {
  EventBridge bridge;
  bridge.set_mouse_handler([](const MouseEvent&) { throw std::runtime_error("handler failed"); });
  EXPECT_EQ(error_of([&] { bridge.handle_mouse_event(kMove); }), "handler failed");
  // Setting a handler after a handler threw succeeds, so the throw did not leave the bridge
  // counted as inside a handler.
  EXPECT_EQ(error_of([&] { bridge.set_mouse_handler(nullptr); }), "");
}

TEST(EventBridge, NestedDeliveryYesReplacingFromInsideNo) {
  EventBridge bridge;
  int keys = 0;
  std::string refusal;
  bridge.set_key_handler([&](const KeyEvent&) { ++keys; });
  bridge.set_mouse_handler([&](const MouseEvent&) {
    bridge.handle_key_event(kKey);
    // Replacing a handler while one runs throws; error_of catches it inside the mouse handler, so
    // the outer delivery still returns normally and the nested key delivery has already counted.
    refusal = error_of([&] { bridge.set_key_handler(nullptr); });
  });
  bridge.handle_mouse_event(kMove);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(refusal, cad::ReentryError().what());
  bridge.handle_key_event(kKey);
  EXPECT_EQ(keys, 2) << "the refused replacement changed nothing";
}

}  // namespace
