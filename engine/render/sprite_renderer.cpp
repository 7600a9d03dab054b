#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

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
    const SDL_FRect band = GuardBand(renderer);
    if (x0 < band.x || y0 < band.y || x1 > band.x + band.w || y1 > band.y + band.h) {
        // Larger than the target: SDL would turn and scale the whole picture in buffers of its
        // drawn size, so only the visible part is drawn, as triangles.
        DrawClipped(renderer, tex, s, band);
        return;
    }
    SDL_SetTextureColorMod(tex, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
    SDL_SetTextureAlphaMod(tex, ColorByte(color.a));
    const SDL_Rect src = sprite->Rect();
    const float angle = std::atan2(s[1].y - s[0].y, s[1].x - s[0].x) * kRadToDeg;
    const float cx = (s[0].x + s[2].x) * 0.5f, cy = (s[0].y + s[2].y) * 0.5f;
    // A mirrored transform (negative scale) flips the picture instead of turning it inside out.
    const float cross = (s[1].x - s[0].x) * (s[3].y - s[0].y) - (s[1].y - s[0].y) * (s[3].x - s[0].x);
    int flip = SDL_FLIP_NONE;
    if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
    if (flipY != (cross > 0)) flip ^= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
}

void SpriteRenderer::DrawClipped(SDL_Renderer* renderer, SDL_Texture* tex, const Vec3 s[4],
                                 const SDL_FRect& band) const {
    const SDL_Rect r = sprite->Rect();
    const float iw = float(std::max(1, sprite->Image().Width()));
    const float ih = float(std::max(1, sprite->Image().Height()));
    // Texture coordinates of the corners; the texture's rows run down, the sprite's y up.
    float u0 = r.x / iw, u1 = (r.x + r.w) / iw, vBottom = (r.y + r.h) / ih, vTop = r.y / ih;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vBottom, vTop);
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // Geometry takes its tint from the vertices; the texture's own tint is left neutral so that
    // no renderer applies it twice.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_Color tint = ToSDLColor(color);
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {{s[i].x, s[i].y}, tint, uv[i]};
    SDL_Vertex poly[8];
    const int n = ClipPolygon(quad, 4, band, poly);
    if (n < 3) return;
    // A fan; a degenerate triangle after each keeps SDL from pairing two of them into a copy.
    int indices[36];
    int k = 0;
    for (int i = 1; i + 1 < n; ++i) {
        indices[k++] = 0, indices[k++] = i, indices[k++] = i + 1;
        indices[k++] = 0, indices[k++] = 0, indices[k++] = 0;
    }
    SDL_RenderGeometry(renderer, tex, poly, n, indices, k);
}

void SpriteRenderer::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    const Bounds b = WorldBounds();
    out["bounds"] = {{"center", {b.center.x, b.center.y, b.center.z}},
                     {"size", {b.Size().x, b.Size().y, b.Size().z}}};
}

}  // namespace engine
