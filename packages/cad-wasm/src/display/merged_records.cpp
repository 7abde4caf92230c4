// Many entities' records folded into one answer for the property panel: the
// first record, the keys whose values differ among them and the count of
// each kind. A window over a large drawing selects hundreds of thousands of
// entities; sending each record to the page to be compared there cost more
// than everything else the selection does.
//
// Values are compared as the JSON text the records are written with, which
// is what the page compares as well.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "cad/engine/json_text.h"

namespace cad::display {
std::string merged_entities_json(const Drawing& drawing, const std::vector<EntityId>& ids) {
  const DisplayContext ctx(drawing.doc());
  RecordJsonWriter writer;
  std::string first_text;
  // The first record's keys and the texts of their values.
  std::vector<std::string_view> first_keys;
  std::vector<std::string> first_values;
  // The first record's keys no record has differed in yet, with their places.
  std::vector<std::string_view> asked;
  std::vector<std::size_t> asked_at;
  std::vector<std::string> texts;
  std::vector<bool> varies;
  std::size_t still_same = 0;
  std::vector<std::pair<std::string_view, std::size_t>> kinds;
  std::size_t count = 0;
  DisplayRecord record;
  for (const EntityId& id : ids) {
    const EntityRecord* entity = drawing.doc().get_entity(id);
    if (!entity) continue;
    const std::string_view kind = entity_kind_name(kind_of(*entity));
    auto seen = kinds.begin();
    while (seen != kinds.end() && seen->first != kind) ++seen;
    if (seen == kinds.end()) kinds.emplace_back(kind, 1);
    else ++seen->second;
    if (count++ == 0) {
      build_display_record(ctx, *entity, record);
      writer.write(first_text, record);
      writer.write_members(record, first_keys, first_values);
      varies.assign(first_keys.size(), false);
      still_same = first_keys.size();
      continue;
    }
    // Once every key differs only the kinds are left to count.
    if (still_same == 0) continue;
    if (asked.size() != still_same) {
      asked.clear();
      asked_at.clear();
      for (std::size_t k = 0; k < first_keys.size(); ++k) {
        if (varies[k]) continue;
        asked.push_back(first_keys[k]);
        asked_at.push_back(k);
      }
    }
    build_display_record(ctx, *entity, record);
    writer.write_values(record, asked, texts);
    for (std::size_t a = 0; a < asked.size(); ++a) {
      const std::size_t k = asked_at[a];
      if (!texts[a].empty() && texts[a] == first_values[k]) continue;
      varies[k] = true;
      --still_same;
    }
  }
  std::string out = "{\"count\":" + std::to_string(count) + ",\"record\":";
  out += count > 0 ? first_text : std::string("{}");
  out += ",\"types\":[";
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) out.push_back(',');
    out += "{\"count\":" + std::to_string(kinds[k].second) + ",\"type\":";
    write_json_string(out, kinds[k].first);
    out.push_back('}');
  }
  out += "],\"varies\":[";
  bool any = false;
  for (std::size_t k = 0; k < first_keys.size(); ++k) {
    if (!varies[k]) continue;
    if (any) out.push_back(',');
    any = true;
    write_json_string(out, first_keys[k]);
  }
  out += "]}";
  return out;
}

}  // namespace cad::display
