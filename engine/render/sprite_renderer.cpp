#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"

namespace engine {

void SpriteRenderer::Corners(Vec3 out[4]) const {
    const Vec2 size = sprite->SizeInUnits();
    const Vec2 pivot = sprite->Pivot();
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const SceneObject& o = Owner();
    out[0] = o.TransformPoint({x0, y0, 0});
    out[1] = o.TransformPoint({x1, y0, 0});
    out[2] = o.TransformPoint({x1, y1, 0});
    out[3] = o.TransformPoint({x0, y1, 0});
}

Bounds SpriteRenderer::WorldBounds() const {
    if (!sprite) return {Owner().Position(), {}};
    Vec3 c[4];
    Corners(c);
    Vec3 lo = c[0], hi = c[0];
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void SpriteRenderer::DrawWorld(DrawContext& ctx) {
    if (!sprite || !(color.a > 0)) return;
    SDL_Texture* tex = ctx.device.TextureFor(sprite->ImagePtr());
    if (!tex) return;
    Vec3 c[4];
    Corners(c);
    Vec3 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ctx.camera.WorldToScreenPoint(c[i]);
    if (s[0].z < ctx.camera.nearClip && !ctx.camera.orthographic) return;
    SDL_Renderer* renderer = ctx.device.Renderer();
    // What is not a number or lies wholly outside the target is not drawn at all.
    float x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
    for (const Vec3& p : s) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const SDL_Rect bounds = DrawBounds(renderer);
    if (x1 <= bounds.x || y1 <= bounds.y || x0 >= bounds.x + bounds.w || y0 >= bounds.y + bounds.h)
        return;
    // Screen y points down, so the sprite's bottom edge runs from s[0] to s[1].
    const float w = std::hypot(s[1].x - s[0].x, s[1].y - s[0].y);
    const float h = std::hypot(s[3].x - s[0].x, s[3].y - s[0].y);
    if (w < 0.01f || h < 0.01f) return;
    ctx.device.Settle();
    // An opaque picture at full alpha is copied without blending; only when upright, since a
    // turned copy leaves corners that must show what lies below.
    const bool upright = std::fabs(s[1].y - s[0].y) == 0.0f && s[1].x > s[0].x;
    const bool opaque = ctx.device.GetFastPaths().opaqueCopies && upright &&
                        ColorByte(color.a) == 255 && sprite->Image().Opaque();
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect band = GuardBand(renderer);
    if (x0 < band.x || y0 < band.y || x1 > band.x + band.w || y1 > band.y + band.h) {
        // Larger than the target: SDL would turn and scale the whole picture in buffers of its
        // drawn size, so only the visible part is drawn, as triangles.
        DrawClipped(renderer, tex, s, band);
        return;
    }
    CopyQuad(renderer, tex, s, sprite->Rect());
}

void SpriteRenderer::CopyQuad(SDL_Renderer* renderer, SDL_Texture* tex, const Vec3 s[4],
                              const SDL_Rect& src) const {
    SDL_SetTextureColorMod(tex, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
    SDL_SetTextureAlphaMod(tex, ColorByte(color.a));
    const float w = std::hypot(s[1].x - s[0].x, s[1].y - s[0].y);
    const float h = std::hypot(s[3].x - s[0].x, s[3].y - s[0].y);
    const float angle = std::atan2(s[1].y - s[0].y, s[1].x - s[0].x) * kRadToDeg;
    const float cx = (s[0].x + s[2].x) * 0.5f, cy = (s[0].y + s[2].y) * 0.5f;
    // A mirrored transform (negative scale) flips the picture instead of turning it inside out.
    const float cross = (s[1].x - s[0].x) * (s[3].y - s[0].y) - (s[1].y - s[0].y) * (s[3].x - s[0].x);
    int flip = SDL_FLIP_NONE;
    if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
    if (flipY != (cross > 0)) flip ^= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // A turned picture with a crisp outline, near its own size, is sampled smoothly, so its
    // outline is soft rather than stair-stepped (the software renderer turns with nearest
    // sampling otherwise). Smooth turning costs some three times as much there, so pictures
    // already soft at the edge (shadows, glows) keep nearest sampling, as do upright copies and
    // close-ups whose texels are meant to show. SDL reads the mode when its queue runs, so the
    // queue is run around the change.
    const float quarter = std::fabs(std::remainder(angle, 90.0f));
    const float texel = std::max(w / float(std::max(src.w, 1)), h / float(std::max(src.h, 1)));
    const bool turned = quarter > 0.01f && texel <= 2.0f && sprite->Image().HardEdged();
    if (turned) {
        SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    if (turned) {
        SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
}

void SpriteRenderer::DrawClipped(SDL_Renderer* renderer, SDL_Texture* tex, const Vec3 s[4],
                                 const SDL_FRect& band) const {
    // The band's corners in the sprite's own fractions: a across (s[0] to s[1]), b up (s[0] to
    // s[3]); the visible part is their bounding box within the sprite.
    const double ex = s[1].x - s[0].x, ey = s[1].y - s[0].y;
    const double fx = s[3].x - s[0].x, fy = s[3].y - s[0].y;
    const double det = ex * fy - ey * fx;
    if (!(std::fabs(det) > 1e-9)) return;
    double a0 = 1, a1 = 0, b0 = 1, b1 = 0;
    const double cornersX[2] = {band.x, double(band.x) + band.w};
    const double cornersY[2] = {band.y, double(band.y) + band.h};
    for (double px : cornersX)
        for (double py : cornersY) {
            const double dx = px - s[0].x, dy = py - s[0].y;
            const double a = (dx * fy - dy * fx) / det, b = (ex * dy - ey * dx) / det;
            a0 = std::min(a0, a), a1 = std::max(a1, a), b0 = std::min(b0, b), b1 = std::max(b1, b);
        }
    a0 = std::max(a0, 0.0), a1 = std::min(a1, 1.0), b0 = std::max(b0, 0.0), b1 = std::min(b1, 1.0);
    if (!(a1 > a0 && b1 > b0)) return;
    const SDL_Rect r = sprite->Rect();
    if (r.w <= 0 || r.h <= 0) return;
    // Whole texels, so the visible part shows exactly what the whole picture would.
    a0 = std::floor(a0 * r.w) / r.w, a1 = std::ceil(a1 * r.w) / r.w;
    b0 = std::floor(b0 * r.h) / r.h, b1 = std::ceil(b1 * r.h) / r.h;
    // Texels beyond a certain size on screen would make even the cut part far larger than the
    // screen; such a close-up shows at most a handful of texels, drawn as filled quads.
    const double texelW = std::hypot(ex, ey) / r.w, texelH = std::hypot(fx, fy) / r.h;
    auto at = [&](double a, double b) {
        return Vec3{float(s[0].x + a * ex + b * fx), float(s[0].y + a * ey + b * fy), s[0].z};
    };
    if (texelW > kGuardBand || texelH > kGuardBand) {
        DrawTexels(renderer, band, at, int(std::lround(a0 * r.w)), int(std::lround(a1 * r.w)),
                   int(std::lround(b0 * r.h)), int(std::lround(b1 * r.h)));
        return;
    }
    const Vec3 q[4] = {at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)};
    // The same part of the texture: columns from the left unless flipped, rows from the top
    // while b runs up from the bottom.
    const int c0 = int(std::lround(a0 * r.w)), c1 = int(std::lround(a1 * r.w));
    const int r0 = int(std::lround((1 - b1) * r.h)), r1 = int(std::lround((1 - b0) * r.h));
    SDL_Rect src;
    src.x = flipX ? r.x + (r.w - c1) : r.x + c0;
    src.y = flipY ? r.y + (r.h - r1) : r.y + r0;
    src.w = c1 - c0;
    src.h = r1 - r0;
    if (src.w <= 0 || src.h <= 0) return;
    CopyQuad(renderer, tex, q, src);
}

void SpriteRenderer::DrawTexels(SDL_Renderer* renderer, const SDL_FRect& band,
                                const std::function<Vec3(double, double)>& at, int c0, int c1,
                                int r0, int r1) const {
    // A picture stretched hugely one way and not the other could still hold many texels across
    // the screen; beyond this many the close-up is not drawn rather than stall the frame.
    constexpr long kMaxTexels = 4096;
    if (long(c1 - c0) * long(r1 - r0) > kMaxTexels) return;
    const SDL_Rect r = sprite->Rect();
    SDL_Surface* surface = sprite->Image().Surface();
    if (!surface || SDL_LockSurface(surface) != 0) return;
    for (int c = c0; c < c1; ++c)
        for (int row = r0; row < r1; ++row) {
            // Column c counts from the picture's left, row from its bottom.
            const int tx = r.x + (flipX ? r.w - 1 - c : c);
            const int ty = r.y + (flipY ? row : r.h - 1 - row);
            if (tx < 0 || ty < 0 || tx >= surface->w || ty >= surface->h) continue;
            const auto* line = static_cast<const uint8_t*>(surface->pixels) + ty * surface->pitch;
            Uint32 pixel = 0;
            std::memcpy(&pixel, line + tx * surface->format->BytesPerPixel,
                        std::min<size_t>(4, surface->format->BytesPerPixel));
            Uint8 pr, pg, pb, pa;
            SDL_GetRGBA(pixel, surface->format, &pr, &pg, &pb, &pa);
            const SDL_Color tint{Uint8(pr * ColorByte(color.r) / 255), Uint8(pg * ColorByte(color.g) / 255),
                                 Uint8(pb * ColorByte(color.b) / 255), Uint8(pa * ColorByte(color.a) / 255)};
            if (tint.a == 0) continue;
            const double a0 = double(c) / r.w, a1 = double(c + 1) / r.w;
            const double b0 = double(row) / r.h, b1 = double(row + 1) / r.h;
            const Vec3 q[4] = {at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)};
            SDL_Vertex quad[4];
            for (int i = 0; i < 4; ++i) quad[i] = {{q[i].x, q[i].y}, tint, {0, 0}};
            SDL_Vertex poly[8];
            const int n = ClipPolygon(quad, 4, band, poly);
            // Untextured: SDL's software rasteriser is sound for plain colour.
            int indices[18];
            int k = 0;
            for (int i = 1; i + 1 < n; ++i) indices[k++] = 0, indices[k++] = i, indices[k++] = i + 1;
            if (k > 0) SDL_RenderGeometry(renderer, nullptr, poly, n, indices, k);
        }
    SDL_UnlockSurface(surface);
}

void SpriteRenderer::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    const Bounds b = WorldBounds();
    out["bounds"] = {{"center", {b.center.x, b.center.y, b.center.z}},
                     {"size", {b.Size().x, b.Size().y, b.Size().z}}};
}

}  // namespace engine
