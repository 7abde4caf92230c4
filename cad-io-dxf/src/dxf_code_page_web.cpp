// Code pages through the browser's TextDecoder, in the WebAssembly build.
#include <emscripten/val.h>

#include "cad/io_dxf/dxf_code_page.h"

namespace cad::dxf {

std::optional<std::string> decode_code_page(std::string_view bytes, const CodePage& page) {
  using emscripten::val;
  if (page.web_label.empty()) return std::nullopt;
  const val decoder = val::global("TextDecoder").new_(std::string(page.web_label));
  const val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
  return decoder.call<std::string>("decode", view);
}

}  // namespace cad::dxf
