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
namespace {

// One member of a record's JSON object: its key and its value's text.
struct Member {
  std::string_view key;
  std::string_view value;
};

// The end of the JSON value starting at `at` (a record as the engine writes
// it, so well-formed): strings skip their escapes, objects and arrays their
// nesting.
std::size_t value_end(std::string_view text, std::size_t at) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') {
        in_string = false;
        if (depth == 0) return i + 1;
      }
      continue;
    }
    switch (c) {
      case '"': in_string = true; break;
      case '{':
      case '[': ++depth; break;
      case '}':
      case ']':
        if (depth == 0) return i;
        if (--depth == 0) return i + 1;
        break;
      case ',':
        if (depth == 0) return i;
        break;
      default: break;
    }
  }
  return text.size();
}

// The members of a JSON object written by the record writer (keys need no
// unescaping: they are the writer's own names).
void members_of(std::string_view object, std::vector<Member>& out) {
  out.clear();
  std::size_t i = 1;  // past '{'
  while (i < object.size() && object[i] == '"') {
    const std::size_t key_end = object.find('"', i + 1);
    if (key_end == std::string_view::npos) return;
    const std::string_view key = object.substr(i + 1, key_end - i - 1);
    const std::size_t start = key_end + 2;  // past '":'
    const std::size_t end = value_end(object, start);
    out.push_back({key, object.substr(start, end - start)});
    i = end + 1;  // past ',' (or '}', which ends the loop)
  }
}

}  // namespace

std::string merged_entities_json(const Drawing& drawing, const std::vector<EntityId>& ids) {
  const DisplayContext ctx(drawing.doc());
  RecordJsonWriter writer;
  std::string first_text;
  std::vector<Member> first;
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
      members_of(first_text, first);
      varies.assign(first.size(), false);
      still_same = first.size();
      continue;
    }
    // Once every key differs only the kinds are left to count.
    if (still_same == 0) continue;
    if (asked.size() != still_same) {
      asked.clear();
      asked_at.clear();
      for (std::size_t k = 0; k < first.size(); ++k) {
        if (varies[k]) continue;
        asked.push_back(first[k].key);
        asked_at.push_back(k);
      }
    }
    build_display_record(ctx, *entity, record);
    writer.write_values(record, asked, texts);
    for (std::size_t a = 0; a < asked.size(); ++a) {
      const std::size_t k = asked_at[a];
      if (!texts[a].empty() && texts[a] == first[k].value) continue;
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
  for (std::size_t k = 0; k < first.size(); ++k) {
    if (!varies[k]) continue;
    if (any) out.push_back(',');
    any = true;
    write_json_string(out, first[k].key);
  }
  out += "]}";
  return out;
}

}  // namespace cad::display
