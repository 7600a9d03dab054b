#include "engine/render/uv_tiling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

struct PolyVertex {
    Vec2 uv;
    float w[3];
};

// A convex polygon; clipping a triangle by four lines adds at most one corner per line (7 in
// all). The spare room covers rounding that bends a sliver; beyond it corners are dropped rather
// than written out of bounds.
struct Polygon {
    std::array<PolyVertex, 12> v;
    int n = 0;
    void Push(const PolyVertex& p) {
        if (n < int(v.size())) v[size_t(n++)] = p;
    }
};

float Coord(const PolyVertex& p, int axis) { return axis == 0 ? p.uv.x : p.uv.y; }

// Sutherland-Hodgman against one line: keeps the side where side * (coord - bound) >= 0.
void Clip(const Polygon& in, int axis, float bound, float side, Polygon& out) {
    out.n = 0;
    for (int k = 0; k < in.n; ++k) {
        const PolyVertex& cur = in.v[size_t(k)];
        const PolyVertex& prev = in.v[size_t((k + in.n - 1) % in.n)];
        const float dc = side * (Coord(cur, axis) - bound);
        const float dp = side * (Coord(prev, axis) - bound);
        if ((dc >= 0) != (dp >= 0)) {
            const float t = dp / (dp - dc);
            PolyVertex x;
            x.uv = prev.uv + (cur.uv - prev.uv) * t;
            for (int i = 0; i < 3; ++i) x.w[i] = prev.w[i] + (cur.w[i] - prev.w[i]) * t;
            // Exactly on the line, so neighbouring pieces meet without a gap.
            (axis == 0 ? x.uv.x : x.uv.y) = bound;
            out.Push(x);
        }
        if (dc >= 0) out.Push(cur);
    }
}

// Twice the area in barycentric space (the (w1, w2) plane), where the whole triangle has 1.
float WeightArea(const Polygon& p) {
    float a = 0;
    for (int k = 0; k < p.n; ++k) {
        const PolyVertex& c = p.v[k];
        const PolyVertex& d = p.v[(k + 1) % p.n];
        a += c.w[1] * d.w[2] - d.w[1] * c.w[2];
    }
    return std::abs(a);
}

Vec2 InTile(Vec2 uv, float tileU, float tileV) {
    return {std::clamp(uv.x - tileU, 0.0f, 1.0f), std::clamp(uv.y - tileV, 0.0f, 1.0f)};
}

void EmitPiece(const Polygon& p, const int tri[3], float tileU, float tileV,
               std::vector<TileVertex>& vertices, std::vector<int>& indices) {
    const int base = int(vertices.size());
    for (int k = 0; k < p.n; ++k) {
        const PolyVertex& pv = p.v[k];
        vertices.push_back({{tri[0], tri[1], tri[2]},
                            {pv.w[0], pv.w[1], pv.w[2]},
                            InTile(pv.uv, tileU, tileV)});
    }
    for (int k = 1; k + 1 < p.n; ++k) {
        indices.push_back(base);
        indices.push_back(base + k);
        indices.push_back(base + k + 1);
    }
}

// The last triangle emitted whole, for sharing corners with the next.
struct WholePiece {
    int base = -1;  // its first vertex in the output
    int source[3] = {-1, -1, -1};
    int tileU = 0, tileV = 0;
};

