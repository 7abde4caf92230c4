#include "cad/core/node_pool.h"

#include <algorithm>
#include <new>

namespace cad {
namespace {

// Blocks of about 64 KiB, and never fewer than 16 nodes.
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kMinNodesPerBlock = 16;

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

NodePools::Pool& NodePools::pool_for(std::size_t size, std::size_t align) {
  for (Pool& pool : pools_)
    if (pool.size >= size && pool.size < size + align && pool.align == align) return pool;
  Pool& pool = pools_.emplace_back();
  pool.align = align;
  pool.size = round_up(std::max(size, sizeof(void*)), align);
  return pool;
}

void* NodePools::allocate(std::size_t size, std::size_t align) {
  // Blocks come from new[], aligned for any fundamental type; a node that
  // asks for more is left to the general allocator.
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(size, std::align_val_t(align));
  Pool& pool = pool_for(size, align);
  if (pool.free) {
    void* node = pool.free;
    pool.free = *static_cast<void**>(node);
    return node;
  }
  if (pool.next == pool.end) {
    const std::size_t nodes = std::max(kMinNodesPerBlock, kBlockBytes / pool.size);
    pool.blocks.emplace_back(new std::byte[nodes * pool.size]);  // left uninitialised
    pool.next = pool.blocks.back().get();
    pool.end = pool.next + nodes * pool.size;
  }
  void* node = pool.next;
  pool.next += pool.size;
  return node;
}

void NodePools::deallocate(void* node, std::size_t size, std::size_t align) noexcept {
  if (!node) return;
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    ::operator delete(node, std::align_val_t(align));
    return;
  }
  Pool& pool = pool_for(size, align);
  *static_cast<void**>(node) = pool.free;
  pool.free = node;
}

}  // namespace cad
