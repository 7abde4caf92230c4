// Compact JSON text for engine answers. Objects of nlohmann::json keep their
// keys in ascending byte order, as every answer the engine builds key by key
// must; reals go through the engine's shortest round-trip formatter.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace cad {

using Json = nlohmann::json;                  // keys sorted: engine answers
using OrderedJson = nlohmann::ordered_json;   // declared field order: interchange forms

// Reals print in their shortest round-trip form, with ".0" on whole numbers so
// a Real stays distinguishable from an Int; non-finite reals print as null.
std::string json_text(const Json& value);
std::string json_text(const OrderedJson& value);

// {"message":message,"status":"error"}
std::string error_answer(const std::string& message);
// {"status":"ok"}
std::string ok_answer();

}  // namespace cad
