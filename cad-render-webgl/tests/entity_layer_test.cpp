/*
 * Exercises EntityLayer, which takes segments and joins only between begin_frame and end_frame and
 * sorts them into buckets by colour, dash, gap and width in first-seen order. On end_frame it
 * uploads and draws each bucket through the recording GPU, whose log the tests inspect. Width 1.5
 * still draws as a two-vertex line while 1.6 becomes triangles, and vertices are stored relative
 * to the world point at the view centre. Later tests cover present after a view change, chunking
 * of large buckets, numbered parts rebuilt by begin_update, drawing windows and the rectangles of
 * changed pixels.
 */
#include "cad/render_webgl/entity_layer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "cad/render_webgl/segment_geometry.h"
#include "recording_gpu.h"
#include "cad/core/non_finite.h"

namespace cad::webgl {
namespace {

using testing::Recorded;
using cad::kNaN;
using cad::kInf;

// Defaults give a solid red horizontal segment 10 units long, width 1, starting at distance 0;
// each case overrides only the fields it is about.
struct Segment {
  double x1 = 0, y1 = 0, x2 = 10, y2 = 0;
  double red = 1, green = 0, blue = 0;
  double dash = 0, gap = 0, width = 1, dist = 0;
};

// Passes the fields in add_segment's order: both ends, colour, dash, gap, width, then the running
// distance at the start.
void add(EntityLayer& layer, const Segment& s) {
  layer.add_segment(s.x1, s.y1, s.x2, s.y2, s.red, s.green, s.blue, s.dash, s.gap, s.width, s.dist);
}

struct ExpectedBucket {
  LineStyle style;
  std::size_t vertices;
};

// The segments added in one frame, the buckets expected afterwards in their order, and the draw
// calls end_frame should report.
struct Case {
  const char* name;
  std::vector<Segment> segments;
  std::vector<ExpectedBucket> buckets;
  std::uint32_t draw_calls;
};

// The style of a default Segment, in LineStyle's field order as the cases use it: colour, dash,
// gap, width.
const LineStyle kRedThin{1, 0, 0, 0, 0, 1};

TEST(EntityLayer, BucketsVerticesAndDrawCallsOfSegments) {
  const Case cases[] = {
      {"width 1.5 is a thin line", {{.width = 1.5}}, {{{1, 0, 0, 0, 0, 1.5f}, 2}}, 1},
      {"width 1.6 is 54 triangle vertices", {{.width = 1.6}}, {{{1, 0, 0, 0, 0, 1.6f}, 54}}, 1},
      {"two dash lengths make two buckets",
       {{.dash = 2, .gap = 1}, {.dash = 3, .gap = 1}},
       {{{1, 0, 0, 2, 1, 1}, 2}, {{1, 0, 0, 3, 1, 1}, 2}},
       2},
      {"a zero-length thick segment adds nothing", {{.x2 = 0, .width = 3}}, {}, 0},
      {"a zero-length thin segment is still a line", {{.x2 = 0}}, {{kRedThin, 2}}, 1},
      {"first-seen order, one draw call per style",
       {{}, {.green = 1}, {}, {.width = 4}},
       {{kRedThin, 4}, {{1, 1, 0, 0, 0, 1}, 2}, {{1, 0, 0, 0, 0, 4}, 54}},
       3},
      {"dash and gap at least 0, width at least 0.5",
       {{.dash = -2, .gap = -1, .width = 0.1}, {.dash = 0, .gap = 0, .width = 0.5}},
       {{{1, 0, 0, 0, 0, 0.5f}, 4}},
       1},
      {"non-finite values add nothing",
       {{.x1 = kNaN}, {.y2 = kInf}, {.width = kNaN}, {.width = kInf}, {.red = kNaN}, {.dash = kInf}, {.dist = kNaN}},
       {},
       0},
  };
  for (const Case& c : cases) {
    Recorded<EntityLayer> r;
    r.layer.begin_frame(1, 0, 0);
    for (const Segment& s : c.segments) add(r.layer, s);
    const auto& buckets = r.layer.buckets().buckets();
    // ASSERT ends the whole test, not just this case, so a bucket-count mismatch never indexes
    // past c.buckets below.
    ASSERT_EQ(buckets.size(), c.buckets.size()) << c.name;
    std::size_t total = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
      EXPECT_EQ(buckets[i].style, c.buckets[i].style) << c.name << ", bucket " << i;
      EXPECT_EQ(buckets[i].vertices, c.buckets[i].vertices) << c.name << ", bucket " << i;
      total += c.buckets[i].vertices;
    }
    // The layer's total, the sum of the expected buckets and the vertices the log saw drawn must
    // all agree, so nothing is lost between holding and drawing.
    EXPECT_EQ(r.layer.vertex_count(), total) << c.name;
    EXPECT_EQ(r.layer.bucket_count(), c.buckets.size()) << c.name;
    EXPECT_EQ(r.layer.has_geometry(), total > 0) << c.name;
    // end_frame returns the draw calls it made, and draw_call_count keeps that number afterwards.
    EXPECT_EQ(r.layer.end_frame(), c.draw_calls) << c.name;
    EXPECT_EQ(r.layer.draw_call_count(), c.draw_calls) << c.name;
    EXPECT_EQ(r.log->vertices_drawn(), total) << c.name;
  }
}

// The dashed thin segment is drawn as lines carrying its dash and gap in the state; the width-2
// segment is drawn as triangles with dash 0.
TEST(EntityLayer, ThinAndThickBucketsDrawAsLinesAndTriangles) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  add(r.layer, {.dash = 2, .gap = 3});
  add(r.layer, {.width = 2});
  r.layer.end_frame();
  ASSERT_EQ(r.log->draws.size(), 2u);
  EXPECT_EQ(r.log->draws[0].state.primitive, Primitive::lines);
  EXPECT_EQ(r.log->draws[0].state.line_width, 1);
  EXPECT_EQ(r.log->draws[0].state.dash, 2);
  EXPECT_EQ(r.log->draws[0].state.gap, 3);
  EXPECT_EQ(r.log->draws[1].state.primitive, Primitive::triangles);
  EXPECT_EQ(r.log->draws[1].state.dash, 0);
}

