/*
 * Parses a semantic version in stages. The build part is split off at the first '+', then the
 * pre-release part at the first '-' of what remains, and the core is split at its first two dots.
 * Each part is checked, and any failure throws std::invalid_argument quoting the whole text.
 */
#include "context/semver.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace vantrel::context {
namespace {

std::uint64_t parse_number(std::string_view part, std::string_view whole) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // Example: "07" is rejected for its leading zero, while "0" is accepted.
  bool leading_zero = part.size() > 1 && part.front() == '0';
  // A value too large for 64 bits makes from_chars report an error, and trailing characters leave
  // end short of the part's end; both cases throw.
  if (part.empty() || ec != std::errc() || end != part.data() + part.size() || leading_zero) {
    throw std::invalid_argument("invalid version \"" + std::string(whole) + "\"");
  }
  return value;
}

// Dot-separated identifiers of [0-9A-Za-z-], none empty.
void check_identifiers(std::string_view part, std::string_view whole) {
  std::size_t start = 0;
  while (true) {
    // min maps npos to the part's end, so the last identifier is read like the others. Empty
    // identifiers, as in "a..b" or after a trailing dot, fail the check below.
    std::size_t end = std::min(part.find('.', start), part.size());
    auto id = part.substr(start, end - start);
    bool ok = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
    if (!ok) throw std::invalid_argument("invalid version \"" + std::string(whole) + "\"");
    if (end == part.size()) return;
    start = end + 1;
  }
}

}  // namespace

SemVer parse_semver(std::string_view text) {
  SemVer version;
  std::string_view core = text;
  // '+' is split off first, so a '-' inside the build part, as in "1.0.0+build-5", is not taken as
  // a pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    version.build = core.substr(plus + 1);
    check_identifiers(version.build, text);
    core = core.substr(0, plus);
  }
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = core.substr(dash + 1);
    check_identifiers(version.pre_release, text);
    core = core.substr(0, dash);
  }
  auto first = core.find('.');
  auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
  if (second == std::string_view::npos) throw std::invalid_argument("invalid version \"" + std::string(text) + "\"");
  version.major = parse_number(core.substr(0, first), text);
  version.minor = parse_number(core.substr(first + 1, second - first - 1), text);
  version.patch = parse_number(core.substr(second + 1), text);
  return version;
}

}  // namespace vantrel::context
