// The GPU layers' calls on a WebGL 2 context, made through JavaScript values.
// Numbers of the WebGL enums are written out: looking them up on the context
// would cost a call each time.
#include "cad/render_webgl/webgl_gpu.h"

#include <emscripten/val.h>

#include <string>
#include <vector>

#include "cad/render_webgl/shaders.h"

namespace cad::webgl {
namespace {

using emscripten::val;

constexpr unsigned kArrayBuffer = 0x8892, kStreamDraw = 0x88E0, kFloat = 0x1406;
constexpr unsigned kLines = 0x0001, kTriangles = 0x0004, kColorBufferBit = 0x4000;
constexpr unsigned kVertexShader = 0x8B31, kFragmentShader = 0x8B30, kCompileStatus = 0x8B81, kLinkStatus = 0x8B82;
constexpr unsigned kBlend = 0x0BE2, kDepthTest = 0x0B71, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
constexpr unsigned kTexture2d = 0x0DE1, kTexture0 = 0x84C0, kR8 = 0x8229, kRed = 0x1903, kUnsignedByte = 0x1401;
constexpr unsigned kMinFilter = 0x2801, kMagFilter = 0x2800, kLinear = 0x2601;
constexpr unsigned kWrapS = 0x2802, kWrapT = 0x2803, kClampToEdge = 0x812F, kUnpackAlignment = 0x0CF5;

// WebGL create calls return null when they fail, so null and undefined both count as no object.
bool missing(const val& v) { return v.isNull() || v.isUndefined(); }

// A missing info log becomes an empty text instead of a failed conversion.
std::string log_text(const val& log) { return log.isString() ? log.as<std::string>() : std::string(); }

// A shader that fails to compile is deleted before the throw, and the GlError carries its info
// log.
val compile(val& gl, unsigned type, const char* source) {
  val shader = gl.call<val>("createShader", type);
  if (missing(shader)) throw GlError("createShader failed");
  gl.call<void>("shaderSource", shader, std::string(source));
  gl.call<void>("compileShader", shader);
  if (!gl.call<val>("getShaderParameter", shader, kCompileStatus).as<bool>()) {
    const std::string log = log_text(gl.call<val>("getShaderInfoLog", shader));
    gl.call<void>("deleteShader", shader);
    throw GlError("compile failed: " + log);
  }
  return shader;
}

// Compiles both shaders and links them. On a failed link, the program is deleted and a GlError
// carrying the link log is thrown.
val link(val& gl, const char* vertex_source, const char* fragment_source) {
  val vertex = compile(gl, kVertexShader, vertex_source);
  val fragment = compile(gl, kFragmentShader, fragment_source);
  val program = gl.call<val>("createProgram");
  if (missing(program)) {
    gl.call<void>("deleteShader", vertex);
    gl.call<void>("deleteShader", fragment);
    throw GlError("createProgram failed");
  }
  gl.call<void>("attachShader", program, vertex);
  gl.call<void>("attachShader", program, fragment);
  gl.call<void>("linkProgram", program);
  // The program keeps what it needs; the shaders go once it is linked.
  gl.call<void>("deleteShader", vertex);
  gl.call<void>("deleteShader", fragment);
  if (!gl.call<val>("getProgramParameter", program, kLinkStatus).as<bool>()) {
    const std::string log = log_text(gl.call<val>("getProgramInfoLog", program));
    gl.call<void>("deleteProgram", program);
    throw GlError("link failed: " + log);
  }
  return program;
}

// One float attribute: its shader location, its component count, and where it starts within the
// vertex, counted in floats.
struct Attribute {
  int location;
  int size;
  int offset_floats;
};

struct Layout {
  const char* vertex_source;
  const char* fragment_source;
  int stride_floats;
  std::vector<Attribute> attributes;
};

// These strides repeat the float counts in vertex_limits.h (7, 6 and 9) and must stay equal to
// them. Glyphs fall out of the switch, so every path still returns a layout.
Layout layout_of(LayerKind kind) {
  switch (kind) {
    case LayerKind::lines:
      return {shaders::kLineVertex,
              shaders::kLineFragment,
              7,
              {{shaders::kPosition, 2, 0}, {shaders::kColor, 4, 2}, {shaders::kDist, 1, 6}}};
    case LayerKind::fills:
      return {shaders::kFillVertex, shaders::kFillFragment, 6, {{shaders::kPosition, 2, 0}, {shaders::kColor, 4, 2}}};
    case LayerKind::glyphs:
      break;
  }
  return {shaders::kGlyphVertex,
          shaders::kGlyphFragment,
          9,
          {{shaders::kPosition, 2, 0}, {shaders::kDist, 2, 2}, {shaders::kColor, 4, 4}, {shaders::kSdfScale, 1, 8}}};
}

// A vertex array over a fresh buffer, laid out for `layout`; throws with
// the failing call's text.
std::pair<val, val> make_vertex_array(val& gl, const Layout& layout) {
  // The VAO is bound before the buffer, so the attribute pointers it records read from this
  // buffer. Strides and offsets are converted to bytes, so a line vertex is 28 bytes with its
  // colour at byte 8 and its distance at byte 24. Unbinding the VAO at the end keeps later buffer
  // binds from changing it.
  val vao = gl.call<val>("createVertexArray");
  if (missing(vao)) throw GlError("createVertexArray failed");
  val buffer = gl.call<val>("createBuffer");
  if (missing(buffer)) {
    gl.call<void>("deleteVertexArray", vao);
    throw GlError("createBuffer failed");
  }
  gl.call<void>("bindVertexArray", vao);
  gl.call<void>("bindBuffer", kArrayBuffer, buffer);
  for (const Attribute& attribute : layout.attributes) {
    gl.call<void>("enableVertexAttribArray", attribute.location);
    gl.call<void>("vertexAttribPointer", attribute.location, attribute.size, kFloat, false, layout.stride_floats * 4,
                  attribute.offset_floats * 4);
  }
  gl.call<void>("bindVertexArray", val::null());
  return {vao, buffer};
}

void set_blending(val& gl) {
  // Colours are straight; the canvas wants premultiplied alpha.
  gl.call<void>("disable", kDepthTest);
  gl.call<void>("enable", kBlend);
  // Colour blends by source alpha, while alpha itself uses a source factor of one. A 0.5 alpha
  // drawn over an opaque pixel leaves alpha 0.5 + 1 × 0.5 = 1.
  gl.call<void>("blendFuncSeparate", kSrcAlpha, kOneMinusSrcAlpha, kOne, kOneMinusSrcAlpha);
}

// The typed view looks into WebAssembly memory without copying. bufferData copies the data during
// the call and replaces the buffer's previous contents.
void upload_floats(val& gl, const val& buffer, const float* data, std::size_t count) {
  gl.call<void>("bindBuffer", kArrayBuffer, buffer);
  gl.call<void>("bufferData", kArrayBuffer, val(emscripten::typed_memory_view(count, data)), kStreamDraw);
}

// No transpose is needed, because ClipMatrix is already column-major.
void set_matrix(val& gl, const val& location, const ClipMatrix& matrix) {
  gl.call<void>("uniformMatrix3fv", location, false, val(emscripten::typed_memory_view(matrix.size(), matrix.data())));
}

// Holds one linked program per layer and one vertex array with its own buffer per slot, with slots
// created on demand. After release, every call does nothing.
class WebGlGpu final : public GpuLayer {
 public:
  // Linking comes first. A failure after it releases whatever was built before the error is
  // rethrown.
  WebGlGpu(const val& gl, LayerKind kind) : gl_(gl), kind_(kind), layout_(layout_of(kind)) {
    program_ = link(gl_, layout_.vertex_source, layout_.fragment_source);
    transform_ = gl_.call<val>("getUniformLocation", program_, std::string("u_transform"));
    if (kind_ == LayerKind::lines) dash_ = gl_.call<val>("getUniformLocation", program_, std::string("u_dash"));
    try {
      slots_.push_back(make_vertex_array(gl_, layout_));
      if (kind_ == LayerKind::glyphs) make_atlas_texture();
    } catch (const GlError&) {
      release();
      throw;
    }
  }

