// Memory for the single nodes of node-based containers, taken from large
// blocks with one free list per node size. A store of a million entities
// would otherwise ask the general allocator for each of its nodes and
// scatter them over the heap; from a pool they lie side by side in the
// order they were made, and an erased node is reused by the next insert.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace cad {

class NodePools {
 public:
  NodePools() = default;
  NodePools(const NodePools&) = delete;
  NodePools& operator=(const NodePools&) = delete;

  void* allocate(std::size_t size, std::size_t align);
  void deallocate(void* node, std::size_t size, std::size_t align) noexcept;

 private:
  struct Pool {
    std::size_t size = 0;  // the node size, rounded up to hold a free-list link
    std::size_t align = 0;
    void* free = nullptr;  // nodes given back, linked through their first bytes
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
  };
  Pool& pool_for(std::size_t size, std::size_t align);

  std::vector<Pool> pools_;
};

// An allocator that takes single nodes from shared NodePools and anything
// larger (bucket arrays) from the general allocator. Copies share the
// pools, and a move copies too, so a container moved from stays usable.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  explicit PoolAllocator(std::shared_ptr<NodePools> pools) noexcept : pools_(std::move(pools)) {}
  PoolAllocator(const PoolAllocator&) noexcept = default;
  PoolAllocator& operator=(const PoolAllocator&) noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) noexcept : pools_(other.pools_) {}

  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(pools_->allocate(sizeof(T), alignof(T)));
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1) pools_->deallocate(p, sizeof(T), alignof(T));
    else std::allocator<T>{}.deallocate(p, n);
  }

  friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) noexcept { return a.pools_ == b.pools_; }

 private:
  template <class U>
  friend class PoolAllocator;
  std::shared_ptr<NodePools> pools_;
};

}  // namespace cad
