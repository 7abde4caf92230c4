// Fixed tables that tell people how far DWG import goes: the versions, the
// entity types, the ways a drawing can come in, and the known limits. They
// hold no state; each call builds them afresh, and the facade writes them
// for the page. The texts are the user's to read, mostly Chinese, and
// describe this reader's own coverage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cad::dwg {

enum class VersionStatus { Full, Partial, Unsupported };
enum class Severity { Low, Medium, High, Critical };

struct VersionRow {
  std::string version_name;  // display label: format name and release
  std::string version_code;
  VersionStatus status;
  std::string note;
};

struct EntityRow {
  std::string entity_name;
  bool supported;
};

struct ImportPathRow {
  std::string path_name;
  std::string description;
  std::string status;
  std::uint8_t coverage_percent;
};

struct LimitationRow {
  std::string description;
  Severity severity;
};

std::vector<VersionRow> version_matrix();
std::vector<EntityRow> entity_matrix();
std::vector<ImportPathRow> import_paths();
std::vector<LimitationRow> limitations();

// True when the entity table lists exactly this name (case and blanks
// count) as supported.
bool is_dwg_entity_supported(std::string_view name);

// The names the tables give their statuses and severities ("Full", "High").
std::string_view version_status_name(VersionStatus status);
std::string_view severity_name(Severity severity);

// How far DWG import goes overall, from 0 to 1, and the same in words.
inline constexpr double kOverallConfidence = 0.45;
std::string_view capability_summary();

// The import options with their defaults.
struct ImportOptions {
  bool merge_into_current = false;
  double scale_factor = 1.0;
  bool preserve_layers = true;
  bool preserve_blocks = true;
  bool show_report = true;
};

}  // namespace cad::dwg