// A triangle that lies in one tile, emitted whole. Corners it has in common with the previous
// whole triangle of the same tile are shared rather than repeated: SDL's software renderer draws
// two consecutive triangles that share a diagonal (top left to bottom right on screen) and form an
// upright rectangle as one copy, several times faster than two textured triangles, and a grid of
// cells on whole tiles is such pairs.
void EmitWhole(const Polygon& p, const int tri[3], int tileU, int tileV, WholePiece& last,
               std::vector<TileVertex>& vertices, std::vector<int>& indices) {
    const bool sameTile = last.base >= 0 && last.tileU == tileU && last.tileV == tileV;
    int corner[3];
    const int base = int(vertices.size());
    for (int k = 0; k < 3; ++k) {
        corner[k] = -1;
        for (int m = 0; m < 3 && sameTile; ++m)
            if (last.source[m] == tri[k]) corner[k] = last.base + m;
        if (corner[k] >= 0) continue;
        const PolyVertex& pv = p.v[size_t(k)];
        corner[k] = int(vertices.size());
        vertices.push_back({{tri[0], tri[1], tri[2]},
                            {pv.w[0], pv.w[1], pv.w[2]},
                            InTile(pv.uv, float(tileU), float(tileV))});
    }
    indices.insert(indices.end(), {corner[0], corner[1], corner[2]});
    // Only a triangle with corners of its own lends them on, so each is shared at most once.
    if (int(vertices.size()) - base == 3)
        last = {base, {tri[0], tri[1], tri[2]}, tileU, tileV};
    else
        last.base = -1;
}

}  // namespace

int SplitIntoTiles(std::span<const Vec2> tiledUVs, std::span<const int> triangles,
                   std::vector<TileVertex>& vertices, std::vector<int>& indices) {
    // Pieces thinner than this share of their triangle are rounding slivers along a cut.
    constexpr float kMinArea = 1e-7f;
    // Beyond this magnitude floats cannot tell tiles apart.
    constexpr float kMaxCoord = 1e6f;
    int clamped = 0;
    Polygon tri, column, piece, scratch;
    WholePiece last;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int idx[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        tri.n = 3;
        for (int k = 0; k < 3; ++k) {
            tri.v[k].uv = tiledUVs[size_t(idx[k])];
            for (int i = 0; i < 3; ++i) tri.v[k].w[i] = (i == k) ? 1.0f : 0.0f;
        }
        float umin = tri.v[0].uv.x, umax = umin, vmin = tri.v[0].uv.y, vmax = vmin;
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const Vec2 uv = tri.v[k].uv;
            finite = finite && std::isfinite(uv.x) && std::isfinite(uv.y) &&
                     std::abs(uv.x) < kMaxCoord && std::abs(uv.y) < kMaxCoord;
            umin = std::min(umin, uv.x);
            umax = std::max(umax, uv.x);
            vmin = std::min(vmin, uv.y);
            vmax = std::max(vmax, uv.y);
        }
        if (!finite) {
            last.base = -1;
            for (int k = 0; k < 3; ++k) tri.v[k].uv = {0, 0};
            EmitPiece(tri, idx, 0, 0, vertices, indices);
            ++clamped;
            continue;
        }
        const int i0 = int(std::floor(umin)), j0 = int(std::floor(vmin));
        const int i1 = std::max(i0, int(std::ceil(umax)) - 1);
        const int j1 = std::max(j0, int(std::ceil(vmax)) - 1);
        const long tiles = long(i1 - i0 + 1) * long(j1 - j0 + 1);
        if (tiles == 1) {
            EmitWhole(tri, idx, i0, j0, last, vertices, indices);
            continue;
        }
        last.base = -1;
        if (tiles > kMaxTilesPerTriangle) {
            EmitPiece(tri, idx, float(i0), float(j0), vertices, indices);
            ++clamped;
            continue;
        }
        for (int i = i0; i <= i1; ++i) {
            Clip(tri, 0, float(i), 1.0f, scratch);
            Clip(scratch, 0, float(i + 1), -1.0f, column);
            if (column.n < 3) continue;
            for (int j = j0; j <= j1; ++j) {
                Clip(column, 1, float(j), 1.0f, scratch);
                Clip(scratch, 1, float(j + 1), -1.0f, piece);
                if (piece.n < 3 || WeightArea(piece) < kMinArea) continue;
                EmitPiece(piece, idx, float(i), float(j), vertices, indices);
            }
        }
    }
    return clamped;
}

}  // namespace engine