  // A released layer also reports itself as lost.
  bool context_lost() override { return released_ || gl_.call<bool>("isContextLost"); }

  void clear() override {
    if (released_) return;
    // Clears to transparent black, so whatever lies beneath the canvas shows through where nothing
    // is drawn.
    gl_.call<void>("clearColor", 0, 0, 0, 0);
    gl_.call<void>("clear", kColorBufferBit);
  }

  void upload(std::size_t slot, std::span<const float> floats) override {
    if (released_) return;
    // Creates slots up to the requested index; asking for slot 3 when one slot exists adds three
    // more.
    while (slots_.size() <= slot) {
      try {
        slots_.push_back(make_vertex_array(gl_, layout_));
      } catch (const GlError&) {
        return;  // only a lost context refuses these; nothing will be drawn
      }
    }
    upload_floats(gl_, slots_[slot].second, floats.data(), floats.size());
  }

  void draw(std::size_t slot, std::size_t vertices, const DrawState& state) override {
    // Sets all of its state on every draw, since other layers share the context and may have
    // changed it. An unknown slot draws nothing.
    if (released_ || slot >= slots_.size()) return;
    gl_.call<void>("useProgram", program_);
    gl_.call<void>("viewport", 0, 0, state.size.width, state.size.height);
    set_blending(gl_);
    set_matrix(gl_, transform_, state.transform);
    if (kind_ == LayerKind::lines) gl_.call<void>("uniform2f", dash_, state.dash, state.gap);
    if (kind_ == LayerKind::glyphs) {
      gl_.call<void>("activeTexture", kTexture0);
      gl_.call<void>("bindTexture", kTexture2d, texture_);
      gl_.call<void>("uniform1i", atlas_, 0);
      gl_.call<void>("uniform2f", atlas_size_, state.atlas_width, state.atlas_height);
    }
    // lineWidth matters only for GL lines, because thick lines arrive as triangles already.
    if (state.primitive == Primitive::lines) gl_.call<void>("lineWidth", state.line_width);
    gl_.call<void>("bindVertexArray", slots_[slot].first);
    // The vertex count is passed to JavaScript as a double, which is a plain JavaScript number.
    gl_.call<void>("drawArrays", state.primitive == Primitive::lines ? kLines : kTriangles, 0,
                   static_cast<double>(vertices));
    gl_.call<void>("bindVertexArray", val::null());
  }

