// The engine's GPU layers and the stand-alone test renderer, through embind.
// This file only converts: the layers' behaviour lives in cad-render-webgl
// and is tested natively. Failures to build GPU objects are thrown as
// JavaScript Error objects; bad numbers are never thrown, only ignored.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <limits>
#include <string>
#include <vector>

#include "cad/engine/json_text.h"
#include "cad/render_webgl/entity_layer.h"
#include "cad/render_webgl/fill_layer.h"
#include "cad/render_webgl/text_layer.h"
#include "cad/render_webgl/unsupported_types.h"
#include "cad/render_webgl/webgl_gpu.h"

namespace {

using cad::webgl::LayerKind;
using emscripten::val;

// Runs fn and passes its result through. A GlError is rethrown as a JavaScript Error with the same
// message, and any other exception propagates unchanged. The return type is deduced from fn.
template <class Fn>
auto raising_js_errors(Fn&& fn) {
  try {
    return fn();
  } catch (const cad::webgl::GlError& e) {
    val::global("Error").new_(std::string(e.what())).throw_();
  }
  // throw_ leaves by raising the JavaScript Error, so control never gets here. The marker saves
  // the deduced-return function from needing a return after the catch.
  __builtin_unreachable();
}

// A size or number from the page; anything but a number is not a number.
double number_or_nan(const val& value) {
  // There is no coercion. The string "300" gives NaN, just as undefined does, and the NaN is
  // passed on to the layer unchanged.
  return value.isNumber() ? value.as<double>() : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::uint8_t> copy_bytes(const val& bytes) {
  // Null, undefined, and values without a numeric length all give an empty vector instead of
  // throwing.
  if (bytes.isNull() || bytes.isUndefined() || !bytes["length"].isNumber()) return {};
  const double length = bytes["length"].as<double>();
  // The negated test also catches NaN along with zero and negative lengths. All of them give an
  // empty vector.
  if (!(length > 0)) return {};
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(length));
  // A Uint8Array view over the new vector's memory is filled by the typed array's set, in a single
  // call. Values are converted as Uint8Array converts them, so 256 is stored as 0. For a length of
  // 16, this fills a 16-byte vector.
  val(emscripten::typed_memory_view(copy.size(), copy.data())).call<void>("set", bytes);
  return copy;
}

// A JavaScript array or typed array of numbers, copied in one step.
std::vector<double> copy_numbers(const val& numbers) {
  // Same guards as copy_bytes. A missing or non-array-like value gives an empty vector.
  if (numbers.isNull() || numbers.isUndefined() || !numbers["length"].isNumber()) return {};
  const double length = numbers["length"].as<double>();
  if (!(length > 0)) return {};
  std::vector<double> copy(static_cast<std::size_t>(length));
  // The Float64Array view's set converts each element to a number, so a non-numeric entry such as
  // "a" arrives as NaN instead of raising an error.
  val(emscripten::typed_memory_view(copy.size(), copy.data())).call<void>("set", numbers);
  return copy;
}

// Rectangles of buffer pixels as the page takes them: x, y, width, height of each in one array.
val rects_array(const std::vector<cad::webgl::BufferRect>& rects) {
  val out = val::array();
  // push with four arguments appends four numbers per rectangle. Two rectangles therefore give an
  // eight-element array: x, y, width, height, x, y, width, height.
  for (const auto& rect : rects) out.call<void>("push", rect.x, rect.y, rect.width, rect.height);
  return out;
}

// Creates the WebGL2 context on the canvas and keeps it. The page can get it back through
// context() and pass it to the fill and text layers, which take a context rather than a canvas.
class WebGlEntityLayer {
 public:
  // gl_ is declared before layer_, so it is initialised first. That order is what lets layer_'s
  // initializer use it. The canvas size is read once here, and a non-number width or height
  // becomes NaN.
  explicit WebGlEntityLayer(const val& canvas)
      : gl_(raising_js_errors([&] { return cad::webgl::create_webgl2_context(canvas); })),
        layer_(raising_js_errors([&] { return cad::webgl::make_webgl_gpu(gl_, LayerKind::lines); }),
               number_or_nan(canvas["width"]), number_or_nan(canvas["height"])) {}

