/*
 * Parses a preselection string of the form sel:id,id,... into entity ids, trimming each
 * comma-separated piece and dropping pieces that Uuid::parse rejects; text without the prefix
 * yields no ids.
 */
#include "cad/command/preselection.h"

#include "cad/core/number_text.h"

namespace cad {

std::vector<EntityId> ids_from_preselection(std::string_view text) {
  constexpr std::string_view kPrefix = "sel:";
  std::vector<EntityId> ids;
  if (!text.starts_with(kPrefix)) return ids;
  text.remove_prefix(kPrefix.size());
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (const auto id = Uuid::parse(trim(text.substr(0, comma)))) ids.push_back(*id);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return ids;
}

}  // namespace cad
