/*
 * Edits block definitions, purges unused layers, text styles and blocks, and runs the external
 * reference sub-commands. Defining or re-membering a block first checks that it would not contain
 * itself, then goes through put_with_members. That step erases the members the definition drops,
 * unless another definition still holds them. Purge gathers every reference in one walk over the
 * entities, and gathers them again after a block purge has erased members. Each Drawing overload
 * wraps its Document operation in a RecordedStep, which is committed on success and cancelled on
 * refusal where the code checks.
 */
#include "cad/core/block_ops.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

#include "cad/core/current_properties.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "cad/core/recorded_step.h"

namespace cad {
namespace {

// Names of the blocks an entity inserts or shows.
template <class Use>
void blocks_used_by(const EntityRecord& entity, Use&& use) {
  // The callback gets each block name the entity uses. A dimension with an empty block name and a
  // leader without block content pass nothing.
  if (const auto* insert = entity_if<BlockEntity>(entity)) use(insert->name);
  if (const auto* dim = entity_if<DimensionEntity>(entity); dim && !dim->block_name.empty()) use(dim->block_name);
  if (const auto* leader = entity_if<MLeader>(entity))
    if (const auto* content = std::get_if<MLeaderBlockContent>(&leader->content); content && content->block)
      use(content->block->block_name);
}

// True when inserting the given members under `name` would make the block
// contain itself, directly or through the definitions they insert. The walk
// keeps its own stack: a chain of thousands of nested blocks read from a
// file must not take as many frames of the program's stack.
bool would_contain_itself(const Document& doc, const std::string& name, const std::vector<EntityId>& members) {
  // visited stops any definition being queued twice, so definitions shared by several members, or
  // cycles already present in a file, do not keep the walk going.
  std::unordered_set<std::string> visited;
  std::vector<const std::vector<EntityId>*> pending{&members};
  while (!pending.empty()) {
    const std::vector<EntityId>& ids = *pending.back();
    pending.pop_back();
    for (const EntityId& id : ids) {
      const EntityRecord* entity = doc.get_entity(id);
      if (!entity) continue;
      bool found = false;
      blocks_used_by(*entity, [&](const std::string& used) {
        // The name is compared before the visited check, so a self-reference at any depth is
        // found. For example, when defining A with a member that inserts B, and B's definition
        // inserts A, B is queued and then its member's A matches. After a match, later names of
        // the same entity return at once.
        if (found || used == name) {
          found = true;
          return;
        }
        if (!visited.insert(used).second) return;
        // A used name with no definition is marked visited, but nothing is queued for it.
        if (const BlockDefinition* inner = doc.blocks().definitions.find(used)) pending.push_back(&inner->members);
      });
      if (found) return true;
    }
  }
  return false;
}

// Scans the members of every definition except `except`, so each call costs the total member count
// of the table.
bool member_of_another(const Document& doc, const EntityId& id, const std::string& except) {
  for (const BlockDefinition& block : doc.blocks().definitions.records())
    if (block.name != except && std::find(block.members.begin(), block.members.end(), id) != block.members.end())
      return true;
  return false;
}

// Members that leave a definition and belong to no other are erased with it,
// so they never linger unseen and unreachable in the drawing.
void drop_members(Document& doc, const std::vector<EntityId>& leaving, const std::string& block_name) {
  std::vector<EntityId> erase;
  for (const EntityId& id : leaving) {
    // A member still held by another definition stays, and its member flag is left set.
    if (member_of_another(doc, id, block_name)) continue;
    doc.set_block_member(id, false);
    erase.push_back(id);
  }
  // The collected members are erased together, after their flags were cleared in the loop.
  doc.erase_entities(erase);
}

}  // namespace

namespace {

// Puts the definition in the table with these members; the members the old
// definition of that name had and this one drops are erased.
void put_with_members(Document& doc, BlockDefinition block, const std::vector<EntityId>& members) {
  // `block` is taken by value, so a caller may pass a copy of the table's own entry before the
  // table changes.
  BlockTable& blocks = doc.change_block_definitions();
  // Only an existing definition of this name has members to drop. A new name skips straight to
  // storing.
  if (const BlockDefinition* old = blocks.find(block.name)) {
    const std::unordered_set<EntityId> kept(members.begin(), members.end());
    std::vector<EntityId> leaving;
    for (const EntityId& id : old->members)
      if (!kept.count(id)) leaving.push_back(id);
    drop_members(doc, leaving, block.name);
  }
  // The member list is replaced whole. Every member then has its flag set, including members the
  // old definition already had.
  block.members = members;
  blocks.put(std::move(block));
  for (const EntityId& id : members) doc.set_block_member(id, true);
  doc.set_modified();
}

}  // namespace

// The definition is built from the name alone with BlockDefinition::named, which sets only the
// name and kind.
OpResult define_block(Document& doc, const std::string& name, const std::vector<EntityId>& members) {
  if (would_contain_itself(doc, name, members)) return OpResult::refused("block cannot contain itself: " + name);
  put_with_members(doc, BlockDefinition::named(name), members);
  return OpResult::success();
}

// No self-containment check is made here, so callers must not pass members that insert this block.
void define_unreferenced_block(Document& doc, const std::string& name, const std::vector<EntityId>& members) {
  put_with_members(doc, BlockDefinition::named(name), members);
}

OpResult set_block_members(Document& doc, const std::string& name, const std::vector<EntityId>& members) {
  const BlockDefinition* block = doc.blocks().definitions.find(name);
  if (!block) return OpResult::refused("block not found: " + name);
  if (would_contain_itself(doc, name, members)) return OpResult::refused("block cannot contain itself: " + name);
  // The existing entry is copied into the by-value parameter, so its base point and other fields
  // carry over while only its members change.
  put_with_members(doc, *block, members);
  return OpResult::success();
}

// Returns the stem if it is free, otherwise the stem followed by the first unused number from 1.
// For example, with "Door" and "Door1" taken, the result is "Door2".
std::string free_block_name(const Document& doc, const std::string& stem) {
  const BlockTable& blocks = doc.blocks().definitions;
  if (!blocks.find(stem)) return stem;
  for (std::uint64_t n = 1;; ++n) {
    std::string name = stem + std::to_string(n);
    if (!blocks.find(name)) return name;
  }
}

// Returns an empty list for an unknown name. Otherwise the list follows member order, skipping
// members that no longer exist or are not attribute definitions.
std::vector<const AttDefEntity*> attribute_definitions(const Document& doc, const std::string& name) {
  std::vector<const AttDefEntity*> definitions;
  if (const BlockDefinition* block = doc.blocks().definitions.find(name))
    for (const EntityId& id : block->members) {
      const EntityRecord* member = doc.get_entity(id);
      if (const auto* def = member ? entity_if<AttDefEntity>(*member) : nullptr) definitions.push_back(def);
    }
  return definitions;
}

// `block` is dereferenced only inside the loop, and the loop runs only when the definition exists,
// because attribute_definitions is empty otherwise. Each attribute sits at `at` plus its
// definition's offset from the base point. For example, base (10,0,0), definition (12,5,0) and at
// (100,100,0) give (102,105,0).
BlockEntity reference_to_block(const Document& doc, const std::string& name, const Point3D& at) {
  std::vector<AttributeRef> attributes;
  const BlockDefinition* block = doc.blocks().definitions.find(name);
  for (const AttDefEntity* def : attribute_definitions(doc, name)) {
    AttributeRef attribute;
    attribute.tag = def->tag;
    attribute.value = def->default_value;
    attribute.position = {at.x + def->position.x - block->base_point.x, at.y + def->position.y - block->base_point.y,
                          at.z + def->position.z - block->base_point.z};
    attribute.height = def->height;
    attributes.push_back(std::move(attribute));
  }
  return make::block_reference(name, at, std::move(attributes));
}

// The tag is uppercased, and the height comes from TEXTSIZE or 2.5. The position, and every
// property beyond fresh ones, are left for the caller to set.
AttDefEntity attribute_definition(const Document& doc, const AttributeDefinitionText& text) {
  AttDefEntity definition;
  definition.props = EntityProperties::fresh();
  definition.tag = to_upper_ascii(text.tag);
  definition.prompt = text.prompt;
  definition.default_value = text.default_value;
  definition.height = doc.sysvars().get_real("TEXTSIZE").value_or(2.5);
  return definition;
}

OpResult define_attributes(Document& doc, const std::string& block, const std::vector<AttributeDefinitionText>& texts,
                           std::vector<EntityId>* made) {
  // All input checks run before any entity is added.
  if (texts.empty()) return OpResult::refused("no attribute definitions");
  for (const AttributeDefinitionText& text : texts)
    if (trim(text.tag).empty()) return OpResult::refused("标签不能为空");
  // An empty name or "*Model_Space" leaves the new definitions as loose entities, not members of
  // any block.
  const bool model_space = block.empty() || block == "*Model_Space";
  const BlockDefinition* target = model_space ? nullptr : doc.blocks().definitions.find(block);
  if (!model_space && !target) return OpResult::refused("block not found: " + block);
  const CurrentProperties current = apply_current_properties(doc);
  std::vector<EntityId> ids;
  // The definitions stack downward from the origin, each placed 1.5 times its height below the
  // previous one. For example, with height 2.5 the y values are 0, -3.75 and -7.5.
  double y = 0.0;
  for (const AttributeDefinitionText& text : texts) {
    AttDefEntity definition = attribute_definition(doc, {std::string(trim(text.tag)), text.prompt, text.default_value});
    apply_to(definition.props, current);
    definition.position = {0.0, y, 0.0};
    y -= 1.5 * definition.height;
    ids.push_back(doc.add_entity(std::move(definition)));
  }
  if (target) {
    // New ids are appended after the existing members, so the earlier member order is kept.
    std::vector<EntityId> members = target->members;
    members.insert(members.end(), ids.begin(), ids.end());
    if (const OpResult joined = set_block_members(doc, block, members); !joined.ok) return joined;
  }
  // `made` is filled only on success.
  if (made) *made = std::move(ids);
  return OpResult::success();
}

// Keeps the first occurrence of each id, in input order, and drops ids with no entity.
std::vector<EntityId> existing_ids(const Document& doc, const std::vector<EntityId>& ids) {
  std::vector<EntityId> existing;
  // A set keeps long lists (a JOIN of thousands of lines) linear.
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids)
    if (doc.get_entity(id) && seen.insert(id).second) existing.push_back(id);
  return existing;
}

