// Block definitions, dynamic-block records and external references. Members
// of a definition live in the entity store like every entity; the document
// marks them as members so they are drawn only through block references.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/core/named_table.h"
#include "cad/core/uuid.h"

namespace cad {

// A dimension's geometry block (*D1, *D2, ...): the picture a file gives a
// dimension, which this program draws from the dimension itself.
bool is_dimension_block_name(std::string_view name);

// Deepest nesting of block references that is still drawn and measured.
inline constexpr int kMaxBlockDepth = 16;

struct BlockDefinition {
  enum class Kind : std::uint8_t { Normal, Anonymous, Dimension };
  std::string name;
  Point3D base_point;
  std::vector<EntityId> members;
  Kind kind = Kind::Normal;
  bool anonymous = false;
  bool is_xref = false;
  std::optional<std::string> xref_path;

  // A definition named `name`, its kind and anonymous flag set from the name.
  static BlockDefinition named(std::string name);
  bool operator==(const BlockDefinition&) const = default;
};

class BlockTable : public NamedTable<BlockDefinition> {
 public:
  BlockTable() : NamedTable<BlockDefinition>({"*Model_Space", "*Paper_Space"}) {}
  // Anonymous definitions are kept like reserved ones: the drawing owns them.
  bool can_remove(const std::string& name) const;
};

struct DynamicBlockRecord {
  std::vector<std::string> visibility_states;
  std::string current_state;
  bool operator==(const DynamicBlockRecord&) const = default;
};

struct ExternalReference {
  std::string name;
  std::string path;
  std::string resolved_path;
  bool loaded = true;
  bool overlay = false;
  std::vector<EntityId> members;
  bool operator==(const ExternalReference&) const = default;
};

// The clip settings of one clipped block reference that its entity does not
// hold: whether the clip is inverted, and the boundary kept while the clip is
// switched off (the entity then shows unclipped).
struct ReferenceClip {
  std::vector<Point3D> held_boundary;
  bool inverted = false;
  bool operator==(const ReferenceClip&) const = default;
};

using DynamicBlockTable = std::map<std::string, DynamicBlockRecord>;  // by block name
using XrefTable = std::map<std::string, ExternalReference>;           // by name, ascending byte order
using ReferenceClipTable = std::map<EntityId, ReferenceClip>;         // by block reference

struct BlocksState {
  BlockTable definitions;
  DynamicBlockTable dynamic_blocks;
  XrefTable xrefs;
  ReferenceClipTable clips;
  // The block the last BLOCK command made in this drawing, which INSERT
  // places; a new or loaded drawing has none.
  std::optional<std::string> last_made;
  bool operator==(const BlocksState&) const = default;
};

}  // namespace cad
