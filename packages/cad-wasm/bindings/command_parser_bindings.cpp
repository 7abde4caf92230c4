// The engine module's command-line parser object, through embind. Only
// conversion lives here: the parser's plain values become plain JavaScript
// objects, with null where a value is absent from a result and undefined
// where an operation answers nothing.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad/command/command_line_parser.h"
#include "js_error.h"

namespace {

using emscripten::val;

// Gives JavaScript undefined when the optional is empty and the string otherwise;
// get_common_completion_prefix and get_history_entry use it, so an empty answer from them is
// undefined rather than null.
val text_or_undefined(const std::optional<std::string>& text) { return text ? val(*text) : val::undefined(); }

// Builds a fresh {x, y} object from the point's two fields; parse and arg_js both use it, so every
// point the page sees has this shape.
val point_js(const cad::Point2D& point) {
  val out = val::object();
  out.set("x", point.x);
  out.set("y", point.y);
  return out;
}

// An object with the argument's kind as its one key.
val arg_js(const cad::CommandArg& arg) {
  // Starts as undefined, so a kind that matches none of the five cases still yields an object,
  // with undefined under its key.
  val value = val::undefined();
  switch (arg.kind) {
    case cad::CommandArg::Kind::Number: value = val(arg.number); break;
    case cad::CommandArg::Kind::String: value = val(arg.text); break;
    case cad::CommandArg::Kind::Point: value = point_js(arg.point); break;
    case cad::CommandArg::Kind::Bool: value = val(arg.flag); break;
    // A selection becomes an array of its ids as strings, pushed in the order the argument holds
    // them.
    case cad::CommandArg::Kind::Selection: {
      value = val::array();
      for (const std::string& id : arg.ids) value.call<void>("push", val(id));
      break;
    }
  }
  val out = val::object();
  // The key is the engine's name for the kind. A Point argument, for example, becomes one object
  // whose only key is that name and whose value is {x, y}.
  out.set(std::string(cad::command_arg_kind_name(arg.kind)), value);
  return out;
}

val category_js(const std::optional<cad::CommandCategory>& category) {
  // An absent category becomes null, so a command object always has a category key.
  return category ? val(std::string(cad::command_category_name(*category))) : val::null();
}

// Produces {name, args, category}, with args converted one by one in the parser's order.
val command_js(const cad::ParsedCommand& command) {
  val args = val::array();
  for (const cad::CommandArg& arg : command.args) args.call<void>("push", arg_js(arg));
  val out = val::object();
  out.set("name", command.name);
  out.set("args", args);
  out.set("category", category_js(command.category));
  return out;
}

// The auto parameter takes any range of std::string, so completion aliases, prompt options and
// history entries all share this one loop.
val strings_js(const auto& texts) {
  val out = val::array();
  for (const std::string& text : texts) out.call<void>("push", val(text));
  return out;
}

using cad::bindings::throw_js_error;

// Holds one engine parser per JavaScript object. The prompt and the history live inside it and
// persist between calls on that object.
class WasmCommandParser {
 public:
  // The result always has all four keys, kind, command, point and number. The ones the parsed line
  // lacks are null, not missing.
  val parse(std::string text) const {
    const cad::ParsedLine line = parser_.parse(text);
    val out = val::object();
    out.set("kind", std::string(cad::line_kind_name(line.kind)));
    out.set("command", line.command ? command_js(*line.command) : val::null());
    out.set("point", line.point ? point_js(*line.point) : val::null());
    out.set("number", line.number ? val(*line.number) : val::null());
    return out;
  }

  // Each completion becomes an object with name, aliases, description, category and score, kept in
  // the order the parser returns them.
  val get_completions(std::string prefix) const {
    val out = val::array();
    for (const cad::CommandCompletion& c : parser_.completions(prefix)) {
      val entry = val::object();
      entry.set("name", c.name);
      entry.set("aliases", strings_js(c.aliases));
      entry.set("description", c.description);
      entry.set("category", std::string(cad::command_category_name(c.category)));
      entry.set("score", c.score);
      out.call<void>("push", entry);
    }
    return out;
  }

  // The result is undefined when the parser finds no common prefix.
  val get_common_completion_prefix(std::string prefix) const { return text_or_undefined(parser_.common_prefix(prefix)); }

  void set_prompt(std::string message, std::string expected, std::uint32_t step, std::uint32_t total_steps) {
    parser_.set_prompt(std::move(message), expected, step, total_steps);
  }

  // Every option is checked before the prompt changes.
  void set_prompt_with_options(std::string message, std::string expected, std::uint32_t step,
                               std::uint32_t total_steps, val options) {
    // One message covers both failures, a non-array and a non-string element. Either failure
    // throws before parser_.set_prompt runs, so a refused call leaves the earlier prompt as it
    // was. For ["Yes", 2], the throw comes at index 1 and the collected texts are dropped.
    constexpr const char* kWrongType = "array contains a value of the wrong type";
    if (!val::global("Array").call<bool>("isArray", options)) throw_js_error(kWrongType);
    std::vector<std::string> texts;
    const auto length = options["length"].as<std::uint32_t>();
    for (std::uint32_t i = 0; i < length; ++i) {
      const val option = options[i];
      if (!option.isString()) throw_js_error(kWrongType);
      texts.push_back(option.as<std::string>());
    }
    parser_.set_prompt(std::move(message), expected, step, total_steps, std::move(texts));
  }

  // Returns null when no prompt is set. Otherwise the expected input is given by its engine name,
  // together with its options array.
  val get_current_prompt() const {
    const auto& prompt = parser_.prompt();
    if (!prompt) return val::null();
    val out = val::object();
    out.set("message", prompt->message);
    out.set("expected", std::string(cad::expected_input_name(prompt->expected)));
    out.set("step", prompt->step);
    out.set("total_steps", prompt->total_steps);
    out.set("options", strings_js(prompt->options));
    return out;
  }

  void clear_prompt() { parser_.clear_prompt(); }
  bool has_active_prompt() const { return parser_.has_active_prompt(); }

  // The text is moved into the parser's history. Reading it back goes through get_history or
  // get_history_entry.
  void add_history(std::string text) { parser_.history().add(std::move(text)); }
  val get_history() const { return strings_js(parser_.history().entries()); }
  val get_history_entry(std::uint32_t index) const { return text_or_undefined(parser_.history().entry(index)); }

 private:
  cad::CommandLineParser parser_;
};

}  // namespace

// Registers the wrapper under the same method names it uses in C++. The page creates one with new
// WasmCommandParser().
EMSCRIPTEN_BINDINGS(command_parser) {
  using namespace emscripten;
  class_<WasmCommandParser>("WasmCommandParser")
      .constructor<>()
      .function("parse", &WasmCommandParser::parse)
      .function("get_completions", &WasmCommandParser::get_completions)
      .function("get_common_completion_prefix", &WasmCommandParser::get_common_completion_prefix)
      .function("set_prompt", &WasmCommandParser::set_prompt)
      .function("set_prompt_with_options", &WasmCommandParser::set_prompt_with_options)
      .function("get_current_prompt", &WasmCommandParser::get_current_prompt)
      .function("clear_prompt", &WasmCommandParser::clear_prompt)
      .function("has_active_prompt", &WasmCommandParser::has_active_prompt)
      .function("add_history", &WasmCommandParser::add_history)
      .function("get_history", &WasmCommandParser::get_history)
      .function("get_history_entry", &WasmCommandParser::get_history_entry);
}
