// A GPU that records what the layers ask of it, for tests without WebGL.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "cad/render_webgl/gpu_layer.h"

namespace cad::webgl::testing {

struct GpuLog {
  struct Draw {
    std::size_t slot;
    std::size_t vertices;
    DrawState state;
  };
  bool lost = false;
  int clears = 0;
  int uploads = 0;
  int releases = 0;
  std::map<std::size_t, std::vector<float>> slots;
  std::vector<Draw> draws;
  std::vector<std::uint8_t> atlas;
  int atlas_width = 0, atlas_height = 0;
  struct RowUpdate {
    std::vector<std::uint8_t> bytes;
    int width, first_row, rows;
  };
  std::vector<RowUpdate> row_updates;

  std::size_t vertices_drawn() const {
    std::size_t total = 0;
    for (const Draw& draw : draws) total += draw.vertices;
    return total;
  }
};

class RecordingGpu final : public GpuLayer {
 public:
  explicit RecordingGpu(std::shared_ptr<GpuLog> log) : log_(std::move(log)) {}
  bool context_lost() override { return log_->lost; }
  void clear() override { ++log_->clears; }
  void upload(std::size_t slot, std::span<const float> floats) override {
    ++log_->uploads;
    log_->slots[slot].assign(floats.begin(), floats.end());
  }
  void draw(std::size_t slot, std::size_t vertices, const DrawState& state) override {
    log_->draws.push_back({slot, vertices, state});
  }
  void upload_atlas(std::span<const std::uint8_t> bytes, int width, int height) override {
    log_->atlas.assign(bytes.begin(), bytes.end());
    log_->atlas_width = width;
    log_->atlas_height = height;
  }
  void update_atlas_rows(std::span<const std::uint8_t> bytes, int width, int first_row, int rows) override {
    log_->row_updates.push_back({{bytes.begin(), bytes.end()}, width, first_row, rows});
  }
  void release() override { ++log_->releases; }

 private:
  std::shared_ptr<GpuLog> log_;
};

// A layer of type Layer on a recording GPU, with the log kept for the test.
template <class Layer>
struct Recorded {
  std::shared_ptr<GpuLog> log = std::make_shared<GpuLog>();
  Layer layer{std::make_unique<RecordingGpu>(log), 800, 600};
};

}  // namespace cad::webgl::testing
