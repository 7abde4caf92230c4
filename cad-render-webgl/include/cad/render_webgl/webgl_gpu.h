// The GPU layers over a WebGL 2 context held as a JavaScript value (built
// only for WebAssembly). Failures while building programs, buffers and
// textures raise GlError with the texts the page shows.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "cad/render_webgl/gpu_layer.h"
#include "cad/render_webgl/test_renderer_view.h"

namespace cad::webgl {

class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The canvas's "webgl2" context with preserveDrawingBuffer and antialias.
emscripten::val create_webgl2_context(const emscripten::val& canvas);

enum class LayerKind { lines, fills, glyphs };

// A layer's program, vertex arrays and buffers (and, for glyphs, the atlas
// texture) on `gl`.
std::unique_ptr<GpuLayer> make_webgl_gpu(const emscripten::val& gl, LayerKind kind);

// The stand-alone test renderer: its own context, program and scene.
class WebGlTestRenderer {
 public:
  explicit WebGlTestRenderer(const emscripten::val& canvas);
  ~WebGlTestRenderer();
  WebGlTestRenderer(const WebGlTestRenderer&) = delete;
  WebGlTestRenderer& operator=(const WebGlTestRenderer&) = delete;

  TestRendererView& view() { return view_; }
  void resize(double width, double height);
  void draw_test_scene();
  std::uint32_t draw_call_count() const { return draw_calls_; }
  std::uint32_t total_vertex_count() const { return vertices_; }
  void reset_stats() { draw_calls_ = vertices_ = 0; }

 private:
  emscripten::val gl_;
  emscripten::val program_;
  emscripten::val projection_;
  emscripten::val vao_;
  emscripten::val buffer_;
  TestRendererView view_;
  TestScene scene_;
  std::uint32_t draw_calls_ = 0;
  std::uint32_t vertices_ = 0;
};

}  // namespace cad::webgl
