#pragma once
// Keeps what reaches SDL's renderer within reach of the target. SDL's software renderer draws a
// scaled or rotated copy through an intermediate surface the size of the destination, converts
// coordinates to int without range checks and rasterises triangles in fixed point that overflows
// some ten thousand pixels out. So every draw first drops what lies outside the target, cuts
// copies to the visible part and clips geometry to a band around the target. Coordinates are
// pixels of the render output; rectangles are x, y, width, height.

#include <SDL_render.h>

namespace engine {

// Pictures larger than the target are clipped to the target grown by this many pixels on each
// side: small enough that a clipped rectangle SDL turns back into a copy needs no buffer much
// larger than the screen.
constexpr float kGuardBand = 64.0f;
// Meshes, which often reach somewhat past the screen, keep their own triangles within this
// margin and are clipped beyond it: far inside the range where the rasteriser is exact.
constexpr float kMeshGuardBand = 1024.0f;

// The part of the output that drawing reaches: the output rectangle, cut by the clip rectangle
// when one is set. Empty (w or h <= 0) when nothing can be drawn.
SDL_Rect DrawBounds(SDL_Renderer* renderer);
// The output grown by `margin` pixels on each side.
SDL_FRect GuardBand(SDL_Renderer* renderer, float margin = kGuardBand);

// Cuts `r` to `bounds`. False when nothing is left or `r` is not finite.
bool CutRect(SDL_FRect& r, const SDL_Rect& bounds);
// The whole pixels covered by `r` (outwards rounded), cut to `bounds`; non-finite input gives an
// empty rectangle. Safe for any float.
SDL_Rect PixelsWithin(const SDL_FRect& r, const SDL_Rect& bounds);

// One copy of a whole-texel source rectangle onto a destination.
struct CopyPiece {
    SDL_Rect src;
    SDL_FRect dst;
};
constexpr int kMaxCopyPieces = 9;
// The visible part of `src` stretched over `dst`, as at most kMaxCopyPieces copies that show
// the same pixels inside `bounds` and reach at most 64 pixels beyond it. A copy that lies
// inside `bounds` comes back unchanged as one piece. Returns the number of pieces (0: nothing
// visible, an empty source, or a destination that is not finite).
int CutCopy(const SDL_Rect& src, const SDL_FRect& dst, const SDL_Rect& bounds,
            CopyPiece out[kMaxCopyPieces]);
// Draws `src` of `texture` over `dst` through CutCopy, within the renderer's DrawBounds.
void DrawCutCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                 const SDL_FRect& dst);

// True when every coordinate of the vertices is finite and inside `box`.
bool VerticesInside(const SDL_Vertex* v, int n, const SDL_FRect& box);
// Clips the convex polygon `in` (n >= 3 vertices, in order) to `box`, interpolating colour and
// texture coordinates. `out` needs room for n + 4 vertices. Returns the number of vertices left
// (0 when the polygon is outside, degenerate or not finite).
int ClipPolygon(const SDL_Vertex* in, int n, const SDL_FRect& box, SDL_Vertex* out);

}  // namespace engine
