// Defining block definitions, purging unused named records, and the
// external-reference operations of the reference panel.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cad/core/drawing.h"
#include "cad/core/result.h"

namespace cad {

// Makes (or replaces) a definition whose members are the given entities, base
// point at the origin. Members of a replaced definition that the new one does
// not keep are erased: nothing is left hidden in the drawing. Refuses a
// definition that would reference itself, directly or through other blocks.
OpResult define_block(Document& doc, const std::string& name, const std::vector<EntityId>& members);

// As define_block, for a reader that knows no definition yet references
// `name`: then no chain of definitions can lead back to it, and the walk
// that looks for one is spared (a file of thousands of nested blocks, each
// defined before the one that inserts it, loads in linear time).
void define_unreferenced_block(Document& doc, const std::string& name, const std::vector<EntityId>& members);

// Gives an existing definition these members, keeping its base point and
// other fields; members it drops that no other definition holds are erased.
// Refuses an unknown name and a definition that would reference itself.
OpResult set_block_members(Document& doc, const std::string& name, const std::vector<EntityId>& members);

// `stem` when no definition has that name, else the stem followed by the
// smallest number from 1 upward that is free.
std::string free_block_name(const Document& doc, const std::string& stem);

// The attribute definitions among the named block's members, in their
// order (none when the table has no such block).
std::vector<const AttDefEntity*> attribute_definitions(const Document& doc, const std::string& name);

// A reference to the named block at a point, scale 1, rotation 0, with one
// attribute at its default value per attribute definition among the
// block's members (none when the table has no such block).
BlockEntity reference_to_block(const Document& doc, const std::string& name, const Point3D& at);

// An attribute definition as the ATTDEF command and the attribute dialog
// give it: the tag in upper case, the text height TEXTSIZE.
struct AttributeDefinitionText {
  std::string tag, prompt, default_value;
};
AttDefEntity attribute_definition(const Document& doc, const AttributeDefinitionText& text);

// Adds attribute definitions with the current properties, the first at the
// origin and each further one a line below the one before: in model space
// when `block` is empty or "*Model_Space", else as members of that block.
// Refuses an empty list ("no attribute definitions"), an empty tag
// ("标签不能为空") and an unknown block ("block not found: " and the name).
// Records nothing itself.
OpResult define_attributes(Document& doc, const std::string& block, const std::vector<AttributeDefinitionText>& texts,
                           std::vector<EntityId>* made = nullptr);

// The given ids that name entities of the drawing, each once, in their order.
std::vector<EntityId> existing_ids(const Document& doc, const std::vector<EntityId>& ids);

// register_block_definition: trims the name, defines the block of the
// existing_ids among `ids`, raises the data version. `count` receives the
// number of members.
OpResult register_block_definition(Drawing& drawing, const std::string& name, const std::vector<EntityId>& ids,
                                   std::size_t* count = nullptr);

struct PurgeItem {
  std::string kind;  // "Layer", "TextStyle", "BlockDefinition"
  std::string name;
};
struct PurgeOutcome {
  OpResult result;
  std::vector<PurgeItem> purged;
  std::vector<PurgeItem> skipped_referenced;
};
enum class PurgeKind { Layer, TextStyle, BlockDefinition };
// The rule: removes what nothing references, kind by kind in the order
// given, through the document's journaled tables; records nothing itself.
// One walk over the entities finds what is referenced.
PurgeOutcome purge(Document& doc, const std::vector<PurgeKind>& kinds);
// The page's operation: no undo step, a full redraw.
PurgeOutcome purge(Drawing& drawing, const std::vector<PurgeKind>& kinds);

struct XrefListEntry {
  std::string name, path, state;
  std::size_t entity_count = 0;
  bool is_overlay = false;
};
struct XrefOutcome {
  OpResult result;
  std::string action;
  std::string name;
  std::string resolved_path;
  bool is_overlay = false;
  std::string block_name;
  std::vector<std::string> reloaded, missing;
  bool no_xrefs = false;
  std::vector<XrefListEntry> list;
};
struct XrefParams {
  std::string name, path;  // trimmed by the rule
};
// The rule: attach, overlay, detach, unload, reload, list, insert or bind
// (the sub-command trimmed, in any case), through the document's journaled
// reference and block tables; records nothing itself.
XrefOutcome xref_command(Document& doc, const std::string& sub_command, const XrefParams& params);
// The panel's operation: insert and bind raise the data version with a full
// redraw and no undo step, the others change no version.
XrefOutcome xref_command(Drawing& drawing, const std::string& sub_command, const XrefParams& params);

}  // namespace cad
