/*
 * Tests FillLayer, which buckets triangles by their RGBA colour in first-seen order and never
 * clears, and TextLayer, which turns each glyph into two triangles sampling an atlas of one byte
 * per texel. Both layers take geometry only between begin_frame and end_frame, upload at
 * end_frame, and redraw the kept vertices on present after set_view without uploading again. The
 * text layer also needs a valid atlas before it takes glyphs, keeps texel coordinates so that a
 * larger atlas still fits, and lets rows of the atlas be replaced when they fit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "cad/render_webgl/fill_layer.h"
#include "cad/render_webgl/text_layer.h"
#include "recording_gpu.h"
#include "cad/core/non_finite.h"

namespace cad::webgl {
namespace {

using testing::Recorded;
using cad::kNaN;

// Only the colour and the first vertex's x vary per case; the rest of each triangle is fixed.
struct Triangle {
  double red = 1, green = 0, blue = 0, alpha = 1;
  double x1 = 0;
};

TEST(FillLayer, TrianglesGoToTheBucketOfTheirColour) {
  // Blue 1 differs from plain red and alpha 0.5 differs from alpha 1, so each opens its own bucket
  // after the first.
  const struct {
    const char* name;
    std::vector<Triangle> triangles;
    std::vector<FillStyle> buckets;
    std::uint32_t triangles_held;
  } cases[] = {
      {"one colour", {{}, {}, {}}, {{1, 0, 0, 1}}, 3},
      {"first-seen order", {{}, {.blue = 1}, {}}, {{1, 0, 0, 1}, {1, 0, 1, 1}}, 3},
      {"alpha is part of the colour", {{}, {.alpha = 0.5}}, {{1, 0, 0, 1}, {1, 0, 0, 0.5f}}, 2},
      {"non-finite values add nothing", {{.red = kNaN}, {.x1 = kNaN}, {.alpha = kNaN}}, {}, 0},
  };
  for (const auto& c : cases) {
    Recorded<FillLayer> r;
    r.layer.begin_frame(1, 0, 0);
    for (const Triangle& t : c.triangles) r.layer.add_triangle(t.x1, 0, 1, 0, 0, 1, t.red, t.green, t.blue, t.alpha);
    std::vector<FillStyle> styles;
    for (const auto& bucket : r.layer.buckets().buckets()) styles.push_back(bucket.style);
    EXPECT_EQ(styles, c.buckets) << c.name;
    EXPECT_EQ(r.layer.triangle_count(), c.triangles_held) << c.name;
    // One draw per bucket, and three vertices per held triangle reach the log.
    EXPECT_EQ(r.layer.end_frame(), c.buckets.size()) << c.name;
    EXPECT_EQ(r.log->vertices_drawn(), 3u * c.triangles_held) << c.name;
  }
}

TEST(FillLayer, TrianglesAtOnceEqualTrianglesOneByOne) {
  const struct {
    const char* name;
    std::vector<double> numbers;
    std::uint32_t triangles;
  } cases[] = {
      {"two triangles", {0, 0, 1, 0, 0, 1, 1, 1, 2, 1, 1, 2}, 2},
      {"a short group at the end is ignored", {0, 0, 1, 0, 0, 1, 5, 5}, 1},
      {"a non-finite triangle is skipped, not the rest", {0, 0, kNaN, 0, 0, 1, 1, 1, 2, 1, 1, 2}, 1},
      {"nothing", {}, 0},
  };
  for (const auto& c : cases) {
    Recorded<FillLayer> bulk;
    Recorded<FillLayer> single;
    bulk.layer.begin_frame(1, 0, 0);
    single.layer.begin_frame(1, 0, 0);
    // add_triangles reads six numbers per triangle and gives every triangle the same colour.
    bulk.layer.add_triangles(c.numbers, 0.5, 0.25, 1, 1);
    // Whole groups of six only, so the trailing 5, 5 is dropped here as in the bulk call.
    for (std::size_t i = 0; i + 6 <= c.numbers.size(); i += 6) {
      const double* n = &c.numbers[i];
      single.layer.add_triangle(n[0], n[1], n[2], n[3], n[4], n[5], 0.5, 0.25, 1, 1);
    }
    EXPECT_EQ(bulk.layer.triangle_count(), c.triangles) << c.name;
    bulk.layer.end_frame();
    single.layer.end_frame();
    EXPECT_EQ(bulk.log->slots, single.log->slots) << c.name;
  }
}

TEST(FillLayer, NeverClearsAndKeepsItsTrianglesForPresent) {
  Recorded<FillLayer> r;
  // Before begin_frame the triangle is dropped.
  r.layer.add_triangle(0, 0, 1, 0, 0, 1, 1, 1, 1, 1);
  EXPECT_FALSE(r.layer.has_geometry()) << "outside a frame";
  r.layer.begin_frame(1, 400, 300);  // the world origin is the view centre
  r.layer.add_triangle(0, 0, 1, 0, 0, 1, 0.5, 0.25, 1, 0.75);
  // Nothing is uploaded while the frame is open; the vertices go to the GPU at end_frame.
  EXPECT_EQ(r.log->slots.size(), 0u);
  r.layer.end_frame();
  // Six floats per vertex: x, y and the four colour values; with the world origin at the view
  // centre the positions come through unchanged.
  EXPECT_EQ(r.log->slots[0], (std::vector<float>{0, 0, 0.5f, 0.25f, 1, 0.75f, 1, 0, 0.5f, 0.25f, 1, 0.75f, 0, 1, 0.5f,
                                                 0.25f, 1, 0.75f}));
  r.layer.set_view(2, 10, 10);
  // present redraws the one bucket with the new view; the fill layer neither clears nor uploads
  // again.
  EXPECT_EQ(r.layer.present(), 1u);
  EXPECT_EQ(r.log->clears, 0);
  EXPECT_EQ(r.log->uploads, 1);
}

// A 1 × 2 glyph at x0 with atlas fractions u 0.1 to 0.3 and v 0.2 to 0.4, white, and
// distance-field scale 0.05.
void glyph(TextLayer& layer, double x0 = 0) { layer.add_glyph(x0, 0, 1, 2, 0.1, 0.2, 0.3, 0.4, 1, 1, 1, 1, 0.05); }

TEST(TextLayer, TakesGlyphsOnlyInsideAFrameAfterAGoodAtlas) {
  const std::vector<std::uint8_t> four(4, 200), three(3, 200);
  // The atlas needs whole positive sides and at least width × height bytes: 3 × 1 needs 3 of the 4
  // bytes given, while 3 bytes cannot fill 2 × 2.
  const struct {
    const char* name;
    const std::vector<std::uint8_t>* bytes;  // null: no upload
    double width, height;
    std::uint32_t glyphs;
  } cases[] = {
      {"no atlas", nullptr, 0, 0, 0},
      {"a 2 × 2 atlas", &four, 2, 2, 1},
      {"more bytes than needed", &four, 3, 1, 1},
      {"fewer bytes than width × height", &three, 2, 2, 0},
      {"an empty atlas", &four, 0, 0, 0},
      {"a side that is not whole", &four, 1.5, 2, 0},
      {"a side that is not a number", &four, kNaN, 2, 0},
  };
  for (const auto& c : cases) {
    Recorded<TextLayer> r;
    if (c.bytes) r.layer.upload_atlas(*c.bytes, c.width, c.height);
    // Before begin_frame this glyph is dropped in every case; only the one inside the frame can
    // count.
    glyph(r.layer);
    r.layer.begin_frame(1, 0, 0);
    glyph(r.layer);
    EXPECT_EQ(r.layer.glyph_count(), c.glyphs) << c.name;
    EXPECT_EQ(r.layer.vertex_count(), c.glyphs * kGlyphVertices) << c.name;
    EXPECT_EQ(r.layer.end_frame(), c.glyphs) << c.name;
  }
}

TEST(TextLayer, AShortAtlasAfterAGoodOneLeavesNoAtlas) {
  Recorded<TextLayer> r;
  r.layer.upload_atlas(std::vector<std::uint8_t>(6, 1), 3, 2);
  EXPECT_EQ(r.log->atlas.size(), 6u);
  EXPECT_EQ(r.log->atlas_width, 3);
  // A short upload drops the earlier good atlas as well, so glyphs are refused afterwards.
  r.layer.upload_atlas(std::vector<std::uint8_t>(5, 1), 3, 2);
  EXPECT_FALSE(r.layer.has_atlas());
  r.layer.begin_frame(1, 0, 0);
  glyph(r.layer);
  EXPECT_FALSE(r.layer.has_geometry());
}

TEST(TextLayer, AGlyphIsTwoTrianglesWithItsAtlasRectangle) {
  Recorded<TextLayer> r;
  // With a 1 × 1 atlas, fractions times the size are the same numbers, so the texels read 0.1 to
  // 0.4.
  r.layer.upload_atlas(std::vector<std::uint8_t>(1, 255), 1, 1);
  r.layer.begin_frame(1, 400, 300);
  glyph(r.layer);
  glyph(r.layer, 5);
  EXPECT_EQ(r.layer.bucket_count(), 1u);
  r.layer.end_frame();
  const std::vector<float>& v = r.log->slots[0];
  ASSERT_EQ(v.size(), 2 * kGlyphVertices * kGlyphVertexFloats);
  // Two triangles per glyph, with corners (0, 0), (1, 0), (1, 2) and (0, 0), (1, 2), (0, 2), each
  // paired with its u, v.
  const float corners[6][4] = {{0, 0, 0.1f, 0.2f}, {1, 0, 0.3f, 0.2f}, {1, 2, 0.3f, 0.4f},
                               {0, 0, 0.1f, 0.2f}, {1, 2, 0.3f, 0.4f}, {0, 2, 0.1f, 0.4f}};
  for (int i = 0; i < 6; ++i) {
    // The vertex stride is 9 floats: x, y, u, v come first and index 8 holds the scale.
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[i * 9 + k], corners[i][k]) << i << "," << k;
    EXPECT_FLOAT_EQ(v[i * 9 + 8], 0.05f) << "the distance-field scale rides along";
  }
}

TEST(TextLayer, AQuadKeepsItsFourCornersAndTexelRectangle) {
  Recorded<TextLayer> r;
  r.layer.upload_atlas(std::vector<std::uint8_t>(64 * 32, 0), 64, 32);
  r.layer.begin_frame(1, 400, 300);
  // A glyph turned by 90°: its bottom edge runs up the screen.
  const TextLayer::Corner corners[4] = {{2, 0}, {2, 1}, {0, 1}, {0, 0}};
  // add_glyph_quad takes texels directly, here u 10 to 14 and v 20 to 28 in a 64 × 32 atlas, plus
  // colour and scale.
  r.layer.add_glyph_quad(corners, 10, 20, 14, 28, 1, 0.5, 0, 1, 0.25);
  r.layer.end_frame();
  const std::vector<float>& v = r.log->slots[0];
  ASSERT_EQ(v.size(), kGlyphVertices * kGlyphVertexFloats);
  // Corner 0 gets (u0, v0), 1 gets (u1, v0), 2 gets (u1, v1) and 3 gets (u0, v1); the triangles
  // are corners 0, 1, 2 and 0, 2, 3.
  const float expected[6][4] = {{2, 0, 10, 20}, {2, 1, 14, 20}, {0, 1, 14, 28},
                                {2, 0, 10, 20}, {0, 1, 14, 28}, {0, 0, 10, 28}};
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[i * 9 + k], expected[i][k]) << i << "," << k;
  }
  // The pass receives the atlas size, by which it divides the stored texels.
  EXPECT_FLOAT_EQ(r.log->draws[0].state.atlas_width, 64);
  EXPECT_FLOAT_EQ(r.log->draws[0].state.atlas_height, 32);
}

TEST(TextLayer, GlyphsKeepTheirCellsWhenTheAtlasGrows) {
  // The atlas doubles in height between placing a glyph and drawing it
  // again: its texel rectangle is unchanged and the pass divides by the new
  // size, so it still samples rows 8 to 16, which the page copied over.
  Recorded<TextLayer> r;
  r.layer.upload_atlas(std::vector<std::uint8_t>(16 * 16, 0), 16, 16);
  r.layer.begin_frame(1, 400, 300);
  r.layer.add_glyph(0, 0, 1, 1, 0, 0.5, 0.5, 1, 1, 1, 1, 1, 0.1);  // fractions of 16 × 16
  r.layer.end_frame();
  const std::vector<float> before = r.log->slots[0];
  // 0.5 × 16 = 8 texels.
  EXPECT_FLOAT_EQ(before[3], 8) << "v of the first corner, in texels";

  r.layer.upload_atlas(std::vector<std::uint8_t>(16 * 32, 0), 16, 32);
  r.layer.set_view(2, 380, 310);  // a pan and zoom
  EXPECT_EQ(r.layer.present(), 1u);
  EXPECT_EQ(r.log->uploads, 1) << "present sends no vertices again";
  // The vertices are unchanged after the atlas grew; only the draw state's atlas height became 32.
  EXPECT_EQ(r.log->slots[0], before);
  const DrawState& state = r.log->draws.back().state;
  EXPECT_FLOAT_EQ(state.atlas_width, 16);
  EXPECT_FLOAT_EQ(state.atlas_height, 32);
}

TEST(TextLayer, GlyphsAtOnceEqualGlyphsOneByOne) {
  // Seventeen numbers per glyph: four corners as eight numbers, the texel rectangle u0, v0, u1,
  // v1, four colour values and the scale, the same as the single call below.
  const std::vector<double> good = {0, 0, 1, 0, 1, 1, 0, 1, 1, 2, 3, 4, 1, 1, 1, 1, 0.5};
  // Index 4 is the third corner's x; making it NaN skips the first copy, but the appended second
  // copy is still taken.
  const struct {
    const char* name;
    std::vector<double> numbers;
    std::uint32_t glyphs;
  } cases[] = {
      {"one glyph", good, 1},
      {"a short group at the end is ignored", [&] { auto n = good; n.push_back(1); return n; }(), 1},
      {"a non-finite glyph is skipped, not the rest", [&] { auto n = good; n[4] = kNaN; n.insert(n.end(), good.begin(), good.end()); return n; }(), 1},
      {"nothing", {}, 0},
  };
  for (const auto& c : cases) {
    Recorded<TextLayer> bulk;
    bulk.layer.upload_atlas(std::vector<std::uint8_t>(16, 0), 4, 4);
    bulk.layer.begin_frame(1, 0, 0);
    bulk.layer.add_glyph_quads(c.numbers);
    EXPECT_EQ(bulk.layer.glyph_count(), c.glyphs) << c.name;
  }
  Recorded<TextLayer> bulk, single;
  for (auto* r : {&bulk, &single}) {
    r->layer.upload_atlas(std::vector<std::uint8_t>(16, 0), 4, 4);
    r->layer.begin_frame(1, 0, 0);
  }
  bulk.layer.add_glyph_quads(good);
  const TextLayer::Corner corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  single.layer.add_glyph_quad(corners, 1, 2, 3, 4, 1, 1, 1, 1, 0.5);
  bulk.layer.end_frame();
  single.layer.end_frame();
  EXPECT_EQ(bulk.log->slots, single.log->slots);
}

TEST(TextLayer, RowUpdatesReachTheAtlasOnlyWhenTheyFitIt) {
  // The atlas is 8 × 8, so rows must be whole, first_row at least 0, rows above 0, first_row +
  // rows at most 8 and bytes at least 8 × rows: 7 + 2 = 9 overflows, and 15 bytes fall short of
  // 16.
  const struct {
    const char* name;
    bool atlas;
    std::size_t bytes;
    double first_row, rows;
    bool sent;
  } cases[] = {
      {"two rows in the middle", true, 16, 3, 2, true},
      {"the last row", true, 8, 7, 1, true},
      {"no atlas yet", false, 16, 0, 2, false},
      {"past the bottom", true, 16, 7, 2, false},
      {"fewer bytes than the rows", true, 15, 0, 2, false},
      {"a negative first row", true, 16, -1, 2, false},
      {"no rows", true, 16, 0, 0, false},
      {"a row that is not whole", true, 16, 0.5, 1, false},
  };
  for (const auto& c : cases) {
    Recorded<TextLayer> r;
    if (c.atlas) r.layer.upload_atlas(std::vector<std::uint8_t>(64, 0), 8, 8);
    r.layer.update_atlas_rows(std::vector<std::uint8_t>(c.bytes, 7), c.first_row, c.rows);
    ASSERT_EQ(r.log->row_updates.size(), c.sent ? 1u : 0u) << c.name;
    if (!c.sent) continue;
    const auto& update = r.log->row_updates[0];
    // A sent update carries the atlas width and the row range, and the atlas stays in place.
    EXPECT_EQ(update.width, 8) << c.name;
    EXPECT_EQ(update.first_row, static_cast<int>(c.first_row)) << c.name;
    EXPECT_EQ(update.bytes.size(), 8u * static_cast<std::size_t>(c.rows)) << c.name;
    EXPECT_TRUE(r.layer.has_atlas()) << c.name;
  }
}

TEST(TextLayer, NothingAfterFreeing) {
  Recorded<TextLayer> r;
  // Freed first, the layer ignores the later upload, frame and glyph, and releases only once.
  r.layer.free_resources();
  r.layer.upload_atlas(std::vector<std::uint8_t>(1, 255), 1, 1);
  EXPECT_TRUE(r.log->atlas.empty());
  r.layer.begin_frame(1, 0, 0);
  glyph(r.layer);
  EXPECT_EQ(r.layer.end_frame(), 0u);
  EXPECT_EQ(r.log->releases, 1);
}

}  // namespace
}  // namespace cad::webgl