TEST(EntityLayer, ThinVerticesCarryColourAndRunningDistance) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 400, 300);  // the world origin is the view centre
  add(r.layer, {.x1 = 1, .y1 = 2, .x2 = 4, .y2 = 6, .red = 0.25, .green = 0.5, .blue = 0.75, .dist = 10});
  r.layer.end_frame();
  // Each thin vertex is seven floats: x and y relative to the view-centre point, red, green, blue,
  // a constant 1, and the distance along the line; the end's distance is 10 plus the length √(3² +
  // 4²) = 5, hence 15.
  EXPECT_EQ(r.log->slots[0], (std::vector<float>{1, 2, 0.25f, 0.5f, 0.75f, 1, 10, 4, 6, 0.25f, 0.5f, 0.75f, 1, 15}));
}

TEST(EntityLayer, SegmentsAtOnceEqualSegmentsOneByOne) {
  const struct {
    const char* name;
    std::vector<double> numbers;
    double width;
    std::size_t vertices;
  } cases[] = {
      {"two thin segments", {0, 0, 10, 0, 0, 10, 0, 10, 10, 10}, 1, 4},
      {"a short group at the end is ignored", {0, 0, 10, 0, 0, 10, 0}, 1, 2},
      {"a non-finite segment is skipped, not the rest", {0, 0, kNaN, 0, 0, 10, 0, 10, 10, 10}, 1, 2},
      {"thick segments", {0, 0, 10, 0, 0, 10, 0, 10, 10, 10}, 4, 2 * kThickSegmentVertices},
      {"nothing", {}, 1, 0},
  };
  for (const auto& c : cases) {
    Recorded<EntityLayer> bulk;
    Recorded<EntityLayer> single;
    bulk.layer.begin_frame(1, 0, 0);
    single.layer.begin_frame(1, 0, 0);
    // add_segments reads five numbers per segment (x1, y1, x2, y2, start distance) and applies one
    // colour, dash, gap and width to them all; the loop below replays the same groups through
    // add_segment.
    bulk.layer.add_segments(c.numbers, 0.5, 0.25, 1, 2, 1, c.width);
    // i + 5 <= size visits only whole groups, the same rule by which a short trailing group is
    // ignored.
    for (std::size_t i = 0; i + 5 <= c.numbers.size(); i += 5) {
      const double* n = &c.numbers[i];
      single.layer.add_segment(n[0], n[1], n[2], n[3], 0.5, 0.25, 1, 2, 1, c.width, n[4]);
    }
    // Checked while the frame is still open, before end_frame.
    EXPECT_EQ(bulk.layer.vertex_count(), c.vertices) << c.name;
    bulk.layer.end_frame();
    single.layer.end_frame();
    // Equal slots mean the bulk path uploads exactly the same floats in the same order.
    EXPECT_EQ(bulk.log->slots, single.log->slots) << c.name;
  }
}

