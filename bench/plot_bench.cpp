// Plot to SVG against the JSON display list of the same drawing: 100,000
// mixed entities (200 of them hatches with built-in patterns), best of a
// few runs each; the plot should take at most about three times as long.
// The same drawing with every coordinate, radius, height and hatch pattern
// scale multiplied by 1,000 must plot the same number of elements in about
// the same time: nothing in the plot depends on the drawing's units. Runs
// natively (scripts/bench.sh plot_bench) and, built with em++, in
// WebAssembly under Node (scripts/bench-wasm.sh plot_bench). Times are
// processor time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

// Processor time, not wall time: the machine may be shared.
double milliseconds_since(std::clock_t start) {
  return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

constexpr int kHatches = 200;
const char* const kPatterns[] = {"ANSI31", "ANSI37", "ANSI38", "ansi33"};

// `count` entities on a 1,000-wide grid, every length times `k`.
void fill(Document& doc, int count, double k) {
  DocumentLoading(doc).store().begin_bulk_load();
  const int hatch_every = count / kHatches;
  for (int i = 0; i < count; ++i) {
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    const auto p = [k](double px, double py) { return Point3D{px * k, py * k, 0}; };
    EntityRecord e;
    if (i % hatch_every == hatch_every - 1) {
      // A 6 × 6 square: a few dozen pattern lines each.
      Hatch h = make::hatch(kPatterns[(i / hatch_every) % 4], {{p(x, y), p(x + 6, y), p(x + 6, y + 6), p(x, y + 6)}});
      h.pattern_scale = 4 * k;
      e = std::move(h);
    } else {
      switch (i % 7) {
        case 0: e = make::line(p(x, y), p(x + 5, y + 3)); break;
        case 1: e = make::circle(p(x + 3, y + 3), 2 * k); break;
        case 2: e = make::arc(p(x + 3, y + 3), 2 * k, 0.3, 2.5); break;
        case 3: e = make::polyline({p(x, y), p(x + 4, y), p(x + 4, y + 4), p(x, y + 4)}, true); break;
        case 4: {
          Polyline bulged = make::polyline({p(x, y), p(x + 4, y), p(x + 4, y + 4)}, false);
          bulged.bulges = {0.4, 0, 0};
          e = std::move(bulged);
          break;
        }
        case 5: e = make::text(p(x, y), "Room " + std::to_string(i) + " %%c50", 1.5 * k); break;
        default: e = make::point(p(x, y));
      }
    }
    props(e).layer = LayerId{};
    doc.add_entity(std::move(e));
  }
  DocumentLoading(doc).store().end_bulk_load();
}

struct Run {
  double plot_ms = 1e300, list_ms = 1e300;
  std::size_t elements = 0, svg_bytes = 0, list_bytes = 0;
};

Run measure(int count, double k) {
  Engine engine;
  fill(engine.drawing().doc(), count, k);
  Run run;
  for (int round = 0; round < 3; ++round) {
    std::clock_t start = std::clock();
    const std::string svg = engine.plot_to_svg();
    run.plot_ms = std::min(run.plot_ms, milliseconds_since(start));
    start = std::clock();
    const std::string list = engine.display_list();
    run.list_ms = std::min(run.list_ms, milliseconds_since(start));
    // Each element is one line of the document: "\n" escaped in the answer.
    run.elements = 0;
    for (std::size_t at = svg.find("\\n"); at != std::string::npos; at = svg.find("\\n", at + 2)) ++run.elements;
    run.elements -= 3;  // the declaration, the svg element and its end
    run.svg_bytes = svg.size();
    run.list_bytes = list.size();
  }
  return run;
}

void report(const char* what, const Run& r) {
  std::printf("%-22s plot %8.1f ms (%zu elements, %zu B)  display_list %8.1f ms (%zu B)  plot/list %.2f\n", what,
              r.plot_ms, r.elements, r.svg_bytes, r.list_ms, r.list_bytes, r.plot_ms / r.list_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const Run units = measure(count, 1), thousands = measure(count, 1000);
  report("drawing units", units);
  report("units x 1000", thousands);
  std::printf("elements equal: %s; plot time x1000 / x1: %.2f\n", units.elements == thousands.elements ? "yes" : "NO",
              thousands.plot_ms / units.plot_ms);
}