OpResult register_block_definition(Drawing& drawing, const std::string& name, const std::vector<EntityId>& given,
                                   std::size_t* count) {
  // The name is trimmed first, so a name of only spaces is refused, and the trimmed name is the
  // one stored.
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return OpResult::refused("name required");
  const auto ids = existing_ids(drawing.doc(), given);
  if (ids.empty()) return OpResult::refused("no selection");
  // The step opens only after the input checks. It is cancelled when define_block refuses and
  // committed otherwise.
  RecordedStep step(drawing, StepRecord::NoUndo);
  const OpResult defined = define_block(drawing.doc(), trimmed, ids);
  if (!defined.ok) {
    step.cancel();
    return defined;
  }
  step.commit();
  // The count is the number of distinct existing ids, not the size of `given`.
  if (count) *count = ids.size();
  return OpResult::success();
}

// --- purge -----------------------------------------------------------------

namespace {

// What the entities reference, gathered in one walk for every kind.
struct PurgeReferences {
  std::unordered_set<LayerId> layers;
  std::unordered_set<std::string> text_styles;
  std::unordered_set<std::string> blocks;
};

// Every entity's layer counts, whatever its kind. Text styles come from text, attribute
// definitions, leaders and their text content, and tables with their cells.
PurgeReferences collect_references(const Document& doc) {
  PurgeReferences used;
  doc.store().for_each_ordered([&](const EntityRecord& e) {
    used.layers.insert(props(e).layer);
    blocks_used_by(e, [&](const std::string& n) { used.blocks.insert(n); });
    if (const auto* t = entity_if<TextEntity>(e)) used.text_styles.insert(t->style_name());
    else if (const auto* a = entity_if<AttDefEntity>(e)) used.text_styles.insert(a->text_style);
    else if (const auto* l = entity_if<MLeader>(e)) {
      used.text_styles.insert(l->style.text_style);
      if (const auto* mtext = std::get_if<MLeaderMText>(&l->content); mtext && mtext->text)
        used.text_styles.insert(mtext->text->style_name());
    } else if (const auto* table = entity_if<TableEntity>(e)) {
      used.text_styles.insert(table->style.text_style);
      for (const TableCell& cell : table->cells) used.text_styles.insert(cell.text_style);
    }
  });
  // Text styles that dimension styles name, and the current one, are in use too.
  for (const DimStyle& style : doc.tables().dim_styles.records()) used.text_styles.insert(style.text_style);
  // The current text style counts as used even if no entity uses it.
  if (auto current = doc.sysvars().get_text("TEXTSTYLE")) used.text_styles.insert(*current);
  return used;
}

// The current layer (CLAYER, "0" when unset) and layer "0" are kept. Kept layers are not reported
// as skipped, unlike text styles and blocks.
void purge_layers(Document& doc, const PurgeReferences& used, PurgeOutcome& out) {
  const std::string current = doc.sysvars().get_text("CLAYER").value_or("0");
  std::vector<std::string> remove;
  for (const Layer& layer : doc.layers().records())
    if (!used.layers.count(layer.id) && layer.name != current && layer.name != "0") remove.push_back(layer.name);
  if (remove.empty()) return;
  // The names go into a set so that one erase_if pass removes them all.
  const std::unordered_set<std::string> gone(remove.begin(), remove.end());
  doc.change_layers().erase_if([&](const Layer& layer) { return gone.count(layer.name) != 0; });
  for (std::string& name : remove) out.purged.push_back({"Layer", std::move(name)});
}

void purge_text_styles(Document& doc, const PurgeReferences& used, PurgeOutcome& out) {
  std::vector<std::string> remove;
  for (const TextStyle& style : doc.tables().text_styles.records()) {
    // "Standard" is kept and reported as referenced even when nothing uses it.
    if (style.name == "Standard" || used.text_styles.count(style.name))
      out.skipped_referenced.push_back({"TextStyle", style.name});
    else remove.push_back(style.name);
  }
  for (const std::string& name : remove) {
    doc.change_text_styles().remove(name);
    out.purged.push_back({"TextStyle", name});
  }
}

// True when members were erased (what the entities reference then changed).
bool purge_blocks(Document& doc, const PurgeReferences& used, PurgeOutcome& out) {
  // Copies are collected because the table changes before their members are dropped. Definitions
  // that cannot be removed (reserved or anonymous) are reported in neither list.
  std::vector<BlockDefinition> remove;
  for (const BlockDefinition& block : doc.blocks().definitions.records()) {
    if (used.blocks.count(block.name)) out.skipped_referenced.push_back({"BlockDefinition", block.name});
    else if (doc.blocks().definitions.can_remove(block.name)) remove.push_back(block);
  }
  if (remove.empty()) return false;
  const std::unordered_set<std::string> gone_names = [&] {
    std::unordered_set<std::string> names;
    for (const BlockDefinition& block : remove) names.insert(block.name);
    return names;
  }();
  // The definitions go before their members are dropped, so member_of_another sees only the
  // survivors. A member shared only by two purged blocks is therefore erased too.
  doc.change_block_definitions().erase_if([&](const BlockDefinition& b) { return gone_names.count(b.name) != 0; });
  bool erased = false;
  for (const BlockDefinition& block : remove) {
    // True when any purged definition had members, even if all of them were kept by surviving
    // definitions.
    erased = erased || !block.members.empty();
    drop_members(doc, block.members, block.name);
    out.purged.push_back({"BlockDefinition", block.name});
  }
  return erased;
}

}  // namespace