  // Returns the same context value that was created at construction, so layers built from it draw
  // into one context.
  val context() const { return gl_; }
  void resize(const val& width, const val& height) { layer_.resize(number_or_nan(width), number_or_nan(height)); }
  void set_view(double scale, double ox, double oy) { layer_.set_view(scale, ox, oy); }
  // Takes six numbers but passes only scale and the offset to the layer. The last three are
  // accepted and dropped.
  void begin_frame(double scale, double ox, double oy, double, double, double) { layer_.begin_frame(scale, ox, oy); }
  void begin_update() { layer_.begin_update(); }
  void begin_part(double index) { layer_.begin_part(index); }
  void set_window(double x, double y, double width, double height) { layer_.set_window(x, y, width, height); }
  void reset_window() { layer_.reset_window(); }
  // Flattened by rects_array into groups of four numbers per rectangle.
  val changed_rects() { return rects_array(layer_.changed_rects()); }
  void add_segment(double x1, double y1, double x2, double y2, double r, double g, double b, double dash, double gap,
                   double width, double dist) {
    layer_.add_segment(x1, y1, x2, y2, r, g, b, dash, gap, width, dist);
  }
  // The segment coordinates arrive as one array and are copied in a single step. One colour, dash
  // pattern and width apply to them all, and unlike add_segment there is no distance argument.
  void add_segments(const val& segments, double r, double g, double b, double dash, double gap, double width) {
    layer_.add_segments(copy_numbers(segments), r, g, b, dash, gap, width);
  }
  void add_join(double x, double y, double in_dx, double in_dy, double out_dx, double out_dy, double r, double g,
                double b, double dash, double gap, double width, double dist, bool miter) {
    layer_.add_join(x, y, in_dx, in_dy, out_dx, out_dy, r, g, b, dash, gap, width, dist, miter);
  }
  // The count the layer returns is handed to the page as an unsigned 32-bit number, as are the
  // other counts below.
  std::uint32_t end_frame() { return layer_.end_frame(); }
  std::uint32_t present() { return layer_.present(); }
  std::uint32_t present_without_clear() { return layer_.present_without_clear(); }
  bool has_geometry() const { return layer_.has_geometry(); }
  std::uint32_t bucket_count() const { return layer_.bucket_count(); }
  std::uint32_t vertex_count() const { return layer_.vertex_count(); }
  std::uint32_t draw_call_count() const { return layer_.draw_call_count(); }
  bool is_context_lost() const { return layer_.is_context_lost(); }
  void free_resources() { layer_.free_resources(); }

 private:
  // The context this layer was built on. It is kept so that context() can return it.
  val gl_;
  cad::webgl::EntityLayer layer_;
};

// Built on a context the page already holds, such as one from WebGlEntityLayer.context(), rather
// than on a canvas.
class WebGlFillLayer {
 public:
  // A width or height that is not a number reaches the layer as NaN, in the same way as in resize.
  WebGlFillLayer(const val& gl, const val& width, const val& height)
      : layer_(raising_js_errors([&] { return cad::webgl::make_webgl_gpu(gl, LayerKind::fills); }),
               number_or_nan(width), number_or_nan(height)) {}

