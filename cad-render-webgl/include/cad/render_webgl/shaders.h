// GLSL ES 3.00 sources of the GPU layers and the test renderer.
#pragma once

namespace cad::webgl::shaders {

// Attribute locations, bound before linking so every program agrees.
inline constexpr int kPosition = 0;
inline constexpr int kColor = 1;
inline constexpr int kDist = 2;  // lines; atlas coordinates for glyphs
inline constexpr int kSdfScale = 3;

inline constexpr const char* kLineVertex = R"(#version 300 es
uniform mat3 u_transform;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_dist;
out vec4 v_color;
out float v_dist;
void main() {
  gl_Position = vec4((u_transform * vec3(a_position, 1.0)).xy, 0.0, 1.0);
  v_color = a_color;
  v_dist = a_dist;
}
)";

// Dash and gap are world units: the distance runs along the whole path.
inline constexpr const char* kLineFragment = R"(#version 300 es
precision highp float;
uniform vec2 u_dash;
in vec4 v_color;
in float v_dist;
out vec4 o_color;
void main() {
  if (u_dash.x > 0.0 && mod(v_dist, u_dash.x + u_dash.y) > u_dash.x) discard;
  o_color = v_color;
}
)";

inline constexpr const char* kFillVertex = R"(#version 300 es
uniform mat3 u_transform;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  gl_Position = vec4((u_transform * vec3(a_position, 1.0)).xy, 0.0, 1.0);
  v_color = a_color;
}
)";

inline constexpr const char* kFillFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Atlas coordinates arrive in texels and are divided by the atlas size of
// the pass, so they stay right when the atlas grows.
inline constexpr const char* kGlyphVertex = R"(#version 300 es
uniform mat3 u_transform;
uniform vec2 u_atlas_size;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_sdf_scale;
out vec2 v_uv;
out vec4 v_color;
out float v_sdf_scale;
void main() {
  gl_Position = vec4((u_transform * vec3(a_position, 1.0)).xy, 0.0, 1.0);
  v_uv = a_uv / u_atlas_size;
  v_color = a_color;
  v_sdf_scale = a_sdf_scale;
}
)";

// The edge is where the distance crosses 0.5; fwidth keeps it about one
// pixel soft at any size. A glyph drawn far smaller than its atlas cell
// (small text at a distant zoom) would have a single sample per pixel fall
// between its thin strokes and lose them: such a pixel takes the coverage of
// a 4 x 4 grid of samples across its footprint instead, each sample's edge
// as soft as the grid is fine (the field changes by 1/16 per texel), as a
// 2D canvas covers a pixel with the part of a stroke inside it. The smaller
// a glyph is drawn, the more of a texel its edge moves out: 0.04 of a pixel
// (less once a pixel spans over 40 texels), as a 2D canvas's hinting keeps
// the strokes of small text a little bolder.
inline constexpr const char* kGlyphFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
in vec2 v_uv;
in vec4 v_color;
in float v_sdf_scale;
out vec4 o_color;
void main() {
  vec2 du = dFdx(v_uv);
  vec2 dv = dFdy(v_uv);
  float texels = max(length(du * u_atlas_size), length(dv * u_atlas_size));
  bool solid = v_sdf_scale >= 1e5;
  float edge = solid ? 0.5 : 0.5 - clamp(texels / 400.0, 0.0, 0.1);
  float alpha;
  if (texels > 4.0 && !solid) {
    float w = texels / 128.0;
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        vec2 o = (vec2(float(i), float(j)) + 0.5) * 0.25 - 0.5;
        sum += smoothstep(edge - w, edge + w, texture(u_atlas, v_uv + o.x * du + o.y * dv).r);
      }
    }
    alpha = sum / 16.0;
  } else {
    float d = texture(u_atlas, v_uv).r;
    float w = fwidth(d) * 0.5 + 1e-5;
    alpha = smoothstep(edge - w, edge + w, d);
  }
  if (alpha < 0.003) discard;
  o_color = vec4(v_color.rgb, v_color.a * alpha);
}
)";

inline constexpr const char* kTestSceneVertex = R"(#version 300 es
uniform mat3 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  gl_Position = vec4((u_projection * vec3(a_position, 1.0)).xy, 0.0, 1.0);
  v_color = a_color;
}
)";

}  // namespace cad::webgl::shaders
