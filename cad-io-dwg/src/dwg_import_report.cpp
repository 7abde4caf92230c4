#include "cad/io_dwg/dwg_import_report.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "cad/io_dwg/dwg_capability.h"
#include "dwg_json.h"

namespace cad::dwg {

namespace {

constexpr std::string_view kFullySupportedVersion = "AC1015";

// Length of the white-space character at the start of `s` (Unicode
// White_Space), 0 when there is none.
std::size_t white_space_at(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  for (std::string_view w : {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
                             "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F",
                             "\u3000"})
    if (s.starts_with(w)) return w.size();
  return 0;
}

std::size_t white_space_before(std::string_view s) {
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n)
    if (white_space_at(s.substr(s.size() - n)) == n) return n;
  return 0;
}

std::string_view trim(std::string_view s) {
  while (const std::size_t n = white_space_at(s)) s.remove_prefix(n);
  while (const std::size_t n = white_space_before(s)) s.remove_suffix(n);
  return s;
}

// Plain decimal digits with an optional leading "+", within 32 bits.
std::optional<std::uint32_t> read_count(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

OrderedJson strings_json(const std::vector<std::string>& texts) {
  OrderedJson out = OrderedJson::array();
  for (const auto& t : texts) out.push_back(t);
  return out;
}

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

DwgImportReport simulate_import_report(std::string_view file_path, std::string_view version,
                                       std::string_view entity_list, std::uint32_t duration_ms) {
  DwgImportReport report;
  report.file_path = file_path;
  report.version_detected = version;
  report.import_duration_ms = duration_ms;

  std::uint64_t success = 0, skipped = 0;
  for (std::size_t start = 0; start <= entity_list.size();) {
    const std::size_t comma = std::min(entity_list.find(',', start), entity_list.size());
    const std::string_view piece = trim(entity_list.substr(start, comma - start));
    start = comma + 1;
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos) continue;
    const auto count = read_count(trim(piece.substr(colon + 1)));
    if (!count) continue;
    EntityImportResult entry;
    entry.entity_type = trim(piece.substr(0, colon));
    entry.supported = is_dwg_entity_supported(entry.entity_type);
    // A type the reader cannot read does not come in: counting it as a
    // success would report a full import of nothing.
    (entry.supported ? entry.count_success : entry.count_skipped) = *count;
    success += entry.count_success;
    skipped += entry.count_skipped;
    report.entities.push_back(std::move(entry));
  }
  // The totals are 32-bit in the report; a list whose counts overflow them
  // is held at the largest value rather than wrapped.
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  report.success_count = static_cast<std::uint32_t>(std::min(success, kMost));
  report.skipped_count = static_cast<std::uint32_t>(std::min(skipped, kMost));
  report.total_entities = static_cast<std::uint32_t>(std::min(success + skipped, kMost));
  report.success_rate = success + skipped == 0 ? 0.0 : double(success) / double(success + skipped);

  if (version == kFullySupportedVersion) {
    report.version_status = "Supported";
  } else {
    report.version_status = "Unsupported";
    report.errors.push_back(fmt::format(
        "DWG version '{}' is not fully supported. Only the release 2000 format (AC1015, DWG 2000) is fully supported.",
        version));
  }
  if (report.skipped_count > 0) {
    std::string skipped_types;
    for (const auto& e : report.entities) {
      if (e.count_skipped == 0) continue;
      if (!skipped_types.empty()) skipped_types += ", ";
      skipped_types += fmt::format("{}: {}", e.entity_type, e.count_skipped);
    }
    report.warnings.push_back("Some entities were skipped: " + skipped_types);
  }
  if (report.success_rate < 0.5)
    report.warnings.push_back(fmt::format(
        "Low success rate ({:.1f}%). Consider converting to DXF format for better compatibility.",
        report.success_rate * 100));
  return report;
}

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
