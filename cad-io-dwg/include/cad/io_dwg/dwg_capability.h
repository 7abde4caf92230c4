// Fixed tables that tell people how far DWG import goes: the versions, the
// entity types, the ways a drawing can come in, and the known limits. They
// hold no state; each call builds them afresh. The texts are the user's to
// read, mostly Chinese, and describe this reader's own coverage.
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

// The tables as indented JSON, fields in declared order.
std::string version_matrix_json();
std::string entity_matrix_json();
std::string import_paths_json();
std::string limitations_json();
// All four tables with the overall confidence and a summary.
std::string capability_matrix_json();
// The import options with their defaults.
std::string import_options_default_json();

}  // namespace cad::dwg
