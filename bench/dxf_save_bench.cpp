// DXF save benchmark: writes a large drawing as DXF text and reports entities
// and megabytes per second. One buffer, one pass: the time should grow with
// the entity count and nothing else.
//   dxf_save_bench [FILE]   the drawing read from FILE (default
//   build/dxf-bench/mixed_200000.dxf, made by bench/dxf/gen_mixed_dxf.py);
//   without FILE and when the default is missing, a built-in drawing of
//   200,000 mixed entities (lines, circles, arcs, polylines, texts, block references).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>

#include "cad/core/block_ops.h"
#include "cad/core/document.h"
#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"

using namespace cad;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Builds the same drawing on every run (fixed seed 11): 20 layers, a block "Pin" made of one
// circle, then n entities that cycle through six kinds by i % 6.
Document mixed_drawing(std::size_t n) {
  Document doc;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0.0, 100'000.0);
  std::uniform_int_distribution<int> aci(1, 255);
  std::vector<LayerId> layers;
  for (int i = 0; i < 20; ++i) {
    Layer layer;
    layer.id = Uuid::random_v4();
    layer.name = "Layer " + std::to_string(i);
    layer.color = Color::aci(static_cast<std::uint8_t>(i + 1));
    doc.change_layers().add(layer);
    layers.push_back(layer.id);
  }
  // The "Pin" block is defined before any references to it are added, and its circle is added to
  // the document first so define_block can take its id.
  const EntityId pin = doc.add_entity(make::circle({0, 0, 0}, 1));
  define_block(doc, "Pin", {pin});

  // Every entity is added between begin_bulk_load and end_bulk_load, as a file load would add
  // them; each begin needs its end.
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3D a{coord(rng), coord(rng), 0};
    EntityRecord entity;
    // For example, i = 7 gives 7 % 6 = 1 (a circle) on layer 7 % 20 = 7 with its default colour,
    // since 7 % 3 != 0, and lineweight 0.35, since 7 % 7 == 0.
    switch (i % 6) {
      case 0: entity = make::line(a, {a.x + 10, a.y + 5, 0}); break;
      case 1: entity = make::circle(a, 2.5); break;
      case 2: entity = make::arc(a, 4, 0.3, 2.1); break;
      case 3:
        entity = make::polyline({a, {a.x + 3, a.y, 0}, {a.x + 3, a.y + 3, 0}, {a.x, a.y + 3, 0}}, true);
        break;
      case 4: entity = make::text(a, "Room " + std::to_string(i), 2.5); break;
      default: entity = make::block_reference("Pin", a, {}); break;
    }
    EntityProperties& p = props(entity);
    p.layer = layers[i % layers.size()];
    // aci(rng) draws only when this branch runs, so the random sequence, and with it the drawing,
    // depends on this order of steps.
    if (i % 3 == 0) p.color = Color::aci(static_cast<std::uint8_t>(aci(rng)));
    if (i % 7 == 0) p.lineweight = Lineweight::value(0.35);
    doc.add_entity(std::move(entity));
  }
  DocumentLoading(doc).store().end_bulk_load();
  return doc;
}

std::optional<std::string> file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "build/dxf-bench/mixed_200000.dxf";
  Drawing drawing;
  dxf::DxfFileExtras extras;
  // 200,000 is used only for the built-in drawing; a loaded file replaces it with its own entity
  // count.
  std::size_t n = 200'000;
  // A readable file is loaded; a missing file named on the command line is an error; a missing
  // default file falls back to the built-in drawing.
  if (const auto text = file_text(path)) {
    dxf::LoadResult loaded = dxf::load_dxf(drawing, *text);
    if (!loaded.ok) {
      std::printf("load of %s failed: %s\n", path.c_str(), loaded.message.c_str());
      return 1;
    }
    n = loaded.entities;
    // The extras kept by the load are passed to every save below.
    extras = std::move(loaded.extras);
    std::printf("drawing of %s\n", path.c_str());
  } else if (argc > 1) {
    std::printf("no file %s: make it with python3 bench/dxf/gen_mixed_dxf.py build/dxf-bench 200000\n", path.c_str());
    return 1;
  } else {
    drawing.replace_document(mixed_drawing(n));
    std::printf("built-in drawing (no %s)\n", path.c_str());
  }
  const Document& doc = drawing.doc();
  const int rounds = 5;
  // The reported time is the fastest of five rounds; bytes is the size of the last round's output.
  double best = 1e300;
  std::size_t bytes = 0;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = SteadyClock::now();
    const dxf::WriteResult result = dxf::save_dxf_to_string(doc, &extras);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
    if (const auto* error = std::get_if<dxf::WriteError>(&result)) {
      std::printf("%s\n", error->text().c_str());
      return 1;
    }
    bytes = std::get<std::string>(result).size();
    if (seconds < best) best = seconds;
  }
  // MB means 1e6 bytes. For example, 40,000,000 bytes with a best time of 0.5 s prints 40.0 MB and
  // 80 MB/s, and 200,000 entities gives 400,000 entities/s.
  std::printf("save_dxf_to_string, %zu entities: best of %d %.3f s, %.0f entities/s, %.1f MB, %.0f MB/s\n", n, rounds,
              best, static_cast<double>(n) / best, static_cast<double>(bytes) / 1e6,
              static_cast<double>(bytes) / 1e6 / best);
  return 0;
}
