// Cost of importing a PGP alias text of 10,000 and of 100,000 distinct alias
// lines into an engine, and of exporting the larger one again. Each line is
// one name-table insertion and the export is one walk of the ordered table,
// so the import should grow about tenfold and the export should cost no more
// than the import it undoes; the ratios are what this reports. As a baseline
// in the same run: bare insertions of the same keys into an ordered map (the
// name table's container), whose growth from 10,000 to 100,000 entries is the
// floor for the import's own (node allocation and memory, not the lines).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "cad/engine/engine.h"

using Clock = std::chrono::steady_clock;

namespace {

std::string pgp_text(std::size_t lines) {
  static const char* const kCommands[] = {"LINE", "CIRCLE", "ARC", "MOVE", "COPY", "TRIM", "U", "DLI"};
  std::string text = "; generated\n";
  for (std::size_t i = 0; i < lines; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "K%07zu,  *%s\n", i, kCommands[i % 8]);
    text += line;
  }
  return text;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Best of a few rounds, each in a fresh engine.
double import_ms(const std::string& text, std::string* exported = nullptr, double* export_ms = nullptr) {
  double best = 1e300, best_export = 1e300;
  for (int round = 0; round < 15; ++round) {
    cad::Engine engine;
    auto start = Clock::now();
    const std::string answer = engine.alias_import_pgp(text);
    best = std::min(best, milliseconds(Clock::now() - start));
    if (answer.find("\"skipped\":0") == std::string::npos) std::printf("lines were skipped: %s\n", answer.c_str());
    if (exported) {
      start = Clock::now();
      *exported = engine.alias_export_pgp();
      best_export = std::min(best_export, milliseconds(Clock::now() - start));
    }
  }
  if (export_ms) *export_ms = best_export;
  return best;
}

double map_insert_ms(std::size_t entries) {
  double best = 1e300;
  for (int round = 0; round < 15; ++round) {
    std::map<std::string, std::string, std::less<>> table;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < entries; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "K%07zu", i);
      table.insert_or_assign(std::string(key), std::string("LINE"));
    }
    best = std::min(best, milliseconds(Clock::now() - start));
  }
  return best;
}

}  // namespace

int main() {
  const std::string small = pgp_text(10'000), large = pgp_text(100'000);
  const double small_ms = import_ms(small);
  std::string exported;
  double export_ms = 0;
  const double large_ms = import_ms(large, &exported, &export_ms);
  if (exported.size() < large.size()) std::printf("the export lost lines\n");
  std::printf("%-36s %10s\n", "operation", "ms");
  std::printf("%-36s %10.2f\n", "import 10,000 alias lines", small_ms);
  std::printf("%-36s %10.2f\n", "import 100,000 alias lines", large_ms);
  std::printf("%-36s %10.2f\n", "export after the 100,000", export_ms);
  std::printf("ratio import 100,000 / 10,000:  %.2f (limit 12)\n", large_ms / small_ms);
  std::printf("ratio export / import 100,000:  %.2f (limit 3)\n", export_ms / large_ms);
  const double map_small = map_insert_ms(10'000), map_large = map_insert_ms(100'000);
  std::printf("baseline: ordered-map insertion of the same keys, 100,000 / 10,000:  %.2f\n", map_large / map_small);
  return 0;
}
