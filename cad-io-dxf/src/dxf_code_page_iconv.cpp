// Code pages through iconv, where the engine runs natively.
#include <iconv.h>

#include <cerrno>

#include "cad/io_dxf/dxf_code_page.h"

namespace cad::dxf {

std::optional<std::string> decode_code_page(std::string_view bytes, const CodePage& page) {
  const iconv_t converter = iconv_open("UTF-8", std::string(page.iconv_name).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A byte of these code pages is at most three bytes of UTF-8.
  std::string out(bytes.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  std::size_t written = 0;
  const auto room = [&](std::size_t needed) {
    if (out.size() - written < needed) out.resize(out.size() * 2 + needed);
  };
  while (in_left > 0) {
    char* to = out.data() + written;
    std::size_t to_left = out.size() - written;
    const std::size_t result = iconv(converter, &in, &in_left, &to, &to_left);
    written = static_cast<std::size_t>(to - out.data());
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      room(out.size());
      continue;
    }
    // A byte the code page leaves undefined, or a character cut short at the end.
    room(3);
    out.replace(written, 3, "\xEF\xBF\xBD");
    written += 3;
    ++in;
    --in_left;
  }
  iconv_close(converter);
  out.resize(written);
  return out;
}

}  // namespace cad::dxf
