#include "shell/large_text.h"

#include <sys/mman.h>

#include <cstdint>

namespace vantrel::shell {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks for huge pages over the whole huge pages inside [data, data + size).
// Advice only: where it is refused, ordinary pages serve.
void advise_huge_pages(char* data, std::size_t size) {
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

std::string large_text(std::size_t size, std::size_t spare) {
  std::string text;
  text.reserve(size + spare);
  // The advice must come before the first touch, which the resize makes.
  if (text.capacity() >= 2 * kHugePage) advise_huge_pages(text.data(), text.capacity());
  text.resize(size);
  return text;
}

}  // namespace vantrel::shell
