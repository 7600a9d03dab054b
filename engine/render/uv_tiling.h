#pragma once
// Repeating textures on a renderer that clamps texture coordinates: each triangle is cut along
// the integer u and v lines into pieces that each lie inside one tile of the texture, and every
// piece's UVs are shifted into 0..1. Drawn side by side, the pieces show the texture repeated.
//
// Pieces are described by barycentric weights over their source triangle's vertices, so a mesh
// whose vertices move (but whose UVs stay) keeps its pieces: only positions are re-evaluated.

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// One corner of a piece.
struct TileVertex {
    int vertex[3];    // the source triangle's vertex indices
    float weight[3];  // barycentric weights over them, summing to 1
    Vec2 uv;          // inside the piece's tile, shifted into 0..1
};

// At most this many tiles are cut from one triangle; a triangle spanning more (a scale in the
// thousands) is drawn whole with clamped UVs rather than cut into unbounded pieces.
constexpr int kMaxTilesPerTriangle = 4096;

// Appends the pieces of `triangles` (vertex indices, three per triangle, each below
// tiledUVs.size()) to `vertices` and their triangles (indices into `vertices`) to `indices`.
// `tiledUVs` are the UVs after the material's scale and offset. Returns how many triangles could
// not be cut (too many tiles, or UVs that are not finite) and were appended whole with clamped
// UVs instead.
int SplitIntoTiles(std::span<const Vec2> tiledUVs, std::span<const int> triangles,
                   std::vector<TileVertex>& vertices, std::vector<int>& indices);

}  // namespace engine
