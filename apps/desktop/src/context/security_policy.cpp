/*
 * Parses policy text into an ordered list of directives, each a lowercased name with its source
 * expressions. The list is written back out with any script hashes merged into script-src. The
 * output keeps the text's directive order, and a script-src added for hashes goes last.
 */
#include "context/security_policy.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace vantrel::context {
namespace {

// Only lowercase letters and hyphens are accepted; names are lowercased before this check, so
// uppercase input still passes.
bool is_directive_name(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// A source expression is visible ASCII without the policy's separators.
bool is_source(std::string_view source) {
  return std::all_of(source.begin(), source.end(), [](char c) { return c > ' ' && c < 0x7f && c != ';' && c != ','; });
}

}  // namespace

ContentSecurityPolicy ContentSecurityPolicy::parse(std::string_view text) {
  ContentSecurityPolicy policy;
  std::size_t start = 0;
  // The <= lets the piece after the last ';' be read. Empty or blank pieces, as in "a; ;b" or
  // after a trailing ';', are skipped, and an empty text reaches the throw below.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    // istringstream splits on any whitespace, so runs of spaces or tabs between sources are
    // accepted.
    std::istringstream words{std::string(text.substr(start, end - start))};
    std::string name;
    if (words >> name) {
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (!is_directive_name(name)) throw std::invalid_argument("invalid directive name \"" + name + "\"");
      // "script-src a; SCRIPT-SRC b" throws here, because both names lowercase to the same one.
      for (const auto& [existing, sources] : policy.directives_) {
        if (existing == name) throw std::invalid_argument("directive " + name + " given twice");
      }
      std::vector<std::string> sources;
      for (std::string source; words >> source;) {
        if (!is_source(source)) throw std::invalid_argument("invalid source \"" + source + "\" in " + name);
        sources.push_back(source);
      }
      // A directive with no sources, such as "upgrade-insecure-requests", is kept with an empty
      // list.
      policy.directives_.emplace_back(std::move(name), std::move(sources));
    }
    start = end + 1;
  }
  if (policy.directives_.empty()) throw std::invalid_argument("empty content-security policy");
  return policy;
}

std::string ContentSecurityPolicy::with_script_hashes(std::span<const std::string> hashes) const {
  // The work is done on a copy, so the parsed policy stays unchanged for the next page.
  auto directives = directives_;
  if (!hashes.empty()) {
    auto find = [&](std::string_view name) {
      return std::find_if(directives.begin(), directives.end(), [&](const auto& d) { return d.first == name; });
    };
    auto script_src = find("script-src");
    if (script_src == directives.end()) {
      auto default_src = find("default-src");
      // Copying default-src's sources keeps what the browser would otherwise fall back to.
      // Example: "default-src 'self'" with hash 'sha256-x' gives "default-src 'self'; script-src
      // 'self' 'sha256-x'".
      directives.emplace_back("script-src",
                              default_src == directives.end() ? std::vector<std::string>{} : default_src->second);
      // The iterator is taken after emplace_back, because growing the vector can invalidate
      // earlier iterators.
      script_src = directives.end() - 1;
    }
    for (const auto& hash : hashes) {
      auto& sources = script_src->second;
      // A hash already present, whether configured or repeated in hashes, is listed once.
      if (std::find(sources.begin(), sources.end(), hash) == sources.end()) sources.push_back(hash);
    }
  }
  std::string text;
  for (const auto& [name, sources] : directives) {
    // Directives are joined with "; " and sources with single spaces, so the output is a
    // normalized form rather than the original text.
    if (!text.empty()) text += "; ";
    text += name;
    for (const auto& source : sources) text += " " + source;
  }
  return text;
}

}  // namespace vantrel::context