TEST(EntityLayer, ThickHalfWidthFollowsTheFrameScale) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(4, 400, 300);
  add(r.layer, {.width = 8});  // 8 device pixels at 4 px per unit: 1 unit each side
  r.layer.end_frame();
  float top = -1e9f;
  const auto& floats = r.log->slots[0];
  // Starting at index 1 and stepping one vertex at a time visits every y; the highest equals the
  // half width, 8 px ÷ 4 px per unit ÷ 2 = 1 unit.
  for (std::size_t i = 1; i < floats.size(); i += kEntityVertexFloats) top = std::max(top, floats[i]);
  EXPECT_FLOAT_EQ(top, 1);
}

TEST(EntityLayer, JoinsOnlyForThickLinesInsideAFrame) {
  Recorded<EntityLayer> r;
  // Every join here has the same points and colour; only the width and the miter flag vary.
  auto join = [&](double width, bool miter) { r.layer.add_join(0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, width, 0, miter); };
  join(4, true);  // outside a frame
  r.layer.begin_frame(1, 0, 0);
  // Width 1.5 is thin, so no join is added.
  join(1.5, true);
  EXPECT_EQ(r.layer.vertex_count(), 0u);
  join(4, true);
  EXPECT_EQ(r.layer.vertex_count(), kMiterJoinVertices);
  join(4, false);
  EXPECT_EQ(r.layer.vertex_count(), kMiterJoinVertices + kRoundJoinVertices);
  // A NaN coordinate is refused and the count stays.
  r.layer.add_join(kNaN, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 4, 0, true);
  EXPECT_EQ(r.layer.vertex_count(), kMiterJoinVertices + kRoundJoinVertices);
  EXPECT_EQ(r.layer.bucket_count(), 1u) << "joins go to the bucket of their style";
}

TEST(EntityLayer, AdditionsOutsideAFrameAreIgnored) {
  Recorded<EntityLayer> r;
  // Before any frame the segment is dropped.
  add(r.layer, {});
  EXPECT_FALSE(r.layer.has_geometry());
  r.layer.begin_frame(1, 0, 0);
  add(r.layer, {});
  EXPECT_EQ(r.layer.end_frame(), 1u);
  // After end_frame the frame is closed, so the green segment adds neither vertices nor a bucket.
  add(r.layer, {.green = 1});
  EXPECT_EQ(r.layer.vertex_count(), 2u);
  EXPECT_EQ(r.layer.bucket_count(), 1u);
}

TEST(EntityLayer, BeginFrameClearsDiscardsAndResetsStatistics) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  add(r.layer, {});
  r.layer.end_frame();
  EXPECT_EQ(r.log->clears, 1);
  r.layer.begin_frame(1, 0, 0);
  // The second begin_frame clears by itself, before any end_frame.
  EXPECT_EQ(r.log->clears, 2);
  EXPECT_FALSE(r.layer.has_geometry());
  EXPECT_EQ(r.layer.bucket_count(), 0u);
  EXPECT_EQ(r.layer.draw_call_count(), 0u);
  EXPECT_EQ(r.layer.end_frame(), 0u);
}

