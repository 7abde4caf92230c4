// The DWG import report: built from a list of entity types with counts, and
// judged into a recommendation for the user. Stateless, like the tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cad::dwg {

struct EntityImportResult {
  std::string entity_type;
  std::uint32_t count_success = 0;
  std::uint32_t count_skipped = 0;
  bool supported = false;
};

struct DwgImportReport {
  std::string file_path;
  std::string version_detected;
  std::string version_status;
  std::vector<EntityImportResult> entities;
  std::uint32_t total_entities = 0;
  std::uint32_t success_count = 0;
  std::uint32_t skipped_count = 0;
  double success_rate = 0.0;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  std::uint64_t import_duration_ms = 0;
};

enum class Recommendation { Success, ReviewWarnings, ConvertToDxf, Failed };

// A report for the entity list "TYPE:count, TYPE:+count, ..."; pieces
// without a readable count are dropped. Types the reader does not support
// count as skipped.
DwgImportReport simulate_import_report(std::string_view file_path, std::string_view version,
                                       std::string_view entity_list, std::uint32_t duration_ms);

Recommendation recommend(const DwgImportReport& report);
std::string_view recommendation_name(Recommendation recommendation);

}  // namespace cad::dwg
