// The JSON form of a display record: the common keys, the kind's keys and a
// `geometry` object that repeats the kind's keys and the linetype scale.
// Attribute records carry neither `geometry` nor the entity's look.
#include "cad/engine/display/display_encoding.h"

#include "json_fields.h"
#include "record_fields.h"

namespace cad::display {

RecordJsonWriter::RecordJsonWriter() : keys_(std::make_unique<JsonFields>()), common_(std::make_unique<JsonFields>()) {}
RecordJsonWriter::~RecordJsonWriter() = default;

void RecordJsonWriter::write(std::string& out, const DisplayRecord& record) {
  collect(record);
  write_json_fields_merged(out, *common_, *keys_);
}

void RecordJsonWriter::write_members(const DisplayRecord& record, std::vector<std::string_view>& keys,
                                     std::vector<std::string>& texts) {
  collect(record);
  keys.clear();
  texts.clear();
  const auto a = common_->entries(), b = keys_->entries();
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const JsonFields::Entry& e = (j == b.size() || (i < a.size() && a[i].key < b[j].key)) ? a[i++] : b[j++];
    keys.push_back(e.key);
    write_json_value(texts.emplace_back(), e);
  }
}

void RecordJsonWriter::write_values(const DisplayRecord& record, std::span<const std::string_view> wanted,
                                    std::vector<std::string>& texts) {
  collect(record);
  texts.resize(wanted.size());
  // Both field lists and the wanted keys stand in ascending order: one walk of each.
  const auto a = common_->entries(), b = keys_->entries();
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    texts[k].clear();
    while (i < a.size() && a[i].key < wanted[k]) ++i;
    while (j < b.size() && b[j].key < wanted[k]) ++j;
    if (i < a.size() && a[i].key == wanted[k]) write_json_value(texts[k], a[i]);
    else if (j < b.size() && b[j].key == wanted[k]) write_json_value(texts[k], b[j]);
  }
}

void RecordJsonWriter::collect(const DisplayRecord& record) {
  JsonFields& keys = *keys_;
  JsonFields& common = *common_;
  keys.clear();
  describe_keys(record.keys, keys);
  if (record.look) keys.real("linetype_scale", record.look->linetype_scale);
  keys.sort();

  // Added in ascending key order, so the two lists merge into one sorted object.
  common.clear();
  const EntityLook* look = record.look ? &*record.look : nullptr;
  if (record.clip) common.clip("clip_boundary", *record.clip);
  common.color("color", record.color);
  if (look && look->dashes) common.reals("dashes", look->dashes->dashes);
  if (look) {
    common.object("geometry", keys);
    if (look->handle) common.count("handle", *look->handle);
    else common.null("handle");
  }
  if (const std::string* tag = attribute_tag(record)) common.attribute_id("id", record.id, *tag);
  else common.id("id", record.id);
  if (record.insert_id) common.id("insert_id", *record.insert_id);
  common.text("layer", record.layer);
  if (look) {
    common.text("linetype", look->linetype);
    if (look->lineweight) common.real("lineweight", *look->lineweight);
    else common.null("lineweight");
  }
  common.text("type", entity_kind_name(record.kind));
  if (look) common.flag("visible", look->visible);
}

std::string record_json(const DisplayRecord& record) {
  std::string out;
  RecordJsonWriter().write(out, record);
  return out;
}

}  // namespace cad::display