  void resize(const val& width, const val& height) { layer_.resize(number_or_nan(width), number_or_nan(height)); }
  void set_view(double scale, double ox, double oy) { layer_.set_view(scale, ox, oy); }
  void begin_frame(double scale, double ox, double oy) { layer_.begin_frame(scale, ox, oy); }
  void begin_update() { layer_.begin_update(); }
  void begin_part(double index) { layer_.begin_part(index); }
  void set_window(double x, double y, double width, double height) { layer_.set_window(x, y, width, height); }
  void reset_window() { layer_.reset_window(); }
  val changed_rects() { return rects_array(layer_.changed_rects()); }
  void add_triangle(double x1, double y1, double x2, double y2, double x3, double y3, double r, double g, double b,
                    double a) {
    layer_.add_triangle(x1, y1, x2, y2, x3, y3, r, g, b, a);
  }
  // The triangle coordinates arrive in one array. A single colour with alpha applies to every
  // triangle in the call.
  void add_triangles(const val& triangles, double r, double g, double b, double a) {
    layer_.add_triangles(copy_numbers(triangles), r, g, b, a);
  }
  std::uint32_t end_frame() { return layer_.end_frame(); }
  std::uint32_t present() { return layer_.present(); }
  bool has_geometry() const { return layer_.has_geometry(); }
  std::uint32_t triangle_count() const { return layer_.triangle_count(); }
  std::uint32_t draw_call_count() const { return layer_.draw_call_count(); }
  bool is_context_lost() const { return layer_.is_context_lost(); }
  void free_resources() { layer_.free_resources(); }

 private:
  cad::webgl::FillLayer layer_;
};

// Like the fill layer, this is built on an existing context. Its glyph atlas is uploaded as raw
// bytes.
class WebGlTextLayer {
 public:
  WebGlTextLayer(const val& gl, const val& width, const val& height)
      : layer_(raising_js_errors([&] { return cad::webgl::make_webgl_gpu(gl, LayerKind::glyphs); }),
               number_or_nan(width), number_or_nan(height)) {}

  void resize(const val& width, const val& height) { layer_.resize(number_or_nan(width), number_or_nan(height)); }
  void set_view(double scale, double ox, double oy) { layer_.set_view(scale, ox, oy); }
  void begin_frame(double scale, double ox, double oy) { layer_.begin_frame(scale, ox, oy); }
  void begin_update() { layer_.begin_update(); }
  void begin_part(double index) { layer_.begin_part(index); }
  void set_window(double x, double y, double width, double height) { layer_.set_window(x, y, width, height); }
  void reset_window() { layer_.reset_window(); }
  val changed_rects() { return rects_array(layer_.changed_rects()); }
  void upload_atlas(const val& bytes, const val& width, const val& height) {
    // Bytes that are not array-like give an empty vector, and a non-number width or height becomes
    // NaN. Neither case throws here.
    layer_.upload_atlas(copy_bytes(bytes), number_or_nan(width), number_or_nan(height));
  }
  void update_atlas_rows(const val& bytes, const val& first_row, const val& rows) {
    // Only the rows from first_row on are replaced. The bytes are copied before the layer sees
    // them.
    layer_.update_atlas_rows(copy_bytes(bytes), number_or_nan(first_row), number_or_nan(rows));
  }
  // All glyph quads arrive as one flat numeric array, copied as doubles.
  void add_glyph_quads(const val& numbers) { layer_.add_glyph_quads(copy_numbers(numbers)); }
  void add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1, double r,
                 double g, double b, double a, double sdf_scale) {
    layer_.add_glyph(x0, y0, x1, y1, u0, v0, u1, v1, r, g, b, a, sdf_scale);
  }
  std::uint32_t end_frame() { return layer_.end_frame(); }
  std::uint32_t present() { return layer_.present(); }
  bool has_geometry() const { return layer_.has_geometry(); }
  std::uint32_t glyph_count() const { return layer_.glyph_count(); }
  std::uint32_t vertex_count() const { return layer_.vertex_count(); }
  std::uint32_t draw_call_count() const { return layer_.draw_call_count(); }
  bool is_context_lost() const { return layer_.is_context_lost(); }
  void free_resources() { layer_.free_resources(); }

 private:
  cad::webgl::TextLayer layer_;
};

