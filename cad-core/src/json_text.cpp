/*
 * Writes nlohmann JSON values as compact text through its own writer, so that reals and strings
 * take the fast paths below instead of the library's dump. write walks objects and arrays
 * recursively, hands floats to write_json_real and strings to write_json_string, and leaves every
 * other type to dump. The answer helpers build the small status objects returned to callers.
 */
#include "cad/core/json_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cad/core/result.h"
#include "real_chars.h"

namespace cad {
namespace {

template <class J>
void write(const J& value, std::string& out) {
  switch (value.type()) {
    case nlohmann::detail::value_t::object: {
      out.push_back('{');
      bool first = true;
      // Keys come out in whatever order the json type iterates them; no sorting is done here.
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
    default:
      // Null, booleans, integers and any other type are left to the library's own compact dump.
      out += value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  }
}

}  // namespace

void write_json_real(std::string& out, double value) {
  // JSON has no NaN or infinity, so such values are written as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Formatted on the stack and appended once: large interchange texts write
  // millions of reals. Two more characters hold the ".0" of a whole number.
  char text[kRealCharsMax + 2];
  const auto written = static_cast<std::size_t>(format_real_chars(text, value) - text);
  std::size_t size = written;
  // Text with no point and no exponent would read back as an integer, so 3 becomes 3.0; text with
  // an exponent is left as written.
  if (std::string_view(text, written).find_first_of(".eE") == std::string_view::npos) {
    text[size++] = '.';
    text[size++] = '0';
  }
  out.append(text, size);
}

void write_json_string(std::string& out, std::string_view text) {
  // Plain printable ASCII needs no escaping: the common case, written as is.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    // Any byte from 0x80 up fails this test whether char is signed or not, so every non-ASCII text
    // takes the slower path.
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out.push_back('"');
    out += text;
    out.push_back('"');
    return;
  }
  // The library escapes quotes, backslashes and control characters, and the replace handler turns
  // invalid UTF-8 into a replacement character instead of throwing.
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
  return json_text(Json{{"status", "error"}, {"message", message}});
}

void add_warnings(Json& answer, const std::vector<std::string>& warnings) {
  // An empty list adds no warnings key at all.
  if (!warnings.empty()) answer["warnings"] = warnings;
}

std::string ok_answer() { return R"({"status":"ok"})"; }

std::string op_answer(const OpResult& result) { return result.ok ? ok_answer() : error_answer(result.message); }

}  // namespace cad
