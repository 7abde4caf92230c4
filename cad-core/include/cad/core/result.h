// The outcome of a model operation: ok, or refused with a message. The
// facade turns it into the JSON answer.
#pragma once

#include <string>

namespace cad {

struct OpResult {
  bool ok = true;
  std::string message;

  static OpResult success() { return {}; }
  static OpResult refused(std::string message) { return {false, std::move(message)}; }
};

}  // namespace cad