TEST(EntityLayer, PresentDrawsTheKeptBucketsWithTheNewViewWithoutUploadingAgain) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  add(r.layer, {});
  add(r.layer, {.width = 3});
  EXPECT_EQ(r.layer.end_frame(), 2u);
  EXPECT_EQ(r.log->uploads, 2);
  // Kept to show that present builds a new transform from the new view.
  const ClipMatrix built = r.log->draws[0].state.transform;

  // Only the view changes; present redraws the two kept buckets, uploads nothing and clears once
  // more.
  r.layer.set_view(1, 25, 300);
  EXPECT_EQ(r.layer.present(), 2u);
  EXPECT_EQ(r.log->uploads, 2) << "present draws from the buffers end_frame filled";
  EXPECT_EQ(r.log->clears, 2);
  EXPECT_NE(r.log->draws[2].state.transform, built);
  EXPECT_EQ(r.layer.draw_call_count(), 2u);

  // present_without_clear draws the same buckets and leaves the clear count alone.
  EXPECT_EQ(r.layer.present_without_clear(), 2u);
  EXPECT_EQ(r.log->clears, 2);
  EXPECT_TRUE(r.layer.has_geometry()) << "buckets stay until the next begin_frame";
}

TEST(EntityLayer, ResizeKeepsAtLeastOnePixelEachWay) {
  Recorded<EntityLayer> r;
  const struct {
    double width, height;
    int expected_width, expected_height;
  } cases[] = {{0, 0, 1, 1}, {kNaN, 300, 1, 300}, {640, -5, 640, 1}, {1024, 768, 1024, 768}};
  for (const auto& c : cases) {
    r.layer.resize(c.width, c.height);
    EXPECT_EQ(r.layer.size().width, c.expected_width);
    EXPECT_EQ(r.layer.size().height, c.expected_height);
  }
  r.layer.begin_frame(1, 0, 0);
  add(r.layer, {});
  r.layer.end_frame();
  // Draws after the last resize carry its 1024-pixel width in their state.
  EXPECT_EQ(r.log->draws[0].state.size.width, 1024);
}

