// Event texts against their shapes: what each delivers to its handler, or
// why it is refused.
#include "cad/engine/events/event_shapes.h"

#include <gtest/gtest.h>

using namespace cad::events;

namespace {

// The delivered object's JSON, or "error".
template <class Event>
std::string outcome(const std::variant<Event, std::string>& read) {
  // Any refusal collapses to "error", so the tables check only whether a text is accepted and what
  // it delivers, not the wording of the message.
  if (std::holds_alternative<std::string>(read)) return "error";
  return event_json(std::get<Event>(read));
}

TEST(EventShapes, MouseEvents) {
  // Per the cases: a move ignores a button it does not need, click, down and up need an integer
  // button from 0 to 255, a wheel needs delta_y, unknown keys are dropped, and a coordinate such
  // as 1e999 that overflows a double is refused.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type":"move","x":1,"y":2})", R"({"type":"move","x":1.0,"y":2.0})"},
      {R"({"type":"move","x":1,"y":2,"button":3})", R"({"type":"move","x":1.0,"y":2.0})"},
      {R"({"type":"click","x":1.5,"y":-2,"button":0})", R"({"button":0,"type":"click","x":1.5,"y":-2.0})"},
      {R"({"type":"down","x":0,"y":0,"button":255})", R"({"button":255,"type":"down","x":0.0,"y":0.0})"},
      {R"({"type":"up","x":0,"y":0,"button":2,"extra":"x"})", R"({"button":2,"type":"up","x":0.0,"y":0.0})"},
      {R"({"type":"wheel","x":3,"y":4,"delta_y":-120})", R"({"delta_y":-120.0,"type":"wheel","x":3.0,"y":4.0})"},
      {R"({"type":"click","x":1,"y":2})", "error"},
      {R"({"type":"click","x":1,"y":2,"button":256})", "error"},
      {R"({"type":"click","x":1,"y":2,"button":1.5})", "error"},
      {R"({"type":"click","x":1,"y":2,"button":-1})", "error"},
      {R"({"type":"click","x":1,"y":2,"button":"1"})", "error"},
      {R"({"type":"wheel","x":3,"y":4})", "error"},
      {R"({"type":"move","x":"1","y":2})", "error"},
      {R"({"type":"move","x":1e999,"y":2})", "error"},
      {R"({"type":"move","y":2})", "error"},
      {R"({"type":"drag","x":1,"y":2})", "error"},
      {R"({"x":1,"y":2})", "error"},
      {R"({"type":3,"x":1,"y":2})", "error"},
      {R"([1,2])", "error"},
      {R"({"type":"move","x":1,"y":2)", "error"},
      {"", "error"},
  };
  // Streaming the text names the failing input, since one test covers every case.
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(read_mouse_event(text)), expected) << text;
}

TEST(EventShapes, KeyEvents) {
  // A key event needs all six of type, key, code, ctrl, shift and alt, with the three flags as
  // JSON booleans (0 is refused); an extra key such as repeat is dropped from what is delivered.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type":"down","key":"a","code":"KeyA","ctrl":false,"shift":true,"alt":false})",
       R"({"alt":false,"code":"KeyA","ctrl":false,"key":"a","shift":true,"type":"down"})"},
      {R"({"type":"up","key":"Enter","code":"Enter","ctrl":true,"shift":false,"alt":true,"repeat":true})",
       R"({"alt":true,"code":"Enter","ctrl":true,"key":"Enter","shift":false,"type":"up"})"},
      {R"({"type":"down","key":"a","code":"KeyA","ctrl":false,"shift":true})", "error"},
      {R"({"type":"down","key":"a","code":"KeyA","ctrl":0,"shift":true,"alt":false})", "error"},
      {R"({"type":"down","key":1,"code":"KeyA","ctrl":false,"shift":true,"alt":false})", "error"},
      {R"({"type":"press","key":"a","code":"KeyA","ctrl":false,"shift":true,"alt":false})", "error"},
      {"null", "error"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(read_key_event(text)), expected) << text;
}

TEST(EventShapes, Batches) {
  // The batch reader checks only the shape, both arrays present and holding strings; the strings
  // themselves are not parsed here, so "a" and "b" pass.
  const auto batch = read_batch_events(R"({"mouse":["a","b"],"keyboard":[]})");
  ASSERT_TRUE(std::holds_alternative<BatchEvents>(batch));
  EXPECT_EQ(std::get<BatchEvents>(batch), (BatchEvents{{"a", "b"}, {}}));
  // Each refused text breaks one part of that shape: an array missing, a non-string element, a
  // string in place of an array, a top-level array, or truncated JSON.
  for (const char* refused : {R"({"mouse":[]})", R"({"keyboard":[]})", R"({"mouse":[1],"keyboard":[]})",
                              R"({"mouse":"a","keyboard":[]})", "[]", "{"})
    EXPECT_TRUE(std::holds_alternative<std::string>(read_batch_events(refused))) << refused;
}

}  // namespace
