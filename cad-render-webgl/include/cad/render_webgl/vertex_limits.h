// Vertex layouts and per-chunk limits of the GPU layers. Every chunk holds
// at most 131,072 vertices, whatever the layout.
#pragma once

#include <cstddef>

namespace cad::webgl {

inline constexpr std::size_t kChunkVertices = 131'072;

// position (2), colour (4), distance along the line (1): 28 bytes
inline constexpr std::size_t kEntityVertexFloats = 7;
// position (2), colour (4)
inline constexpr std::size_t kFillVertexFloats = 6;
// position (2), atlas coordinates (2), colour (4), distance-field scale (1)
inline constexpr std::size_t kGlyphVertexFloats = 9;

inline constexpr std::size_t kEntityChunkFloats = kChunkVertices * kEntityVertexFloats;  // 917,504
inline constexpr std::size_t kFillChunkFloats = kChunkVertices * kFillVertexFloats;      // 786,432
inline constexpr std::size_t kGlyphChunkFloats = kChunkVertices * kGlyphVertexFloats;    // 1,179,648

}  // namespace cad::webgl
