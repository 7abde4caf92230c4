// The OBJECTS section: layouts with their plot settings, dictionaries, the
// named groups, and extended records linked to the entities of this same file
// that own them (among them the clips of block references).
#include <algorithm>
#include <unordered_map>

#include "cad/core/number_text.h"
#include "dxf_layouts.h"
#include "dxf_read_context.h"
#include "dxf_structure.h"

namespace cad::dxf {
namespace {

constexpr const char* kXrecordKey = "__xrecord_data__";


// Entities of this file by the handles it gave them: those of the ENTITIES
// section first (the first of a handle wins), else block members.
class FileHandles {
 public:
  explicit FileHandles(const ReadContext& ctx) : ctx_(ctx) {}
  std::optional<EntityId> find(std::uint64_t handle) {
    if (!entities_) {
      entities_.emplace();
      entities_->reserve(ctx_.entity_file_handles.size());
      for (const auto& [file_handle, id] : ctx_.entity_file_handles) entities_->emplace(file_handle, id);
    }
    if (const auto found = entities_->find(handle); found != entities_->end()) return found->second;
    if (const auto found = ctx_.ids_by_file_handle.find(handle); found != ctx_.ids_by_file_handle.end())
      return found->second;
    return std::nullopt;
  }

 private:
  const ReadContext& ctx_;
  std::optional<std::unordered_map<std::uint64_t, EntityId>> entities_;  // built on the first look-up
};

void attach_xrecord(ReadContext& ctx, FileHandles& handles, std::uint64_t owner,
                    const std::vector<XDataValue>& data) {
  const auto id = handles.find(owner);
  if (!id) return;
  if (const EntityRecord* stored = ctx.doc.get_entity(*id)) {
    EntityRecord changed = *stored;
    props(changed).edit_xdata().apps[kXrecordKey] = data;
    ctx.doc.replace_entity(*id, std::move(changed));
  }
}

// Reads a block reference's clip record back: the boundary shown, or kept
// aside while the clip is switched off, and whether it is inverted.
void attach_reference_clip(ReadContext& ctx, FileHandles& handles, std::uint64_t owner,
                           const std::vector<XDataValue>& data) {
  const auto id = handles.find(owner);
  const EntityRecord* stored = id ? ctx.doc.get_entity(*id) : nullptr;
  if (!stored || !entity_if<BlockEntity>(*stored)) return;
  bool inverted = false, switched_off = false;
  std::vector<Point3D> boundary;
  // The record's pairs alternate code and text.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto* code = std::get_if<std::int32_t>(&data[i]);
    const auto* text = std::get_if<std::string>(&data[i + 1]);
    if (!code || !text) continue;
    const std::optional<double> value = parse_real(*text);
    if (*code == 290) inverted = value.value_or(0) != 0;
    else if (*code == 291) switched_off = value.value_or(0) != 0;
    else if (*code == 10 && value) boundary.push_back({*value, 0, 0});
    else if (*code == 20 && value && !boundary.empty()) boundary.back().y = *value;
    else if (*code == 30 && value && !boundary.empty()) boundary.back().z = *value;
  }
  if (boundary.empty() && !inverted) return;
  EntityRecord changed = *stored;
  entity_as<BlockEntity>(changed).clip_boundary = switched_off ? std::vector<Point3D>{} : boundary;
  ctx.doc.replace_entity(*id, std::move(changed));
  ReferenceClip clip;
  clip.inverted = inverted;
  if (switched_off) clip.held_boundary = std::move(boundary);
  if (clip != ReferenceClip{}) ctx.doc.change_reference_clips()[*id] = std::move(clip);
}

// A dictionary this program writes only to hold a reference's clip: read
// back into the reference, so it is not kept as a dictionary of the file.
bool holds_only_a_reference_clip(const DxfDictionary& d) {
  return d.entries.size() == 1 && d.entries[0].first == kReferenceClipEntry;
}

// A GROUP object as the file gives it.
struct FileGroup {
  std::string description;
  bool selectable = true;
  bool unnamed = false;
  std::vector<std::uint64_t> members;
};

FileGroup read_group(const Record& r) {
  FileGroup group;
  const auto flags = r.real_of(70);
  group.unnamed = flags && (static_cast<std::int64_t>(*flags) & 1) != 0;
  group.selectable = r.real_or(71, 1.0) != 0.0;
  for (const Pair& p : r.body()) {
    if (p.code == 300) group.description = unescape(p.value);
    else if (p.code == 340)
      if (const auto handle = parse_hex_handle(p.value)) group.members.push_back(*handle);
  }
  return group;
}

// The named groups of the root dictionary's ACAD_GROUP dictionary, in its
// order, each with those of its members that are drawn entities of this file
// (once each); unnamed groups (which the file names "*A1" ...) are not the
// drawing's named groups and are left out.
void add_groups(ReadContext& ctx, FileHandles& handles, const std::vector<DxfDictionary>& dictionaries,
                const std::unordered_map<std::uint64_t, FileGroup>& groups) {
  const DxfDictionary* root = nullptr;
  for (const DxfDictionary& d : dictionaries)
    if (!d.owner || *d.owner == 0) {
      root = &d;
      break;
    }
  if (!root) return;
  std::optional<std::uint64_t> group_dictionary;
  for (const auto& [name, ref] : root->entries)
    if (name == "ACAD_GROUP") group_dictionary = parse_hex_handle(ref);
  if (!group_dictionary) return;
  for (const DxfDictionary& d : dictionaries) {
    if (d.handle != *group_dictionary) continue;
    for (const auto& [name, ref] : d.entries) {
      const auto handle = parse_hex_handle(ref);
      const auto found = handle ? groups.find(*handle) : groups.end();
      if (found == groups.end() || found->second.unnamed || name.empty() || ctx.doc.groups().find(name)) continue;
      EntityGroup group{name, {}, found->second.description, found->second.selectable};
      for (const std::uint64_t member : found->second.members) {
        const auto id = handles.find(member);
        if (id && ctx.doc.get_entity(*id) && !ctx.doc.is_block_member(*id) &&
            std::find(group.members.begin(), group.members.end(), *id) == group.members.end())
          group.members.push_back(*id);
      }
      ctx.doc.change_groups().add(std::move(group));
    }
    return;
  }
}

}  // namespace