// A large single-style drawing fills several chunks; a present after a pan
// still draws every one of them.
TEST(EntityLayer, PresentAfterAPanDrawsEveryChunkOfABigBucket) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  // 300,000 thin segments of one style make 600,000 vertices; positions vary but the style does
  // not, so all go into one bucket.
  for (int i = 0; i < 300'000; ++i) add(r.layer, {.x1 = double(i % 1000), .y1 = double(i / 1000)});
  // Ceiling division: the number of chunks needed for 600,000 vertices at kChunkVertices each.
  const std::uint32_t chunks = (600'000 + kChunkVertices - 1) / kChunkVertices;
  EXPECT_EQ(r.layer.bucket_count(), 1u);
  EXPECT_EQ(r.layer.end_frame(), chunks);
  // With the log emptied, the count and vertex total below come from present alone.
  r.log->draws.clear();
  r.layer.set_view(1, 40, 0);
  EXPECT_EQ(r.layer.present(), chunks);
  EXPECT_EQ(r.log->vertices_drawn(), 600'000u);
}

TEST(EntityLayer, ThickSegmentsDoNotStraddleChunks) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  // As many whole thick segments as fit one chunk; the loop adds one more than that.
  const std::size_t per_chunk = kChunkVertices / kThickSegmentVertices;
  for (std::size_t i = 0; i <= per_chunk; ++i) add(r.layer, {.width = 3});
  // The extra segment does not fill the first chunk's leftover space; it opens a second chunk by
  // itself.
  EXPECT_EQ(r.layer.end_frame(), 2u);
  EXPECT_EQ(r.log->draws[0].vertices, per_chunk * kThickSegmentVertices);
  EXPECT_EQ(r.log->draws[1].vertices, kThickSegmentVertices);
}

// The same millimetre detail, drawn near the world origin and near a survey
// coordinate with the view centred on it, reaches the GPU as the same numbers.
TEST(EntityLayer, SurveyCoordinatesKeepTheirDetail) {
  const double scale = 2000;  // 2 px per millimetre of a drawing in metres
  auto draw_near = [&](double x0, double y0) {
    Recorded<EntityLayer> r;
    // These offsets put (x0, y0) where begin_frame(1, 400, 300) puts the world origin: the view
    // centre.
    r.layer.begin_frame(scale, 400 - x0 * scale, 300 + y0 * scale);
    for (int i = 0; i < 10; ++i) {
      // Ten segments 1 mm apart, each 0.5 mm across and 1 mm up.
      add(r.layer, {.x1 = x0 + 0.001 * i, .y1 = y0, .x2 = x0 + 0.001 * i + 0.0005, .y2 = y0 + 0.001});
    }
    r.layer.end_frame();
    return std::pair{r.log->slots[0], r.log->draws[0].state.transform};
  };
  const auto [near_origin, origin_transform] = draw_near(0.25, 0.5);
  const auto [far_away, survey_transform] = draw_near(1'000'000.25, 1'000'000.5);
  ASSERT_EQ(near_origin.size(), far_away.size());
  // Floats near 1,000,000 step by 0.0625, far coarser than these millimetres, so agreement within
  // 1e-6 shows positions are stored relative to the view centre, not as raw world coordinates.
  for (std::size_t i = 0; i < near_origin.size(); ++i) EXPECT_NEAR(near_origin[i], far_away[i], 1e-6) << i;
  // The nine entries of the clip matrices agree too, so the large offset is not carried by the
  // transform either.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(origin_transform[i], survey_transform[i], 1e-6) << i;
}

TEST(EntityLayer, NothingAfterFreeingOrALostContext) {
  {
    Recorded<EntityLayer> r;
    r.layer.begin_frame(1, 0, 0);
    add(r.layer, {});
    // A second free releases nothing more; afterwards additions, frames and presents yield no
    // geometry and no draws.
    r.layer.free_resources();
    r.layer.free_resources();
    EXPECT_EQ(r.log->releases, 1);
    EXPECT_FALSE(r.layer.has_geometry());
    add(r.layer, {});
    r.layer.begin_frame(1, 0, 0);
    add(r.layer, {});
    EXPECT_FALSE(r.layer.has_geometry());
    EXPECT_EQ(r.layer.end_frame(), 0u);
    EXPECT_EQ(r.layer.present(), 0u);
    EXPECT_TRUE(r.log->draws.empty());
  }
  {
    Recorded<EntityLayer> r;
    // With the GPU reporting a lost context the layer takes nothing, draws nothing and does not
    // even clear.
    r.log->lost = true;
    EXPECT_TRUE(r.layer.is_context_lost());
    r.layer.begin_frame(1, 0, 0);
    add(r.layer, {});
    EXPECT_FALSE(r.layer.has_geometry());
    EXPECT_EQ(r.layer.end_frame(), 0u);
    EXPECT_EQ(r.log->clears, 0);
  }
}

}  // namespace
}  // namespace cad::webgl

namespace cad::webgl {
namespace {

using testing::Recorded;

// The red value of the first vertex in each draw, in drawing order: which
// part's segment each draw call drew.
std::vector<float> drawn_reds(const testing::GpuLog& log) {
  std::vector<float> reds;
  // Index 2 of a slot is the red of its first vertex, after x and y.
  for (const auto& draw : log.draws) reds.push_back(log.slots.at(draw.slot).at(2));
  return reds;
}

// A thin solid 10-unit segment whose red value marks the part it was added to.
void add_red(EntityLayer& layer, double red) { layer.add_segment(0, 0, 10, 0, red, 0, 0, 0, 0, 1, 0); }

// A part built again for the same view is the only one uploaded again; the
// parts are drawn in the order of their numbers, whatever order they were
// built in, and keep their own buffers.
TEST(EntityLayerParts, OnlyThePartBuiltAgainIsUploaded) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 0);
  r.layer.begin_part(2);
  add_red(r.layer, 0.2);
  r.layer.begin_part(0);
  add_red(r.layer, 0.0);
  r.layer.begin_part(1);
  add_red(r.layer, 0.1);
  // Width 4 gives part 1 a thick bucket beside its thin one, so four buckets are drawn in part
  // order: 0, 1, 1, 2.
  r.layer.add_segment(0, 0, 10, 0, 0.1, 0, 0, 0, 0, 4, 0);  // a second bucket in part 1
  EXPECT_EQ(r.layer.end_frame(), 4u);
  EXPECT_EQ(r.log->uploads, 4);
  EXPECT_EQ(drawn_reds(*r.log), (std::vector<float>{0.0f, 0.1f, 0.1f, 0.2f}));

