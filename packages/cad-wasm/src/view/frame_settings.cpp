/*
 * Answers the page's frame settings as one JSON text: the lineweight of each layer that has a
 * positive one, the values of the sysvars the page asks for by name, and the view object.
 */
#include "cad/engine/view/frame_settings.h"

#include <variant>

#include "cad/engine/json_text.h"

namespace cad {
namespace {

Json asked_sysvars(const SysvarTable& sysvars, std::string_view names_json) {
  Json answer = Json::object();
  // Parsed with exceptions off, so unreadable text yields a discarded value that is not an array,
  // and the answer is an empty object.
  const Json names = Json::parse(names_json, nullptr, false);
  if (!names.is_array()) return answer;
  for (const Json& name : names) {
    if (!name.is_string()) continue;
    const std::string text = name.get<std::string>();
    Json value = nullptr;
    // A name that is not a sysvar stays null in the answer; a found value is copied into Json
    // whatever alternative it holds.
    if (const auto found = sysvars.get(text)) std::visit([&value](const auto& v) { value = v; }, *found);
    answer[text] = std::move(value);
  }
  return answer;
}

}  // namespace

std::string frame_settings_json(const View2D& view, const Document& doc, std::string_view names_json) {
  Json lineweights = Json::object();
  for (const Layer& layer : doc.layers().records())
    if (layer.lineweight > 0) lineweights[layer.name] = layer.lineweight / 100.0;
  return json_text(Json{{"layerLineweights", std::move(lineweights)},
                        {"sysvars", asked_sysvars(doc.sysvars(), names_json)},
                        {"view", view.view_object()}});
}

}  // namespace cad
