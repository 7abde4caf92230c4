// Compact JSON text for the engine's answers. JSON lives in the facade alone:
// the engine libraries answer plain values, written here for the page. Objects of nlohmann::json keep their keys in
// ascending byte order, as every answer the engine builds key by key must;
// reals go through the engine's shortest round-trip formatter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace cad {

struct OpResult;

using Json = nlohmann::json;                  // keys sorted: engine answers
using OrderedJson = nlohmann::ordered_json;   // declared field order: interchange forms

// Reals print in their shortest round-trip form, with ".0" on whole numbers so
// a Real stays distinguishable from an Int; non-finite reals print as null.
std::string json_text(const Json& value);
std::string json_text(const OrderedJson& value);

// The same spellings for writers that stream JSON text themselves: a real
// as json_text writes it (1.0, null), a string quoted and escaped as
// nlohmann escapes it (bytes that are not UTF-8 become U+FFFD).
void write_json_real(std::string& out, double value);
void write_json_string(std::string& out, std::string_view text);

// {"message":message,"status":"error"}
std::string error_answer(const std::string& message);

// A load's warnings in its answer under "warnings", only when there are any.
void add_warnings(Json& answer, const std::vector<std::string>& warnings);

// {"status":"ok"}
std::string ok_answer();
// ok_answer() for a done operation, error_answer(its message) for a refused one.
std::string op_answer(const OpResult& result);

}  // namespace cad
