// The visual-style name the page sets through the WIREFRAME, SHADED, HIDDEN
// and 2D commands. The engine keeps whatever text it is given and answers it
// back; nothing in the engine draws differently because of it.
#pragma once

#include <string>

namespace cad {

class VisualStyle {
 public:
  const std::string& visual_style() const { return name_; }
  void set_visual_style(std::string name) { name_ = std::move(name); }

 private:
  std::string name_ = "wireframe";
};

}  // namespace cad
