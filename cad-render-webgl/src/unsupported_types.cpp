// The kinds left to the 2D renderer, as the page reads them.
#include "cad/render_webgl/unsupported_types.h"

#include <nlohmann/json.hpp>

namespace cad::webgl {

std::string unsupported_types_json() {
  nlohmann::json names = nlohmann::json::array();
  for (std::string_view name : kUnsupportedTypes) names.push_back(name);
  return names.dump();
}

}  // namespace cad::webgl
