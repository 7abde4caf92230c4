/*
 * Classifies block definitions by name and says which may be removed: names starting "*U" are
 * anonymous, names starting "*D" or "*d" are dimension blocks, and both count as anonymous.
 */
#include "cad/core/blocks.h"

namespace cad {

bool is_dimension_block_name(std::string_view name) {
  return name.size() >= 2 && name[0] == '*' && (name[1] == 'D' || name[1] == 'd');
}

BlockDefinition BlockDefinition::named(std::string name) {
  BlockDefinition block;
  if (name.starts_with("*U")) block.kind = Kind::Anonymous;
  else if (is_dimension_block_name(name)) block.kind = Kind::Dimension;
  block.anonymous = block.kind != Kind::Normal;
  block.name = std::move(name);
  return block;
}

// Reserved names, unknown names and anonymous definitions all return false.
bool BlockTable::can_remove(const std::string& name) const {
  if (is_reserved(name)) return false;
  const BlockDefinition* block = find(name);
  return block && !block->anonymous;
}

}  // namespace cad