// Owns the test renderer through a unique_ptr. This lets the renderer be built inside
// raising_js_errors, so a GlError during construction reaches the page as an Error.
class WebGlRenderer {
 public:
  // The canvas is passed whole to the test renderer. Its size is not read here.
  explicit WebGlRenderer(const val& canvas)
      : renderer_(raising_js_errors([&] { return std::make_unique<cad::webgl::WebGlTestRenderer>(canvas); })) {}

  void resize(const val& width, const val& height) { renderer_->resize(number_or_nan(width), number_or_nan(height)); }
  // The view calls below all change the renderer's view in place. Their effects accumulate across
  // calls.
  void zoom(double factor) { renderer_->view().zoom(factor); }
  void zoom_at(double factor, double sx, double sy) { renderer_->view().zoom_at(factor, sx, sy); }
  void pan(double dx, double dy) { renderer_->view().pan(dx, dy); }
  void rotate_view(double radians) { renderer_->view().rotate(radians); }
  // Each call does the full conversion but returns one coordinate. A point therefore needs both
  // the _x and _y calls with the same arguments.
  double screen_to_world_x(double sx, double sy) { return renderer_->view().screen_to_world(sx, sy).x; }
  double screen_to_world_y(double sx, double sy) { return renderer_->view().screen_to_world(sx, sy).y; }
  double world_to_screen_x(double x, double y) { return renderer_->view().world_to_screen(x, y).x; }
  double world_to_screen_y(double x, double y) { return renderer_->view().world_to_screen(x, y).y; }
  void draw_test_scene() { renderer_->draw_test_scene(); }
  // Reads the renderer's running counters. reset_stats clears them.
  std::uint32_t draw_call_count() const { return renderer_->draw_call_count(); }
  std::uint32_t total_vertex_count() const { return renderer_->total_vertex_count(); }
  void reset_stats() { renderer_->reset_stats(); }

 private:
  std::unique_ptr<cad::webgl::WebGlTestRenderer> renderer_;
};

}  // namespace