  void upload_atlas(std::span<const std::uint8_t> bytes, int width, int height) override {
    if (released_ || kind_ != LayerKind::glyphs) return;
    gl_.call<void>("bindTexture", kTexture2d, texture_);
    // Rows of one-byte texels are tightly packed. Under the default alignment of 4, a row 13
    // texels wide would be read as 16 bytes.
    gl_.call<void>("pixelStorei", kUnpackAlignment, 1);
    gl_.call<void>("texImage2D", kTexture2d, 0, kR8, width, height, 0, kRed, kUnsignedByte,
                   val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
  }

  void update_atlas_rows(std::span<const std::uint8_t> bytes, int width, int first_row, int rows) override {
    if (released_ || kind_ != LayerKind::glyphs) return;
    gl_.call<void>("bindTexture", kTexture2d, texture_);
    gl_.call<void>("pixelStorei", kUnpackAlignment, 1);
    // Replaces whole rows starting at x = 0, so the bytes must hold `rows` rows of `width` texels
    // each.
    gl_.call<void>("texSubImage2D", kTexture2d, 0, 0, first_row, width, rows, kRed, kUnsignedByte,
                   val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
  }

  // Marked released before anything is deleted, so this runs at most once and every other method
  // becomes a no-op.
  void release() override {
    if (released_) return;
    released_ = true;
    for (auto& [vao, buffer] : slots_) {
      gl_.call<void>("deleteVertexArray", vao);
      gl_.call<void>("deleteBuffer", buffer);
    }
    slots_.clear();
    if (!missing(texture_)) gl_.call<void>("deleteTexture", texture_);
    if (!missing(program_)) gl_.call<void>("deleteProgram", program_);
  }

 private:
  // Linear filtering lets the distance field be sampled between texels, and clamping stops glyphs
  // at the atlas edge from sampling the opposite side. The atlas uniform locations are read here
  // because only the glyph program uses them.
  void make_atlas_texture() {
    texture_ = gl_.call<val>("createTexture");
    if (missing(texture_)) throw GlError("createTexture failed");
    gl_.call<void>("bindTexture", kTexture2d, texture_);
    gl_.call<void>("texParameteri", kTexture2d, kMinFilter, kLinear);
    gl_.call<void>("texParameteri", kTexture2d, kMagFilter, kLinear);
    gl_.call<void>("texParameteri", kTexture2d, kWrapS, kClampToEdge);
    gl_.call<void>("texParameteri", kTexture2d, kWrapT, kClampToEdge);
    atlas_ = gl_.call<val>("getUniformLocation", program_, std::string("u_atlas"));
    atlas_size_ = gl_.call<val>("getUniformLocation", program_, std::string("u_atlas_size"));
  }

  val gl_;
  LayerKind kind_;
  Layout layout_;
  val program_ = val::null();
  val transform_ = val::null();
  val dash_ = val::null();
  val atlas_ = val::null();
  val atlas_size_ = val::null();
  val texture_ = val::null();
  std::vector<std::pair<val, val>> slots_;  // vertex array and its buffer
  bool released_ = false;
};

}  // namespace

// The attributes are set with Reflect.set, which reports false instead of throwing when a property
// cannot be set.
val create_webgl2_context(const val& canvas) {
  val attributes = val::object();
  const val reflect = val::global("Reflect");
  for (const char* name : {"preserveDrawingBuffer", "antialias"}) {
    if (!reflect.call<bool>("set", attributes, std::string(name), true)) throw GlError("set context attr failed");
  }
  val gl = canvas.call<val>("getContext", std::string("webgl2"), attributes);
  if (missing(gl)) throw GlError("WebGL2 context unavailable");
  return gl;
}

std::unique_ptr<GpuLayer> make_webgl_gpu(const val& gl, LayerKind kind) { return std::make_unique<WebGlGpu>(gl, kind); }

// The canvas size seeds the view, with 1 used for any width or height that is not a number.
WebGlTestRenderer::WebGlTestRenderer(const val& canvas)
    : gl_(val::null()),
      program_(val::null()),
      projection_(val::null()),
      vao_(val::null()),
      buffer_(val::null()),
      view_(canvas["width"].isNumber() ? canvas["width"].as<double>() : 1,
            canvas["height"].isNumber() ? canvas["height"].as<double>() : 1),
      scene_(build_test_scene()) {
  // This context is requested without the attributes that create_webgl2_context sets.
  gl_ = canvas.call<val>("getContext", std::string("webgl2"));
  if (missing(gl_)) throw GlError("无法获取 WebGL2 上下文");
  program_ = link(gl_, shaders::kTestSceneVertex, shaders::kFillFragment);
  projection_ = gl_.call<val>("getUniformLocation", program_, std::string("u_projection"));
  // No shader sources are given; this layout only describes the 6-float position and colour
  // attributes.
  const Layout layout{nullptr, nullptr, 6, {{shaders::kPosition, 2, 0}, {shaders::kColor, 4, 2}}};
  std::tie(vao_, buffer_) = make_vertex_array(gl_, layout);
}

// When the context is lost, nothing is deleted here.
WebGlTestRenderer::~WebGlTestRenderer() {
  if (gl_.call<bool>("isContextLost")) return;
  gl_.call<void>("deleteVertexArray", vao_);
  gl_.call<void>("deleteBuffer", buffer_);
  gl_.call<void>("deleteProgram", program_);
}

void WebGlTestRenderer::resize(double width, double height) { view_.resize(width, height); }

// Clears to an opaque dark colour, then draws the lines and then the triangles from one reused
// buffer, so the triangles land on top of the grid. With the built scene, each call adds 2 draw
// calls and 93 vertices.
void WebGlTestRenderer::draw_test_scene() {
  const BufferSize& size = view_.size();
  gl_.call<void>("viewport", 0, 0, size.width, size.height);
  gl_.call<void>("clearColor", 18 / 255.0, 18 / 255.0, 28 / 255.0, 1);
  gl_.call<void>("clear", kColorBufferBit);
  gl_.call<void>("useProgram", program_);
  set_blending(gl_);
  set_matrix(gl_, projection_, view_.projection());
  gl_.call<void>("bindVertexArray", vao_);
  const auto draw = [this](const std::vector<float>& vertices, unsigned mode) {
    upload_floats(gl_, buffer_, vertices.data(), vertices.size());
    // Six floats per vertex, so the 504 line floats make 84 vertices.
    const auto count = static_cast<std::uint32_t>(vertices.size() / 6);
    gl_.call<void>("drawArrays", mode, 0, count);
    ++draw_calls_;
    vertices_ += count;
  };
  draw(scene_.lines, kLines);
  draw(scene_.triangles, kTriangles);
  gl_.call<void>("bindVertexArray", val::null());
}

}  // namespace cad::webgl
