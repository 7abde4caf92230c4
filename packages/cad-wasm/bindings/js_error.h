// How the bindings raise an error to the page: a JavaScript Error with the
// engine's message, thrown across the module's boundary.
#pragma once

#include <emscripten/val.h>

#include <string>

namespace cad::bindings {

[[noreturn]] inline void throw_js_error(const std::string& message) {
  emscripten::val::global("Error").new_(message).throw_();
}

}  // namespace cad::bindings