void read_objects(Pairs section, ReadContext& ctx) {
  std::vector<DxfDictionary> dictionaries;
  // Handle -> the xrecord's pairs as alternating code and text.
  std::unordered_map<std::uint64_t, std::vector<XDataValue>> xrecords;
  std::unordered_map<std::uint64_t, FileGroup> groups;

  for_each_record(section, [&](const Record& r) {
    const std::string_view type = r.type();
    if (type == "LAYOUT") {
      read_layout_object(r, ctx.doc);
    } else if (type == "DICTIONARY") {
      DxfDictionary d;
      if (const Pair* h = r.first(5)) d.handle = parse_hex_handle(h->value).value_or(0);
      if (const Pair* o = r.first(330)) d.owner = parse_hex_handle(o->value);
      std::optional<std::string> entry;
      for (const Pair& p : r.body()) {
        if (p.code == 3) entry = unescape(p.value);
        else if ((p.code == 350 || p.code == 360) && entry)
          d.entries.emplace_back(std::move(*entry), std::string(p.value)), entry.reset();
      }
      dictionaries.push_back(std::move(d));
    } else if (type == "XRECORD") {
      const Pair* h = r.first(5);
      const auto handle = h ? parse_hex_handle(h->value) : std::nullopt;
      if (!handle) return;
      std::vector<XDataValue> data;
      for (const Pair& p : r.body()) {
        if (p.code == 5) continue;
        data.emplace_back(std::int32_t{p.code});
        data.emplace_back(unescape(p.value));
      }
      xrecords[*handle] = std::move(data);
    } else if (type == "GROUP") {
      const Pair* h = r.first(5);
      if (const auto handle = h ? parse_hex_handle(h->value) : std::nullopt) groups[*handle] = read_group(r);
    } else if (const Pair* h = r.first(5)) {
      // Kept for the kept entity records that name it (an image's definition).
      if (const auto handle = parse_hex_handle(h->value)) {
        DxfKeptObject& kept = ctx.extras.kept_objects.emplace_back();
        kept.type = std::string(type);
        kept.handle = *handle;
        for (const Pair& p : r.body()) kept.pairs.emplace_back(p.code, std::string(p.value));
      }
    }
  });

  FileHandles handles(ctx);
  for (const DxfDictionary& d : dictionaries) {
    if (d.owner && *d.owner != 0 && !xrecords.empty())
      for (const auto& [name, ref] : d.entries) {
        const auto handle = parse_hex_handle(ref);
        const auto xrecord = handle ? xrecords.find(*handle) : xrecords.end();
        if (xrecord == xrecords.end()) continue;
        if (name == kReferenceClipEntry) attach_reference_clip(ctx, handles, *d.owner, xrecord->second);
        else attach_xrecord(ctx, handles, *d.owner, xrecord->second);
      }
  }
  std::erase_if(dictionaries, holds_only_a_reference_clip);
  // The root dictionary (owned by nothing) names the drawing's standard dictionaries.
  for (const DxfDictionary& d : dictionaries) {
    if (d.owner && *d.owner != 0) continue;
    auto& named = DocumentLoading(ctx.doc).tables().named_objects;
    for (const auto& [name, ref] : d.entries)
      if (name.starts_with("ACAD_") && parse_hex_handle(ref) &&
          std::find(named.begin(), named.end(), name) == named.end())
        named.push_back(name);
    break;
  }
  if (!groups.empty()) add_groups(ctx, handles, dictionaries, groups);
  ctx.extras.dictionaries = std::move(dictionaries);
}

}  // namespace cad::dxf
