// DWG load against DXF load of the same entities, natively, in one run.
//   dwg_load_bench [N] [OUTDIR]   (default 1000000 objects, build/dwg-bench)
// Generates N objects of mixed kinds in the reader's layout, loads them,
// writes the drawing read as DXF and loads that text; both loads best of 3,
// in processor time. Besides, the DWG reader alone (map walk and object
// decode, nothing stored): the rest of a DWG load is the store's insert and
// index packing, which the DXF load shares.
// The two files and the native times (native.json) stay in OUTDIR for the
// WebAssembly run (bench/dwg/run.mjs; scripts/bench-dwg.sh does it all).
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>

#include "cad/io_dwg/dwg_object_map.h"
#include "cad/io_dwg/dwg_objects.h"
#include "cad/io_dwg/dwg_reader.h"
#include "cad/io_dwg/dwg_version.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dwg_file_builder.h"

namespace {

// Processor time of this process: on a machine shared with other work the
// wall clock measures the others too.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Lines most, then circles, arcs, polylines, texts, points, block
// references and ellipses, as a plan drawing holds them; a few layers.
std::vector<std::uint8_t> mixed_file(std::size_t objects) {
  cad::dwg::testing::DwgFileBuilder b;
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> coord(0, 10000), size(0.5, 50), angle(0, 6.28);
  std::uint64_t handle = 0x20;
  for (const char* layer : {"Walls", "Doors", "Text", "Dims"}) b.entry(handle++, b.layer(layer, 3));
  for (std::size_t i = 0; i < objects; ++i) {
    const double x = coord(random), y = coord(random);
    std::uint64_t at = 0;
    switch (i % 20) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        at = b.line(x, y, x + size(random), y + size(random));
        break;
      case 8: case 9: case 10: at = b.circle(x, y, size(random)); break;
      case 11: case 12: at = b.arc(x, y, size(random), angle(random), angle(random)); break;
      case 13: case 14: {
        std::vector<std::pair<double, double>> points;
        for (std::size_t v = 0; v < 4 + i % 5; ++v) points.emplace_back(x + size(random), y + size(random));
        at = b.polyline(points);
        break;
      }
      case 15: case 16: at = b.text(2.5, 0, "Room " + std::to_string(i), x, y); break;
      case 17: at = b.point(x, y); break;
      case 18: at = b.block("DOOR", x, y, 0); break;
      default: at = b.ellipse(x, y, size(random), 0, 0.5); break;
    }
    b.entry(handle++, at);
  }
  return b.build();
}

template <class Load>
double best_of_3(Load load) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    cad::Drawing drawing;
    const double start = cpu_seconds();
    load(drawing);
    best = std::min(best, cpu_seconds() - start);
  }
  return best;
}

// Every object the map names decoded into its record and dropped.
std::size_t decode_all(cad::dwg::Bytes file) {
  using namespace cad::dwg;
  const auto version = find_dwg_version(std::string_view(reinterpret_cast<const char*>(file.data()), 6));
  const Bytes map = object_map_bytes(file, read_section_records(file, version->records_begin)).value_or(Bytes{});
  std::size_t read = 0;
  MapEntry entry;
  for (ObjectMapCursor entries(map); entries.next(entry);)
    read += !std::holds_alternative<SkippedObject>(read_object(file, entry.offset));
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t objects = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::filesystem::path dir = argc > 2 ? argv[2] : "build/dwg-bench";
  std::filesystem::create_directories(dir);

  const std::vector<std::uint8_t> dwg = mixed_file(objects);
  std::size_t entities = 0;
  const double dwg_s = best_of_3([&](cad::Drawing& d) {
    const auto result = cad::dwg::load_dwg(d, dwg, false);
    if (!result.ok) std::printf("DWG load failed: %s\n", result.message.c_str()), std::exit(1);
    entities = result.entities;
  });
  std::size_t decoded = 0;
  const double decode_s = best_of_3([&](cad::Drawing&) { decoded = decode_all(dwg); });
  cad::Drawing read;
  cad::dwg::load_dwg(read, dwg, false);
  auto written = cad::dxf::save_dxf_to_string(read.doc(), nullptr);
  if (!std::holds_alternative<std::string>(written)) return std::printf("DXF write failed\n"), 1;
  const std::string dxf = std::get<std::string>(std::move(written));
  std::size_t dxf_entities = 0;
  const double dxf_s = best_of_3([&](cad::Drawing& d) {
    const auto result = cad::dxf::load_dxf(d, dxf);
    if (!result.ok) std::printf("DXF load failed: %s\n", result.message.c_str()), std::exit(1);
    dxf_entities = result.entities;
  });

  std::printf("native load_dwg: %.1f MB, %zu entities, best of 3 %.3f s CPU\n", dwg.size() / 1e6, entities, dwg_s);
  std::printf("native DWG reader alone: %zu objects decoded, nothing stored, best of 3 %.3f s CPU (%.0f%% of the load)\n",
              decoded, decode_s, 100 * decode_s / dwg_s);
  std::printf("native load_dxf: %.1f MB, %zu entities, best of 3 %.3f s CPU\n", dxf.size() / 1e6, dxf_entities, dxf_s);
  std::printf("native: DWG load is %.2fx faster than DXF load of the same entities\n", dxf_s / dwg_s);

  std::ofstream(dir / ("mixed_" + std::to_string(objects) + ".dwg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(dwg.data()), static_cast<std::streamsize>(dwg.size()));
  std::ofstream(dir / ("mixed_" + std::to_string(objects) + ".dxf"), std::ios::binary) << dxf;
  std::ofstream(dir / "native.json") << "{\"dwg_seconds\":" << dwg_s << ",\"dxf_seconds\":" << dxf_s
                                     << ",\"entities\":" << entities << "}\n";
  return 0;
}
