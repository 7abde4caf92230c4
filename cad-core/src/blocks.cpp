#include "cad/core/blocks.h"

namespace cad {

BlockDefinition BlockDefinition::named(std::string name) {
  BlockDefinition block;
  if (name.starts_with("*U")) block.kind = Kind::Anonymous;
  else if (name.starts_with("*D")) block.kind = Kind::Dimension;
  block.anonymous = block.kind != Kind::Normal;
  block.name = std::move(name);
  return block;
}

bool BlockTable::can_remove(const std::string& name) const {
  if (is_reserved(name)) return false;
  const BlockDefinition* block = find(name);
  return block && !block->anonymous;
}

}  // namespace cad
