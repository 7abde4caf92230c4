// Triangles of wide lines: a thick segment as a rectangle with a round cap
// at each end, and the join between two thick segments of a path (a miter
// triangle or a round fan on the outer side of the turn). Positions are in
// world units, relative to the frame's origin; each vertex carries the
// distance along its path for world-space dashes.
#pragma once

#include <array>
#include <cstddef>

namespace cad::webgl {

struct Vec2 {
  double x = 0;
  double y = 0;
};

struct PathVertex {
  double x = 0;
  double y = 0;
  double dist = 0;
};

inline constexpr std::size_t kThinSegmentVertices = 2;
inline constexpr std::size_t kCapTriangles = 8;                                  // a half disc in steps of π/8
inline constexpr std::size_t kThickSegmentVertices = 6 + 2 * 3 * kCapTriangles;  // 54
inline constexpr std::size_t kMiterJoinVertices = 3;
inline constexpr std::size_t kRoundJoinVertices = 3 * 8;  // 24

// Widths above this many device pixels are drawn as triangles; thinner ones
// as GL lines.
inline constexpr double kThinWidthLimit = 1.5;
// Segments and join directions shorter than this have no direction.
inline constexpr double kShortestLength = 1e-12;

using ThickSegment = std::array<PathVertex, kThickSegmentVertices>;

// The 54 vertices of segment a→b with half-width h; false, and nothing
// written, when the segment is shorter than kShortestLength. Start vertices
// carry `dist`, end vertices dist + length.
bool thick_segment(Vec2 a, Vec2 b, double half_width, double dist, ThickSegment& out);

struct JoinTriangles {
  std::array<PathVertex, kRoundJoinVertices> vertices{};
  std::size_t count = 0;  // 0, kMiterJoinVertices or kRoundJoinVertices
};

// The join at p between a segment arriving along `in` and one leaving along
// `out`. Nothing for a direction shorter than kShortestLength, a nearly
// straight turn or one whose outer normals are under 1e-4 rad apart. A miter
// when asked for and no longer than 20 half-widths, else a fan over the turn.
JoinTriangles join_triangles(Vec2 p, Vec2 in, Vec2 out, double half_width, bool miter, double dist);

}  // namespace cad::webgl
