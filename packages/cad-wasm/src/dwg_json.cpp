/*
 * Turns the DWG capability tables, the default import options and import reports into indented
 * JSON text, and reads a report back from JSON. The writers build OrderedJson values, so keys come
 * out in the order they are listed. parse_report checks the type of every field it needs and
 * rejects the whole report if any one is missing or mistyped. import_recommendation passes a
 * parsed report to recommend and falls back to Failed when parsing fails.
 */
#include "cad/engine/dwg_json.h"

#include <limits>

#include "cad/engine/json_text.h"

namespace cad::dwg {
namespace {

// This uses an indent of two spaces and does not escape non-ASCII characters. Invalid UTF-8 is
// replaced with U+FFFD instead of making dump throw.
std::string indented_json(const OrderedJson& value) {
  return value.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

// The status enum is written as its name text, not its number.
OrderedJson to_json(const VersionRow& r) {
  return OrderedJson{{"version_name", r.version_name},
                     {"version_code", r.version_code},
                     {"status", std::string(version_status_name(r.status))},
                     {"note", r.note}};
}
OrderedJson to_json(const EntityRow& r) {
  return OrderedJson{{"entity_name", r.entity_name}, {"supported", r.supported}};
}
OrderedJson to_json(const ImportPathRow& r) {
  return OrderedJson{{"path_name", r.path_name},
                     {"description", r.description},
                     {"status", r.status},
                     {"coverage_percent", r.coverage_percent}};
}
OrderedJson to_json(const LimitationRow& r) {
  return OrderedJson{{"description", r.description}, {"severity", std::string(severity_name(r.severity))}};
}

// rows_json picks the to_json overload that matches the row type, so each table needs its own
// overload above.
template <class Row>
OrderedJson rows_json(const std::vector<Row>& rows) {
  OrderedJson out = OrderedJson::array();
  for (const Row& row : rows) out.push_back(to_json(row));
  return out;
}

OrderedJson strings_json(const std::vector<std::string>& texts) {
  OrderedJson out = OrderedJson::array();
  for (const auto& t : texts) out.push_back(t);
  return out;
}

// Only values parsed as unsigned integers are accepted; negative or fractional numbers fail. A
// value above T's maximum also fails, for example 5000000000 for a 32-bit T. On any failure out is
// left unchanged.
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

// Items are appended to out, which is not cleared first.
bool read_texts(const OrderedJson& object, const char* key, std::vector<std::string>& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return false;
  for (const auto& item : *it) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

// All four keys are required, and supported must be a real boolean, not 0 or 1.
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

std::string version_matrix_json() { return indented_json(rows_json(version_matrix())); }
std::string entity_matrix_json() { return indented_json(rows_json(entity_matrix())); }
std::string import_paths_json() { return indented_json(rows_json(import_paths())); }
std::string limitations_json() { return indented_json(rows_json(limitations())); }

std::string capability_matrix_json() {
  return indented_json(OrderedJson{
      {"version_matrix", rows_json(version_matrix())},
      {"entity_matrix", rows_json(entity_matrix())},
      {"import_paths", rows_json(import_paths())},
      {"limitations", rows_json(limitations())},
      {"overall_confidence", kOverallConfidence},
      {"summary", std::string(capability_summary())},
  });
}

std::string import_options_default_json() {
  const ImportOptions options;
  return indented_json(OrderedJson{{"merge_into_current", options.merge_into_current},
                                   {"scale_factor", options.scale_factor},
                                   {"preserve_layers", options.preserve_layers},
                                   {"preserve_blocks", options.preserve_blocks},
                                   {"show_report", options.show_report}});
}

// The keys written here are the ones parse_report requires, so a report written by this function
// parses back.
std::string report_json(const DwgImportReport& report) {
  OrderedJson entities = OrderedJson::array();
  for (const auto& e : report.entities)
    entities.push_back(OrderedJson{{"entity_type", e.entity_type},
                                   {"count_success", e.count_success},
                                   {"count_skipped", e.count_skipped},
                                   {"supported", e.supported}});
  return indented_json(OrderedJson{{"file_path", report.file_path},
                                   {"version_detected", report.version_detected},
                                   {"version_status", report.version_status},
                                   {"entities", std::move(entities)},
                                   {"total_entities", report.total_entities},
                                   {"success_count", report.success_count},
                                   {"skipped_count", report.skipped_count},
                                   {"success_rate", report.success_rate},
                                   {"warnings", strings_json(report.warnings)},
                                   {"errors", strings_json(report.errors)},
                                   {"import_duration_ms", report.import_duration_ms}});
}

std::optional<DwgImportReport> parse_report(std::string_view json) {
  // With no callback and exceptions turned off, malformed text comes back as a discarded value
  // instead of throwing.
  const OrderedJson doc = OrderedJson::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  DwgImportReport r;
  if (!read_text(doc, "file_path", r.file_path) || !read_text(doc, "version_detected", r.version_detected) ||
      !read_text(doc, "version_status", r.version_status) || !read_unsigned(doc, "total_entities", r.total_entities) ||
      !read_unsigned(doc, "success_count", r.success_count) || !read_unsigned(doc, "skipped_count", r.skipped_count) ||
      !read_texts(doc, "warnings", r.warnings) || !read_texts(doc, "errors", r.errors) ||
      !read_unsigned(doc, "import_duration_ms", r.import_duration_ms))
    return std::nullopt;
  // Any number is accepted here, integer or fractional, unlike the counts above.
  const auto rate = doc.find("success_rate");
  if (rate == doc.end() || !rate->is_number()) return std::nullopt;
  r.success_rate = rate->get<double>();
  const auto entities = doc.find("entities");
  if (entities == doc.end() || !entities->is_array()) return std::nullopt;
  // A single malformed entity entry rejects the whole report.
  for (const auto& item : *entities) {
    auto entity = read_entity(item);
    if (!entity) return std::nullopt;
    r.entities.push_back(std::move(*entity));
  }
  return r;
}

// Unparsable report text gives the Failed name, not an error answer.
std::string import_recommendation(std::string_view json) {
  const auto report = parse_report(json);
  return std::string(recommendation_name(report ? recommend(*report) : Recommendation::Failed));
}

}  // namespace cad::dwg
