// The DWG capability tables, the default import options and the import
// report as the page reads them: indented JSON (two blanks a level), fields
// in declared order, UTF-8 written as it is. Stateless, like the tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cad/io_dwg/dwg_capability.h"
#include "cad/io_dwg/dwg_import_report.h"

namespace cad::dwg {

std::string version_matrix_json();
std::string entity_matrix_json();
std::string import_paths_json();
std::string limitations_json();
// All four tables with the overall confidence and the summary.
std::string capability_matrix_json();
std::string import_options_default_json();

std::string report_json(const DwgImportReport& report);
// The report in a JSON text, or nothing when a field is missing or mistyped
// or anything but white space follows.
std::optional<DwgImportReport> parse_report(std::string_view json);
// The recommendation for a report given as JSON text ("Failed" when it does
// not read): it must be a whole report, every field present with its type.
std::string import_recommendation(std::string_view json);

}  // namespace cad::dwg
