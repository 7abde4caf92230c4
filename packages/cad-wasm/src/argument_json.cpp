/*
 * Reads the arguments the page sends as JSON text into the engine's own types: entity id lists,
 * purge table kinds, xref and attribute fields, multiline elements and clip outlines. Id lists
 * first go through a hand-written scanner for a flat array of plain strings. It returns views into
 * the input without building a Json tree, and anything else falls back to the full parser. Most
 * readers parse without exceptions and answer empty for text that is unreadable or of the wrong
 * shape. purge_kinds_from_text and clip_outline_from_json instead return the parser's message as
 * an error.
 */
#include "cad/engine/argument_json.h"

#include "cad/core/number_text.h"
#include "cad/engine/json_text.h"

namespace cad {
namespace {

bool is_json_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Accepts only an array of strings made of printable ASCII with no backslash, with JSON blanks
// allowed between tokens. Any other input gives nullopt so the caller can use the full parser. The
// returned views point into `json` and live only as long as it. For example, ` ["a", "b"] ` gives
// {"a","b"}.
std::optional<std::vector<std::string_view>> plain_json_texts(std::string_view json) {
  std::size_t at = 0;
  const auto skip_blanks = [&] {
    while (at < json.size() && is_json_blank(json[at])) ++at;
  };
  skip_blanks();
  if (at == json.size() || json[at] != '[') return std::nullopt;
  ++at;
  skip_blanks();
  std::vector<std::string_view> texts;
  // An empty array is handled here, because the loop expects a string first.
  if (at < json.size() && json[at] == ']') {
    ++at;
  } else {
    for (;;) {
      if (at == json.size() || json[at] != '"') return std::nullopt;
      const std::size_t start = ++at;
      while (at < json.size() && json[at] != '"') {
        const auto c = static_cast<unsigned char>(json[at]);
        // Control characters, non-ASCII bytes and escapes make the text not plain; the full parser
        // decodes those.
        if (c < 0x20 || c >= 0x7f || c == '\\') return std::nullopt;
        ++at;
      }
      if (at == json.size()) return std::nullopt;
      texts.push_back(json.substr(start, at - start));
      ++at;
      skip_blanks();
      if (at == json.size()) return std::nullopt;
      if (json[at] == ']') {
        ++at;
        break;
      }
      if (json[at] != ',') return std::nullopt;
      ++at;
      skip_blanks();
    }
  }
  skip_blanks();
  // Anything left after the closing bracket rejects the whole input.
  if (at != json.size()) return std::nullopt;
  return texts;
}

// Each array item keeps its position: an item that is not a string, or not a readable id, becomes
// nullopt instead of being dropped.
std::vector<std::optional<EntityId>> id_list_from_json(std::string_view json) {
  std::vector<std::optional<EntityId>> ids;
  if (const auto plain = plain_json_texts(json)) {
    ids.reserve(plain->size());
    for (std::string_view text : *plain) ids.push_back(Uuid::parse(text));
    return ids;
  }
  const Json parsed = Json::parse(json, nullptr, false);
  if (!parsed.is_array()) return ids;
  ids.reserve(parsed.size());
  for (const Json& item : parsed)
    ids.push_back(item.is_string() ? Uuid::parse(item.get_ref<const std::string&>()) : std::nullopt);
  return ids;
}

// Keeps only the readable ids, in order, and drops the empty entries from id_list_from_json.
std::vector<EntityId> ids_from_json(std::string_view json) {
  std::vector<EntityId> ids;
  for (const std::optional<EntityId>& id : id_list_from_json(json))
    if (id) ids.push_back(*id);
  return ids;
}

std::vector<EntityId> existing_ids_from_json(const Document& doc, std::string_view json) {
  return existing_ids(doc, ids_from_json(json));
}

std::variant<std::vector<PurgeKind>, std::string> purge_kinds_from_text(std::string_view text) {
  const std::string_view t = trim(text);
  // ALL, bare or quoted, selects all three kinds without parsing JSON.
  if (t == "ALL" || t == "\"ALL\"")
    return std::vector<PurgeKind>{PurgeKind::Layer, PurgeKind::TextStyle, PurgeKind::BlockDefinition};
  Json parsed;
  try {
    // This parse throws, so the parser's own message can be returned as the error text.
    parsed = Json::parse(t);
  } catch (const Json::exception& e) {
    return std::string(e.what());
  }
  if (!parsed.is_array()) return std::string("expected a JSON array of table kinds");
  std::vector<PurgeKind> kinds;
  for (const Json& item : parsed) {
    // Items that are not strings, and names not listed below, are skipped. Only an empty result is
    // an error: ["LAYER","x"] gives Layer, ["x"] gives the error, and ["LAYER","Layer"] gives
    // Layer twice.
    if (!item.is_string()) continue;
    const std::string& k = item.get_ref<const std::string&>();
    if (k == "Layer" || k == "LAYER")
      kinds.push_back(PurgeKind::Layer);
    else if (k == "TextStyle" || k == "TEXTSTYLE")
      kinds.push_back(PurgeKind::TextStyle);
    else if (k == "BlockDefinition" || k == "BLOCK")
      kinds.push_back(PurgeKind::BlockDefinition);
  }
  if (kinds.empty()) return std::string("No valid table kinds specified");
  return kinds;
}

namespace {

// Gives an empty string when the value is not an object, or the key is missing or not a string;
// otherwise the trimmed text.
std::string text_field(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return std::string(trim(it->get_ref<const std::string&>()));
}

}  // namespace

XrefParams xref_params_from_json(std::string_view json) {
  // Unreadable text parses to a value that is not an object, so both fields come back empty.
  const Json params = Json::parse(json, nullptr, false);
  return {text_field(params, "name"), text_field(params, "path")};
}

std::vector<AttributeDefinitionText> attribute_texts_from_json(std::string_view json) {
  const Json parsed = Json::parse(json, nullptr, false);
  std::vector<AttributeDefinitionText> texts;
  if (!parsed.is_array()) return texts;
  for (const Json& item : parsed)
    if (item.is_object())
      texts.push_back({text_field(item, "tag"), text_field(item, "prompt"), text_field(item, "default")});
  return texts;
}

// Gives nullopt only when the text is not an array. Items that are not objects are skipped, and a
// key that is missing or of the wrong type leaves that field at MlineElement's default.
std::optional<std::vector<MlineElement>> mline_elements_from_json(std::string_view json) {
  const Json parsed = Json::parse(json, nullptr, false);
  if (!parsed.is_array()) return std::nullopt;
  std::vector<MlineElement> elements;
  for (const Json& item : parsed) {
    if (!item.is_object()) continue;
    MlineElement element;
    if (auto it = item.find("offset"); it != item.end() && it->is_number()) element.offset = it->get<double>();
    // Only an integer counts as a colour; 1.5 leaves the default.
    if (auto it = item.find("color"); it != item.end() && it->is_number_integer()) element.color = it->get<int>();
    if (auto it = item.find("linetype"); it != item.end() && it->is_string()) element.linetype = it->get<std::string>();
    elements.push_back(std::move(element));
  }
  return elements;
}

ClipOutline clip_outline_from_json(std::string_view json) {
  const auto fail = [](std::string message) { return PropertyEditError{std::move(message)}; };
  Json doc;
  try {
    doc = Json::parse(json);
  } catch (const Json::exception& e) {
    return fail(std::string("invalid clip_boundary JSON: ") + e.what());
  }
  // Fails at the first vertex without a numeric x or y; z is optional and defaults to 0.
  const auto vertex_list = [&](const Json& list) -> ClipOutline {
    std::vector<Point3D> points;
    for (const Json& v : list) {
      if (!v.is_object() || !v.contains("x") || !v["x"].is_number()) return fail("vertex.x");
      if (!v.contains("y") || !v["y"].is_number()) return fail("vertex.y");
      const double z = v.contains("z") && v["z"].is_number() ? v["z"].get<double>() : 0.0;
      points.push_back({v["x"].get<double>(), v["y"].get<double>(), z});
    }
    return points;
  };
  if (doc.is_array()) return vertex_list(doc);
  // An object whose "vertices" is not an array falls through to the box check below.
  if (doc.is_object() && doc.contains("vertices") && doc["vertices"].is_array()) return vertex_list(doc["vertices"]);
  if (doc.is_object()) {
    for (const char* key : {"minX", "minY", "maxX", "maxY"})
      if (!doc.contains(key) || !doc[key].is_number())
        return fail(std::string("invalid clip_boundary JSON: missing number ") + key);
    const double x0 = doc["minX"], y0 = doc["minY"], x1 = doc["maxX"], y1 = doc["maxY"];
    // The box becomes four corners, starting at the minimum corner. For example, minX 0, minY 0,
    // maxX 2, maxY 1 gives (0,0), (2,0), (2,1), (0,1). The order of min and max is taken as given.
    return std::vector<Point3D>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  }
  return fail("invalid clip_boundary JSON: expected an object or an array");
}

}  // namespace cad
