#include "cad/core/json_text.h"

#include <cmath>

#include "cad/core/number_text.h"

namespace cad {
namespace {

template <class J>
void write(const J& value, std::string& out) {
  switch (value.type()) {
    case nlohmann::detail::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        out += J(it.key()).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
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
    case nlohmann::detail::value_t::number_float: {
      const double d = value.template get<double>();
      if (!std::isfinite(d)) {
        out += "null";
        break;
      }
      std::string text = format_real(d);
      if (text.find_first_of(".eE") == std::string::npos) text += ".0";
      out += text;
      break;
    }
    default:
      out += value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  }
}

}  // namespace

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

std::string ok_answer() { return R"({"status":"ok"})"; }

}  // namespace cad
