// Judging an import report given back as JSON text: it must be a whole
// report, every field present with its type, or it is judged a failure.
#include <limits>

#include "cad/io_dwg/dwg_import_report.h"
#include "dwg_json.h"

namespace cad::dwg {

namespace {

template <class T>
bool read_unsigned(const OrderedJson& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_unsigned()) return false;
  const auto value = it->template get<std::uint64_t>();
  if (value > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(value);
  return true;
}

bool read_text(const OrderedJson& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool read_texts(const OrderedJson& object, const char* key, std::vector<std::string>& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return false;
  for (const auto& item : *it) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

std::optional<EntityImportResult> read_entity(const OrderedJson& object) {
  EntityImportResult r;
  if (!object.is_object() || !read_text(object, "entity_type", r.entity_type) ||
      !read_unsigned(object, "count_success", r.count_success) ||
      !read_unsigned(object, "count_skipped", r.count_skipped))
    return std::nullopt;
  const auto supported = object.find("supported");
  if (supported == object.end() || !supported->is_boolean()) return std::nullopt;
  r.supported = supported->get<bool>();
  return r;
}

}  // namespace

std::optional<DwgImportReport> parse_report(std::string_view json) {
  const OrderedJson doc = OrderedJson::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  DwgImportReport r;
  if (!read_text(doc, "file_path", r.file_path) || !read_text(doc, "version_detected", r.version_detected) ||
      !read_text(doc, "version_status", r.version_status) || !read_unsigned(doc, "total_entities", r.total_entities) ||
      !read_unsigned(doc, "success_count", r.success_count) || !read_unsigned(doc, "skipped_count", r.skipped_count) ||
      !read_texts(doc, "warnings", r.warnings) || !read_texts(doc, "errors", r.errors) ||
      !read_unsigned(doc, "import_duration_ms", r.import_duration_ms))
    return std::nullopt;
  const auto rate = doc.find("success_rate");
  if (rate == doc.end() || !rate->is_number()) return std::nullopt;
  r.success_rate = rate->get<double>();
  const auto entities = doc.find("entities");
  if (entities == doc.end() || !entities->is_array()) return std::nullopt;
  for (const auto& item : *entities) {
    auto entity = read_entity(item);
    if (!entity) return std::nullopt;
    r.entities.push_back(std::move(*entity));
  }
  return r;
}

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

std::string import_recommendation(std::string_view json) {
  const auto report = parse_report(json);
  return std::string(recommendation_name(report ? recommend(*report) : Recommendation::Failed));
}

}  // namespace cad::dwg
