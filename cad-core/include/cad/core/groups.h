// Named groups: a name and the ids of its members in the order they joined.
// Kept with the document's settings, so transactions and undo steps cover
// them like the tables.
#pragma once

#include <string>
#include <vector>

#include "cad/core/named_table.h"
#include "cad/core/uuid.h"

namespace cad {

struct EntityGroup {
  std::string name;
  std::vector<EntityId> members;
  std::string description;
  bool selectable = true;
  bool operator==(const EntityGroup&) const = default;
};

using GroupTable = NamedTable<EntityGroup>;

}  // namespace cad