// References are gathered before the first kind and gathered again after a block purge that had
// members. The order of kinds matters: with {BlockDefinition, Layer}, layers used only by the
// erased members become removable. With {Layer, BlockDefinition} those layers are kept.
PurgeOutcome purge(Document& doc, const std::vector<PurgeKind>& kinds) {
  PurgeOutcome out;
  std::optional<PurgeReferences> used;
  for (PurgeKind kind : kinds) {
    if (!used) used = collect_references(doc);
    switch (kind) {
      case PurgeKind::Layer: purge_layers(doc, *used, out); break;
      case PurgeKind::TextStyle: purge_text_styles(doc, *used, out); break;
      case PurgeKind::BlockDefinition:
        // Erased members no longer reference their layers and styles.
        if (purge_blocks(doc, *used, out)) used.reset();
        break;
    }
  }
  return out;
}

PurgeOutcome purge(Drawing& drawing, const std::vector<PurgeKind>& kinds) {
  // The step is committed whatever was purged; there is no refusal path.
  RecordedStep step(drawing, StepRecord::NoUndo);
  PurgeOutcome out = purge(drawing.doc(), kinds);
  step.commit();
  return out;
}

// --- external references -------------------------------------------------------

namespace {

// "dir/site.plan.dxf" -> "site.plan"; ".hidden" keeps its dot; no stem -> "XREF".
std::string stem_of(const std::string& path) {
  // Only '/' separates directories. "dir/site.plan.dxf" gives "site.plan", a dot at position 0 is
  // kept, and an empty path or a trailing slash gives "XREF".
  const auto slash = path.rfind('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = file.rfind('.');
  if (dot != std::string::npos && dot > 0) file = file.substr(0, dot);
  return file.empty() ? "XREF" : file;
}

std::string not_found(const std::string& name) { return "XREF '" + name + "' not found"; }

// Renames every layer "NAME|..." to "NAME$0|..." (the first free number when
// that name is taken, so no two layers ever share a name).
void rename_bound_layers(Document& doc, const std::string& name) {
  // Every occurrence of "NAME|" in a layer name is replaced, not only a leading one. The number is
  // searched from 0 again for each layer. For example, "S|WALL" becomes "S$0|WALL", or "S$1|WALL"
  // if "S$0|WALL" exists.
  const std::string prefix = name + "|";
  std::vector<std::string> bound;
  for (const Layer& layer : doc.layers().records())
    if (layer.name.starts_with(prefix)) bound.push_back(layer.name);
  for (const std::string& old_name : bound) {
    for (int n = 0;; ++n) {
      const std::string with = name + "$" + std::to_string(n) + "|";
      std::string renamed;
      std::size_t pos = 0;
      while (true) {
        const auto hit = old_name.find(prefix, pos);
        if (hit == std::string::npos) {
          renamed += old_name.substr(pos);
          break;
        }
        renamed += old_name.substr(pos, hit - pos) + with;
        pos = hit + prefix.size();
      }
      // A candidate is used only when no layer already has that name; otherwise the next number is
      // tried.
      if (!doc.layers().find(renamed)) {
        doc.change_layers().rename(old_name, renamed);
        break;
      }
    }
  }
}

}  // namespace

XrefOutcome xref_command(Document& doc, const std::string& sub_command, const XrefParams& params) {
  XrefOutcome out;
  const std::string action = to_lower_ascii(trim(sub_command));
  std::string name(trim(params.name));
  const std::string path(trim(params.path));
  const XrefTable& xrefs = doc.blocks().xrefs;
  out.action = action;

  if (action == "attach" || action == "overlay") {
    // Each `return out.result = ..., out;` stores the refusal and then returns the outcome.
    if (path.empty()) return out.result = OpResult::refused("path required"), out;
    if (name.empty()) name = stem_of(path);
    // A name taken from the path stem is checked for duplicates the same way as a given one.
    if (xrefs.count(name))
      return out.result = OpResult::refused("XREF load failed: XREF '" + name + "' is already attached"), out;
    ExternalReference ref;
    ref.name = name;
    ref.path = path;
    // The resolved path is the given path unchanged. Attaching adds no member entities.
    ref.resolved_path = path;
    ref.overlay = action == "overlay";
    doc.change_xrefs().emplace(name, ref);
    out.name = name;
    out.resolved_path = path;
    out.is_overlay = ref.overlay;
    return out;
  }
  if (action == "detach" || action == "unload") {
    auto found = xrefs.find(name);
    if (found == xrefs.end()) return out.result = OpResult::refused(not_found(name)), out;
    // Detach and unload both erase the member entities. Detach removes the entry, while unload
    // keeps it with loaded cleared and no members.
    doc.erase_entities(found->second.members);
    XrefTable& table = doc.change_xrefs();
    if (action == "detach") {
      table.erase(name);
    } else {
      ExternalReference& ref = table.at(name);
      ref.loaded = false;
      ref.members.clear();
    }
    out.name = name;
    return out;
  }
  if (action == "reload") {
    std::vector<std::string> names;
    // With no name every entry is reloaded. Reload only sets the loaded flag and leaves the
    // members as they are.
    if (!name.empty()) names.push_back(name);
    else
      for (const auto& [n, ref] : xrefs) names.push_back(n);
    if (names.empty()) return out.no_xrefs = true, out;
    for (const std::string& n : names) {
      if (!xrefs.count(n)) {
        out.missing.push_back(n);
        continue;
      }
      if (!xrefs.at(n).loaded) doc.change_xrefs().at(n).loaded = true;
      out.reloaded.push_back(n);
    }
    // Reload is refused only when nothing was reloaded, and the missing names are listed with
    // commas. A partial reload succeeds and reports its missing names separately.
    if (out.reloaded.empty()) {
      std::string joined;
      for (const std::string& n : out.missing) joined += (joined.empty() ? "" : ",") + n;
      out.result = OpResult::refused("XREF not found: " + joined);
    }
    return out;
  }
  if (action == "list") {
    for (const auto& [n, ref] : xrefs)
      out.list.push_back({n, ref.path, ref.loaded ? "loaded" : "unloaded", ref.members.size(), ref.overlay});
    return out;
  }
  if (action == "insert" || action == "bind") {
    if (name.empty()) return out.result = OpResult::refused("name required"), out;
    auto found = xrefs.find(name);
    if (found == xrefs.end()) return out.result = OpResult::refused(not_found(name)), out;
    std::string block_name = name;
    // Bind takes the first free "NAME$N" counting from 0, while insert uses the reference's own
    // name.
    if (action == "bind") {
      for (int n = 0;; ++n) {
        block_name = name + "$" + std::to_string(n);
        if (!doc.blocks().definitions.find(block_name)) break;
      }
    }
    const OpResult defined = define_block(doc, block_name, found->second.members);
    // A refusal from define_block leaves the reference entry and its layers untouched.
    if (!defined.ok) return out.result = defined, out;
    if (action == "bind") rename_bound_layers(doc, name);
    // The entry is erased, and its members stay in the drawing as members of the new block.
    doc.change_xrefs().erase(name);
    out.name = name;
    out.block_name = block_name;
    return out;
  }
  out.result = OpResult::refused("unknown xref action: " + action);
  return out;
}

XrefOutcome xref_command(Drawing& drawing, const std::string& sub_command, const XrefParams& read) {
  const std::string action = to_lower_ascii(trim(sub_command));
  // Only insert and bind make a block: the reference table's own changes
  // leave the data version alone.
  const bool makes_block = action == "insert" || action == "bind";
  // The action is parsed here the same way as in the Document overload, to choose the step kind.
  // The step is committed only when the outcome is ok.
  RecordedStep step(drawing, makes_block ? StepRecord::NoUndo : StepRecord::NoUndoSameVersion);
  XrefOutcome out = xref_command(drawing.doc(), sub_command, read);
  if (out.result.ok) step.commit();
  else step.cancel();
  return out;
}

}  // namespace cad
