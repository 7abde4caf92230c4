// The lenient base64 decoder of uploads: the standard alphabet, white space
// and "=" skipped wherever they stand, leftover bits dropped.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::host::commands {

struct Decoded {
  bool ok = true;
  std::string bytes;
  std::string error;  // "base64 解码失败: 非法 base64 字符: " + the character
};

Decoded decode_base64(std::string_view text);

}  // namespace vantrel::host::commands
