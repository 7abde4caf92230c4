// The indented JSON form of the capability tables and the import report:
// two blanks per level, keys in declared order, UTF-8 written as it is.
#pragma once

#include <string>

#include "cad/core/json_text.h"

namespace cad::dwg {

inline std::string indented_json(const OrderedJson& value) {
  return value.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace cad::dwg
