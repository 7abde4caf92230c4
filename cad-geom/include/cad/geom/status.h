// The outcome of a geometric operation that can refuse its input: success,
// or a message saying why nothing was changed.
#pragma once

#include <string>
#include <utility>

namespace cad::geom {

struct GeomStatus {
  bool ok = true;
  std::string message;

  static GeomStatus success() { return {}; }
  static GeomStatus failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace cad::geom
