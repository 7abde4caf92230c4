// GPU-layer bucket benchmark: adding 1,000,000 segments spread over 16
// styles against adding them in one style, on the GL-free core with a GPU
// that does nothing. With buckets found by a hash the two stay close; a
// search of the bucket list per addition would not. A plain timed main: run
// it by hand (scripts/bench.sh webgl_buckets_bench) and compare the ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cad/render_webgl/entity_layer.h"

using namespace cad::webgl;
using SteadyClock = std::chrono::steady_clock;

namespace {

class IdleGpu final : public GpuLayer {
 public:
  bool context_lost() override { return false; }
  void clear() override {}
  void upload(std::size_t, std::span<const float>) override {}
  void draw(std::size_t, std::size_t, const DrawState&) override {}
  void release() override {}
};

// Milliseconds to add n segments cycling through `styles` styles, best of 3.
double add_segments(int n, int styles, double width) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    EntityLayer layer(std::make_unique<IdleGpu>(), 1920, 1080);
    const auto start = SteadyClock::now();
    layer.begin_frame(1, 0, 1080);
    for (int i = 0; i < n; ++i) {
      const int style = i % styles;
      const double x = i % 1920, y = (i / 1920) % 1080;
      layer.add_segment(x, y, x + 7, y + 3, style / 16.0, 1 - style / 16.0, 0.5, 0, 0, width, 0);
    }
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    if (layer.vertex_count() == 0) std::abort();
    if (ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  for (double width : {1.0, 3.0}) {
    const double one = add_segments(n, 1, width);
    const double sixteen = add_segments(n, 16, width);
    std::printf("n=%d width=%.0f one-style=%.1fms sixteen-styles=%.1fms ratio=%.2f\n", n, width, one, sixteen,
                sixteen / one);
  }
}
