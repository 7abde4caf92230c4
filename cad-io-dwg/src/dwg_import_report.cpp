/*
 * Builds an import report from a version text and a list such as "LINE: 10, HATCH: 3", without
 * reading any file. Each piece is trimmed of Unicode white space and split at its first colon. A
 * type the capability table supports counts as success, and any other counts as skipped. Totals
 * and a success rate follow, then the errors and warnings: an error for any version but AC1015, a
 * warning naming the skipped types, and a warning when under half the entities came in.
 */
#include "cad/io_dwg/dwg_import_report.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "cad/io_dwg/dwg_capability.h"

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

// Looks at the last one to three bytes, since the longest white space listed is three bytes in
// UTF-8, and answers the length of one that ends the text exactly.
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
  // One leading plus is dropped. A minus, a second plus or any other character makes from_chars
  // fail or stop short, and a value over 32 bits gives an error; each of these answers nothing.
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

DwgImportReport simulate_import_report(std::string_view file_path, std::string_view version,
                                       std::string_view entity_list, std::uint32_t duration_ms) {
  DwgImportReport report;
  report.file_path = file_path;
  report.version_detected = version;
  report.import_duration_ms = duration_ms;

  std::uint64_t success = 0, skipped = 0;
  // The loop runs one step past the last comma so that the final piece is read: with no comma
  // left, find gives npos and the min turns it into the end. An empty list or a trailing comma
  // yields an empty piece, which has no colon and is passed over.
  for (std::size_t start = 0; start <= entity_list.size();) {
    const std::size_t comma = std::min(entity_list.find(',', start), entity_list.size());
    const std::string_view piece = trim(entity_list.substr(start, comma - start));
    start = comma + 1;
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos) continue;
    const auto count = read_count(trim(piece.substr(colon + 1)));
    if (!count) continue;
    EntityImportResult entry;
    // A type that appears twice is kept as two entries, and both add to the totals.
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
  // The rate uses the unclamped 64-bit sums. Example: 10 LINE and 3 HATCH give 10/13, about 0.77.
  // An empty list gives 0, which also draws the low-rate warning.
  report.success_rate = success + skipped == 0 ? 0.0 : double(success) / double(success + skipped);

  // The match is exact, so a lower-case "ac1015" counts as unsupported.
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

}  // namespace cad::dwg
