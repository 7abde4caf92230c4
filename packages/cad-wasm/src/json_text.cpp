/*
 * Serialises nlohmann JSON values, plain and ordered, into compact text by walking objects and
 * arrays itself, so that floating-point numbers go through write_json_real and strings and keys go
 * through write_json_string. Nulls, booleans, integers and any other kind fall back to the
 * library's own dump. write_json_real writes a non-finite value as null and makes every finite
 * real carry a decimal point or an exponent. The answer helpers build the small status objects the
 * engine returns, and they go through the same writer.
 */
#include "cad/engine/json_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cad/core/number_text.h"
#include "cad/core/result.h"

namespace cad {
namespace {

template <class J>
void write(const J& value, std::string& out) {
  // The walk recurses through nested containers, and only leaves of the handled kinds bypass the
  // library's dump.
  switch (value.type()) {
    case nlohmann::detail::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        write_json_string(out, it.key());
        out.push_back(':');
        write(it.value(), out);
      }
      out.push_back('}');
      break;
    }
    case nlohmann::detail::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& item : value) {
        if (!first) out.push_back(',');
        first = false;
        write(item, out);
      }
      out.push_back(']');
      break;
    }
    case nlohmann::detail::value_t::number_float:
      write_json_real(out, value.template get<double>());
      break;
    case nlohmann::detail::value_t::string:
      write_json_string(out, value.template get_ref<const typename J::string_t&>());
      break;
    // Null, booleans, signed and unsigned integers and any other kind use the library's compact
    // dump (indent -1); the replace handler stops invalid UTF-8 from throwing.
    default:
      out += value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  }
}

}  // namespace

void write_json_real(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Appended in place, no string per number: large interchange texts write
  // millions of reals.
  const std::size_t start = out.size();
  append_real(out, value);
  // Only the text after start is searched, so earlier output cannot hide a missing point: 100.0
  // written as "100" becomes "100.0", while a text with an exponent is left as it is.
  if (std::string_view(out).substr(start).find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void write_json_string(std::string& out, std::string_view text) {
  // Plain printable ASCII needs no escaping: the common case, written as is.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out.push_back('"');
    out += text;
    out.push_back('"');
    return;
  }
  // A control byte, a quote, a backslash or any byte from 0x7f up goes through the library's dump,
  // which escapes it; invalid UTF-8 is replaced rather than thrown on.
  out += Json(std::string(text)).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string json_text(const Json& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string json_text(const OrderedJson& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string error_answer(const std::string& message) {
  // The message becomes a JSON string, so write_json_string escapes it like any other text.
  return json_text(Json{{"status", "error"}, {"message", message}});
}

void add_warnings(Json& answer, const std::vector<std::string>& warnings) {
  // With no warnings the key is left out, not written as an empty array.
  if (!warnings.empty()) answer["warnings"] = warnings;
}

std::string ok_answer() { return R"({"status":"ok"})"; }

// A failed result answers with its own message; a successful one gets the fixed ok text.
std::string op_answer(const OpResult& result) { return result.ok ? ok_answer() : error_answer(result.message); }

}  // namespace cad
