#include "engine/render/draw_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Destination pixels one source texel may span before a cut copy stops rounding out to whole
// texels and splits off the partial ones instead.
constexpr double kMaxTexelOvershoot = 64.0;

// One axis of a copy piece: source texels and the destination span they cover.
struct Span {
    int src, count;
    double dst, length;
};

// Cuts one axis: `count` texels from `src` cover `length` pixels from `dst`; only [lo, hi) shows.
int CutAxis(int src, int count, double dst, double length, double lo, double hi, Span out[3]) {
    if (count <= 0 || !(length > 0)) return 0;
    const double visLo = std::max(dst, lo), visHi = std::min(dst + length, hi);
    if (!(visHi > visLo)) return 0;
    if (dst >= lo && dst + length <= hi) {
        out[0] = {src, count, dst, length};
        return 1;
    }
    const double texel = length / count;
    const int first = std::clamp(int(std::floor((visLo - dst) / texel)), 0, count - 1);
    const int end = std::clamp(int(std::ceil((visHi - dst) / texel)), first + 1, count);
    if (texel <= kMaxTexelOvershoot) {
        out[0] = {src + first, end - first, dst + first * texel, (end - first) * texel};
        return 1;
    }
    // Texels larger than the overshoot allowed: the partial first and last texels are drawn
    // alone, stretched over their visible part only (one texel looks the same at any size).
    // Their edges fall on whole pixels, since SDL truncates each piece's position and size.
    if (end - first == 1) {
        out[0] = {src + first, 1, visLo, visHi - visLo};
        return 1;
    }
    int n = 0;
    const double firstEnd = std::round(dst + (first + 1) * texel);
    const double lastStart = std::round(dst + (end - 1) * texel);
    out[n++] = {src + first, 1, visLo, firstEnd - visLo};
    if (end - first > 2)
        out[n++] = {src + first + 1, end - first - 2, firstEnd, lastStart - firstEnd};
    out[n++] = {src + end - 1, 1, lastStart, visHi - lastStart};
    return n;
}

bool Finite(const SDL_FRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// In double: a corner a million pixels out still gives an exact point on the band's edge.
SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    auto byte = [&](Uint8 x, Uint8 y) { return Uint8(std::lround(mix(x, y))); };
    return {{float(mix(a.position.x, b.position.x)), float(mix(a.position.y, b.position.y))},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
             byte(a.color.a, b.color.a)},
            {float(mix(a.tex_coord.x, b.tex_coord.x)), float(mix(a.tex_coord.y, b.tex_coord.y))}};
}

// One step of the polygon clip: keeps the side of an axis-aligned line where `distance` >= 0.
template <typename Distance>
int ClipEdge(const SDL_Vertex* in, int n, SDL_Vertex* out, Distance distance) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        const double da = distance(a), db = distance(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = Between(a, b, da / (da - db));
    }
    return m;
}

}  // namespace

SDL_Rect DrawBounds(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect bounds{0, 0, w, h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip, cut;
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &cut)) return {0, 0, 0, 0};
        bounds = cut;
    }
    return bounds;
}

SDL_FRect GuardBand(SDL_Renderer* renderer, float margin) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {-margin, -margin, w + 2 * margin, h + 2 * margin};
}

bool CutRect(SDL_FRect& r, const SDL_Rect& bounds) {
    if (!Finite(r)) return false;
    const float x0 = std::max(r.x, float(bounds.x)), y0 = std::max(r.y, float(bounds.y));
    const float x1 = std::min(r.x + r.w, float(bounds.x + bounds.w));
    const float y1 = std::min(r.y + r.h, float(bounds.y + bounds.h));
    if (!(x1 > x0 && y1 > y0)) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

SDL_Rect PixelsWithin(const SDL_FRect& r, const SDL_Rect& bounds) {
    if (!Finite(r)) return {bounds.x, bounds.y, 0, 0};
    // In double and clamped before converting, so no float reaches int out of range.
    const double x0 = std::max(std::floor(double(r.x)), double(bounds.x));
    const double y0 = std::max(std::floor(double(r.y)), double(bounds.y));
    const double x1 = std::min(std::ceil(double(r.x) + r.w), double(bounds.x) + bounds.w);
    const double y1 = std::min(std::ceil(double(r.y) + r.h), double(bounds.y) + bounds.h);
    if (!(x1 > x0 && y1 > y0)) return {bounds.x, bounds.y, 0, 0};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

int CutCopy(const SDL_Rect& src, const SDL_FRect& dst, const SDL_Rect& bounds,
            CopyPiece out[kMaxCopyPieces]) {
    if (!Finite(dst) || bounds.w <= 0 || bounds.h <= 0) return 0;
    Span xs[3], ys[3];
    const int nx = CutAxis(src.x, src.w, dst.x, dst.w, bounds.x, double(bounds.x) + bounds.w, xs);
    const int ny = CutAxis(src.y, src.h, dst.y, dst.h, bounds.y, double(bounds.y) + bounds.h, ys);
    int n = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            out[n++] = {
                {xs[i].src, ys[j].src, xs[i].count, ys[j].count},
                {float(xs[i].dst), float(ys[j].dst), float(xs[i].length), float(ys[j].length)}};
        }
    }
    return n;
}

void DrawCutCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                 const SDL_FRect& dst) {
    CopyPiece pieces[kMaxCopyPieces];
    const int n = CutCopy(src, dst, DrawBounds(renderer), pieces);
    for (int i = 0; i < n; ++i) SDL_RenderCopyF(renderer, texture, &pieces[i].src, &pieces[i].dst);
}

bool VerticesInside(const SDL_Vertex* v, int n, const SDL_FRect& box) {
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = v[i].position;
        // Written so that NaN fails every test.
        if (!(p.x >= box.x && p.x <= box.x + box.w && p.y >= box.y && p.y <= box.y + box.h))
            return false;
    }
    return true;
}

int ClipPolygon(const SDL_Vertex* in, int n, const SDL_FRect& box, SDL_Vertex* out) {
    if (n < 3 || n > 8) return 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& v = in[i];
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
            !std::isfinite(v.tex_coord.x) || !std::isfinite(v.tex_coord.y))
            return 0;
    }
    // Each edge adds at most one vertex.
    SDL_Vertex a[12], b[12];
    const double x0 = box.x, y0 = box.y, x1 = double(box.x) + box.w, y1 = double(box.y) + box.h;
    int m = ClipEdge(in, n, a, [x0](const SDL_Vertex& v) { return double(v.position.x) - x0; });
    m = ClipEdge(a, m, b, [x1](const SDL_Vertex& v) { return x1 - double(v.position.x); });
    m = ClipEdge(b, m, a, [y0](const SDL_Vertex& v) { return double(v.position.y) - y0; });
    m = ClipEdge(a, m, b, [y1](const SDL_Vertex& v) { return y1 - double(v.position.y); });
    if (m < 3) return 0;
    std::copy(b, b + m, out);
    return m;
}

}  // namespace engine
