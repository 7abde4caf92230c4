// Entity interchange benchmark: export and import of a whole drawing beside
// a DXF save and load of the same drawing, in one run, as ratios. Import
// adds everything as one batch (one undo step, one full resync), so its
// time should grow with the text and nothing else.
//   interchange_bench [FILE]   the drawing read from FILE (default
//   build/dxf-bench/mixed_100000.dxf, made by bench/dxf/gen_mixed_dxf.py)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "kept_memory.h"

using namespace cad;

namespace {

// Processor time: the machine may be shared, and waiting is not work.
double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double best_of_3(F&& f) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const double start = processor_seconds();
    f();
    best = std::min(best, processor_seconds() - start);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory();
  const std::string path = argc > 1 ? argv[1] : "build/dxf-bench/mixed_100000.dxf";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "no drawing at %s (python3 bench/dxf/gen_mixed_dxf.py build/dxf-bench 100000)\n",
                 path.c_str());
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string dxf = buffer.str();

  Engine engine;
  const double load = best_of_3([&] { engine.load_dxf(dxf); });
  std::string saved;
  const double save = best_of_3([&] { saved = engine.save_dxf_to_string(); });
  Json ids = Json::array();
  for (const EntityRecord* e : engine.drawing().doc().ordered_entities()) ids.push_back(id_of(*e).to_string());
  const std::string ids_text = json_text(ids);
  std::string text;
  const double exported = best_of_3([&] { text = engine.export_entities_json(ids_text); });
  const std::size_t n = ids.size();
  // Best of three, each into an empty drawing.
  const auto time_import = [&](const std::string& list) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
      engine.clear();
      const double start = processor_seconds();
      engine.import_entities_json(list, 0, 0);
      best = std::min(best, processor_seconds() - start);
    }
    return best;
  };
  const double imported = time_import(text);
  // Half the text: the import's cost should halve with it.
  const std::size_t cut = text.find(",{\"", text.size() / 2);
  const double imported_half = time_import(text.substr(0, cut) + "]");

  std::printf("%zu entities; DXF %.1f MB, interchange %.1f MB\n", n, dxf.size() / 1e6, text.size() / 1e6);
  std::printf("load_dxf            %8.3f s\n", load);
  std::printf("save_dxf_to_string  %8.3f s\n", save);
  std::printf("export_entities     %8.3f s  (%.2fx save)\n", exported, exported / save);
  std::printf("import_entities     %8.3f s  (%.2fx load)\n", imported, imported / load);
  std::printf("import, half text   %8.3f s  (full / half %.2f)\n", imported_half, imported / imported_half);
  return 0;
}
