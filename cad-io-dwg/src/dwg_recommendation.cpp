// Judging an import report: what the user is advised to do with the drawing.
#include "cad/io_dwg/dwg_import_report.h"

namespace cad::dwg {

Recommendation recommend(const DwgImportReport& report) {
  if (!report.errors.empty()) return Recommendation::Failed;
  if (report.success_rate < 0.5) return Recommendation::ConvertToDxf;
  if (!report.warnings.empty()) return Recommendation::ReviewWarnings;
  return Recommendation::Success;
}

std::string_view recommendation_name(Recommendation recommendation) {
  switch (recommendation) {
    case Recommendation::Success: return "Success";
    case Recommendation::ReviewWarnings: return "ReviewWarnings";
    case Recommendation::ConvertToDxf: return "ConvertToDxf";
    case Recommendation::Failed: break;
  }
  return "Failed";
}

}  // namespace cad::dwg