  r.log->uploads = 0;
  r.log->draws.clear();
  const int clears = r.log->clears;
  // begin_update keeps every part; begin_part(1) then replaces part 1's content, dropping its
  // thick bucket, so three draws follow and only the new one is uploaded.
  r.layer.begin_update();
  r.layer.begin_part(1);
  add_red(r.layer, 0.5);
  EXPECT_EQ(r.layer.end_frame(), 3u);
  EXPECT_EQ(r.log->clears, clears + 1);
  EXPECT_EQ(r.log->uploads, 1);
  EXPECT_EQ(drawn_reds(*r.log), (std::vector<float>{0.0f, 0.5f, 0.2f}));
  // Two thin vertices in each of parts 0, 1 and 2.
  EXPECT_EQ(r.layer.vertex_count(), 6u);
  EXPECT_EQ(r.layer.bucket_count(), 3u);

  // Presenting again uploads nothing.
  r.log->uploads = 0;
  r.log->draws.clear();
  EXPECT_EQ(r.layer.present(), 3u);
  EXPECT_EQ(r.log->uploads, 0);
  EXPECT_EQ(drawn_reds(*r.log), (std::vector<float>{0.0f, 0.5f, 0.2f}));

  // A new frame drops every part.
  r.layer.begin_frame(1, 0, 0);
  add_red(r.layer, 0.9);
  EXPECT_EQ(r.layer.end_frame(), 1u);
  // A segment added with no begin_part goes into a single part.
  EXPECT_EQ(r.layer.part_count(), 1u);
  EXPECT_EQ(r.layer.vertex_count(), 2u);
}

// With the view (1, 0, 600) a world point (x, y) is the buffer pixel (x, y)
// counted from the bottom row, as GL windows and scissors count them.
void add_red_at(EntityLayer& layer, double red, double x, double y) {
  layer.add_segment(x, y, x + 10, y, red, 0, 0, 0, 0, 1, 0);
}

// Parts wholly outside the pass's window are neither drawn nor uploaded; they
// are uploaded when a later pass meets them.
TEST(EntityLayerParts, OnlyThePartsMeetingTheWindowAreDrawn) {
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 600);
  r.layer.begin_part(0);
  add_red_at(r.layer, 0.0, 100, 100);
  r.layer.begin_part(1);
  add_red_at(r.layer, 0.1, 100, 400);
  r.layer.begin_part(2);
  add_red_at(r.layer, 0.2, 5000, 100);  // off the buffer to the right
  // Part 2 lies off the buffer, so end_frame neither draws nor uploads it: two draws, two uploads.
  EXPECT_EQ(r.layer.end_frame(), 2u);
  EXPECT_EQ(drawn_reds(*r.log), (std::vector<float>{0.0f, 0.1f}));
  EXPECT_EQ(r.log->uploads, 2);

  // Part 1's segment spans x 100 to 110 at y 400; grown by the ink margin of 2 it covers 98 to 112
  // and 398 to 402, so a 4 × 1 window at (105, 398) still meets it.
  const struct {
    const char* name;
    double x, y, width, height;
    std::vector<float> reds;
  } windows[] = {
      {"the band of part 1", 0, 350, 800, 100, {0.1f}},
      {"within the ink margin below part 1", 105, 398, 4, 1, {0.1f}},
      {"between the parts", 0, 200, 800, 100, {}},
      {"an empty window", 100, 100, 0, 0, {}},
      {"a window larger than the buffer", -1e9, -1e9, 2e9, 2e9, {0.0f, 0.1f}},
  };
  for (const auto& w : windows) {
    r.log->draws.clear();
    r.layer.set_window(w.x, w.y, w.width, w.height);
    r.layer.present_without_clear();
    EXPECT_EQ(drawn_reds(*r.log), w.reds) << w.name;
  }
  r.log->draws.clear();
  r.layer.set_window(kNaN, 0, 10, 10);  // ignored: the last window holds
  r.layer.reset_window();
  // An x offset of −4950 moves part 2 from x 5000 to 5010 onto pixels 50 to 60 and moves parts 0
  // and 1 to about −4850.
  r.layer.set_view(1, -4950, 600);  // part 2 comes into view, part 0 and 1 leave it
  r.log->uploads = 0;
  r.layer.present_without_clear();
  EXPECT_EQ(drawn_reds(*r.log), (std::vector<float>{0.2f}));
  // Part 2 is uploaded now, on the first pass it meets.
  EXPECT_EQ(r.log->uploads, 1);
}

