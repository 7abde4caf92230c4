// PGP alias files: the text imported into a fresh engine, the aliases
// exported, and the export imported into another fresh engine, which must
// count every alias line written as imported or skipped.
#include <memory>

#include "engine_answers.h"
#include "fuzz_checks.h"

namespace cad::fuzz {
namespace {

std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The lines of an export that are neither blank nor comments.
std::size_t alias_lines(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    if (!line.empty() && line.front() != ';') ++count;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return count;
}

std::size_t count_of(const Json& answer, const char* key) {
  const auto value = answer.find(key);
  require(value != answer.end() && value->is_number_unsigned(), "alias_import_pgp", "answer without " + std::string(key) + ": " + answer.dump());
  return value->get<std::size_t>();
}

}  // namespace

void check_pgp(Input input) {
  const auto first = std::make_unique<Engine>();
  const Json imported = answer_object("alias_import_pgp", first->alias_import_pgp(as_text(input)));
  require(answered_ok("alias_import_pgp", imported), "alias_import_pgp refused a text", imported.dump());
  count_of(imported, "imported");
  count_of(imported, "skipped");
  const std::string exported = first->alias_export_pgp();
  require_engine_answers(*first);

  const auto second = std::make_unique<Engine>();
  const Json again = answer_object("alias_import_pgp of the export", second->alias_import_pgp(exported));
  require(answered_ok("alias_import_pgp of the export", again), "the export is refused", again.dump());
  const std::size_t written = alias_lines(exported);
  const std::size_t counted = count_of(again, "imported") + count_of(again, "skipped");
  require(counted == written, "the export's alias lines are not all counted",
          std::to_string(written) + " written, " + std::to_string(counted) + " counted");
}

}  // namespace cad::fuzz
