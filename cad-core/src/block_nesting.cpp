/*
 * Measures how many levels block definitions insert one another, and builds the warning shown for
 * a deep nesting. deepest_block_nesting maps each definition name to its index and lists the
 * definitions each one inserts. It then walks that graph depth first and keeps one depth per
 * definition, so a definition shared by many parents is measured once. block_nesting_warning only
 * formats the count it is given.
 */
#include "cad/core/block_nesting.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "cad/core/blocks.h"

namespace cad {

// A definition that inserts nothing has depth 1, so the result is 0 only when there are no
// definitions. For example, A inserts B and B inserts C: C is 1, B is 2, A is 3, and the result is
// 3. Inserts naming no known definition are ignored.
std::size_t deepest_block_nesting(const Document& doc) {
  const auto& records = doc.blocks().definitions.records();
  if (records.empty()) return 0;
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].name, i);

  // The definitions each one inserts, by index.
  std::vector<std::vector<std::size_t>> inserts(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    for (const EntityId& id : records[i].members)
      if (const EntityRecord* member = doc.get_entity(id))
        if (const auto* ref = entity_if<BlockEntity>(*member))
          if (const auto found = index.find(ref->name); found != index.end()) inserts[i].push_back(found->second);

  // Depth first with an explicit stack; a definition on the current path
  // (a cycle a file may hold) counts as adding nothing.
  enum class State : std::uint8_t { New, Open, Done };
  std::vector<State> state(records.size(), State::New);
  std::vector<std::size_t> depth(records.size(), 1);
  std::size_t deepest = 0;
  struct Frame {
    std::size_t block, next;
  };
  std::vector<Frame> stack;
  for (std::size_t root = 0; root < records.size(); ++root) {
    if (state[root] != State::New) continue;
    stack.push_back({root, 0});
    state[root] = State::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < inserts[top.block].size()) {
        // Each frame's next cursor advances before the child is examined, so a popped-back parent
        // resumes with its following insert.
        const std::size_t child = inserts[top.block][top.next++];
        if (state[child] == State::New) {
          state[child] = State::Open;
          stack.push_back({child, 0});
        } else if (state[child] == State::Done) {
          depth[top.block] = std::max(depth[top.block], depth[child] + 1);
        }
        continue;
      }
      const std::size_t done = top.block;
      state[done] = State::Done;
      deepest = std::max(deepest, depth[done]);
      stack.pop_back();
      // The finished definition's depth is final here, so the parent on the stack is raised to at
      // least that depth plus one.
      if (!stack.empty()) depth[stack.back().block] = std::max(depth[stack.back().block], depth[done] + 1);
    }
  }
  return deepest;
}

// The depth is the count from deepest_block_nesting; the message names kMaxBlockDepth + 1 as the
// number of levels handled.
std::string block_nesting_warning(std::size_t depth) {
  return "Blocks nest " + std::to_string(depth) + " levels deep: only " + std::to_string(kMaxBlockDepth + 1) +
         " levels are drawn, measured and picked (the nesting limit); all are kept and saved";
}

}  // namespace cad