// Registers the three layers and the test renderer under the same method names they use in C++,
// plus one free function.
EMSCRIPTEN_BINDINGS(cad_webgl_layers) {
  using emscripten::class_;

  class_<WebGlEntityLayer>("WebGlEntityLayer")
      .constructor<const val&>()
      .function("context", &WebGlEntityLayer::context)
      .function("resize", &WebGlEntityLayer::resize)
      .function("set_view", &WebGlEntityLayer::set_view)
      .function("begin_frame", &WebGlEntityLayer::begin_frame)
      .function("begin_update", &WebGlEntityLayer::begin_update)
      .function("begin_part", &WebGlEntityLayer::begin_part)
      .function("set_window", &WebGlEntityLayer::set_window)
      .function("reset_window", &WebGlEntityLayer::reset_window)
      .function("changed_rects", &WebGlEntityLayer::changed_rects)
      .function("add_segment", &WebGlEntityLayer::add_segment)
      .function("add_segments", &WebGlEntityLayer::add_segments)
      .function("add_join", &WebGlEntityLayer::add_join)
      .function("end_frame", &WebGlEntityLayer::end_frame)
      .function("present", &WebGlEntityLayer::present)
      .function("present_without_clear", &WebGlEntityLayer::present_without_clear)
      .function("has_geometry", &WebGlEntityLayer::has_geometry)
      .function("bucket_count", &WebGlEntityLayer::bucket_count)
      .function("vertex_count", &WebGlEntityLayer::vertex_count)
      .function("draw_call_count", &WebGlEntityLayer::draw_call_count)
      .function("is_context_lost", &WebGlEntityLayer::is_context_lost)
      .function("free_resources", &WebGlEntityLayer::free_resources);

  class_<WebGlFillLayer>("WebGlFillLayer")
      .constructor<const val&, const val&, const val&>()
      .function("resize", &WebGlFillLayer::resize)
      .function("set_view", &WebGlFillLayer::set_view)
      .function("begin_frame", &WebGlFillLayer::begin_frame)
      .function("begin_update", &WebGlFillLayer::begin_update)
      .function("begin_part", &WebGlFillLayer::begin_part)
      .function("set_window", &WebGlFillLayer::set_window)
      .function("reset_window", &WebGlFillLayer::reset_window)
      .function("changed_rects", &WebGlFillLayer::changed_rects)
      .function("add_triangle", &WebGlFillLayer::add_triangle)
      .function("add_triangles", &WebGlFillLayer::add_triangles)
      .function("end_frame", &WebGlFillLayer::end_frame)
      .function("present", &WebGlFillLayer::present)
      .function("has_geometry", &WebGlFillLayer::has_geometry)
      .function("triangle_count", &WebGlFillLayer::triangle_count)
      .function("draw_call_count", &WebGlFillLayer::draw_call_count)
      .function("is_context_lost", &WebGlFillLayer::is_context_lost)
      .function("free_resources", &WebGlFillLayer::free_resources);

  class_<WebGlTextLayer>("WebGlTextLayer")
      .constructor<const val&, const val&, const val&>()
      .function("resize", &WebGlTextLayer::resize)
      .function("set_view", &WebGlTextLayer::set_view)
      .function("begin_frame", &WebGlTextLayer::begin_frame)
      .function("begin_update", &WebGlTextLayer::begin_update)
      .function("begin_part", &WebGlTextLayer::begin_part)
      .function("set_window", &WebGlTextLayer::set_window)
      .function("reset_window", &WebGlTextLayer::reset_window)
      .function("changed_rects", &WebGlTextLayer::changed_rects)
      .function("upload_atlas", &WebGlTextLayer::upload_atlas)
      .function("add_glyph", &WebGlTextLayer::add_glyph)
      .function("update_atlas_rows", &WebGlTextLayer::update_atlas_rows)
      .function("add_glyph_quads", &WebGlTextLayer::add_glyph_quads)
      .function("end_frame", &WebGlTextLayer::end_frame)
      .function("present", &WebGlTextLayer::present)
      .function("has_geometry", &WebGlTextLayer::has_geometry)
      .function("glyph_count", &WebGlTextLayer::glyph_count)
      .function("vertex_count", &WebGlTextLayer::vertex_count)
      .function("draw_call_count", &WebGlTextLayer::draw_call_count)
      .function("is_context_lost", &WebGlTextLayer::is_context_lost)
      .function("free_resources", &WebGlTextLayer::free_resources);

  class_<WebGlRenderer>("WebGlRenderer")
      .constructor<const val&>()
      .function("resize", &WebGlRenderer::resize)
      .function("zoom", &WebGlRenderer::zoom)
      .function("zoom_at", &WebGlRenderer::zoom_at)
      .function("pan", &WebGlRenderer::pan)
      .function("rotate_view", &WebGlRenderer::rotate_view)
      .function("screen_to_world_x", &WebGlRenderer::screen_to_world_x)
      .function("screen_to_world_y", &WebGlRenderer::screen_to_world_y)
      .function("world_to_screen_x", &WebGlRenderer::world_to_screen_x)
      .function("world_to_screen_y", &WebGlRenderer::world_to_screen_y)
      .function("draw_test_scene", &WebGlRenderer::draw_test_scene)
      .function("draw_call_count", &WebGlRenderer::draw_call_count)
      .function("total_vertex_count", &WebGlRenderer::total_vertex_count)
      .function("reset_stats", &WebGlRenderer::reset_stats);

  // The unary plus turns the lambda, which captures nothing, into a plain function pointer for
  // emscripten::function. The page receives JSON text listing the names in kUnsupportedTypes
  // order, and must parse that text itself.
  emscripten::function("unsupported_types", +[] {
    cad::Json names = cad::Json::array();
    for (std::string_view name : cad::webgl::kUnsupportedTypes) names.push_back(std::string(name));
    return cad::json_text(names);
  });
}