// The pixels an update changed: the old and new boxes of the parts built
// again, grown by the ink margin; the whole buffer after a new frame.
TEST(EntityLayerParts, TheChangedRectanglesHoldTheOldAndNewPlaces) {
  using Rects = std::vector<BufferRect>;
  Recorded<EntityLayer> r;
  r.layer.begin_frame(1, 0, 600);
  // A new frame marks the whole 800 × 600 buffer as changed.
  EXPECT_EQ(r.layer.changed_rects(), (Rects{{0, 0, 800, 600}}));
  r.layer.begin_part(0);
  add_red_at(r.layer, 0.0, 100, 100);
  r.layer.begin_part(1);
  add_red_at(r.layer, 0.1, 100, 400);
  r.layer.end_frame();

  r.layer.begin_update();
  EXPECT_TRUE(r.layer.changed_rects().empty()) << "nothing built again";
  r.layer.begin_part(1);
  add_red_at(r.layer, 0.5, 300, 450);  // part 1 moved right and up, away from where it was
  // The old segment, 100 to 110 at y 400, grown by 2 gives {98, 398, 14, 4}; the new one at (300,
  // 450) gives {298, 448, 14, 4}.
  EXPECT_EQ(r.layer.changed_rects(), (Rects{{98, 398, 14, 4}, {298, 448, 14, 4}}));
  r.layer.end_frame();

  r.layer.begin_update();
  r.layer.begin_part(1);
  add_red_at(r.layer, 0.6, 305, 451);  // a little further
  // The old rectangle is the place built last time, not the first place.
  EXPECT_EQ(r.layer.changed_rects(), (Rects{{298, 448, 14, 4}, {303, 449, 14, 4}}));
  r.layer.end_frame();

  r.layer.begin_update();
  r.layer.begin_part(0);  // part 0 emptied: only its old place changed
  EXPECT_EQ(r.layer.changed_rects(), (Rects{{98, 98, 14, 4}}));
  r.layer.end_frame();

  r.layer.begin_update();
  r.layer.begin_part(3);  // a new part off the buffer changes no pixel
  add_red_at(r.layer, 0.3, -500, 100);
  EXPECT_TRUE(r.layer.changed_rects().empty());
}

TEST(EntityLayerParts, ABadPartNumberOrNoFrameLeavesTheCurrentPart) {
  Recorded<EntityLayer> r;
  r.layer.begin_part(1);  // outside a frame
  r.layer.begin_frame(1, 0, 0);
  // Negative, fractional, NaN, infinite and kMaxParts itself are all refused, so the segment stays
  // in the one default part.
  for (double bad : {-1.0, 1.5, kNaN, kInf, static_cast<double>(EntityLayer::kMaxParts)}) r.layer.begin_part(bad);
  add_red(r.layer, 0.3);
  r.layer.end_frame();
  EXPECT_EQ(r.layer.part_count(), 1u);
  EXPECT_EQ(r.layer.buckets().vertex_count(), 2u);
}

}  // namespace
}  // namespace cad::webgl
