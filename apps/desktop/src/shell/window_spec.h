// What the window shell needs to open a window.
#pragma once

#include <string>

namespace vantrel::shell {

struct WindowSpec {
  std::string label;
  std::string page;  // key in the asset table
  std::string title;
  int width = 0, height = 0;  // inner size
  int min_width = 0, min_height = 0;
};

}  // namespace vantrel::shell
