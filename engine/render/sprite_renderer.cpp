#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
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
    if (!sprite || color.a <= 0) return;
    SDL_Texture* tex = ctx.device.TextureFor(sprite->ImagePtr());
    if (!tex) return;
    Vec3 c[4];
    Corners(c);
    Vec3 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ctx.camera.WorldToScreenPoint(c[i]);
    if (s[0].z < ctx.camera.nearClip && !ctx.camera.orthographic) return;
    // Screen y points down, so the sprite's bottom edge runs from s[0] to s[1].
    const float w = std::hypot(s[1].x - s[0].x, s[1].y - s[0].y);
    const float h = std::hypot(s[3].x - s[0].x, s[3].y - s[0].y);
    if (w < 0.01f || h < 0.01f) return;
    const float angle = std::atan2(s[1].y - s[0].y, s[1].x - s[0].x) * kRadToDeg;
    const float cx = (s[0].x + s[2].x) * 0.5f, cy = (s[0].y + s[2].y) * 0.5f;
    // A mirrored transform (negative scale) flips the picture instead of turning it inside out.
    const float cross = (s[1].x - s[0].x) * (s[3].y - s[0].y) - (s[1].y - s[0].y) * (s[3].x - s[0].x);
    int flip = SDL_FLIP_NONE;
    if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
    if (flipY != (cross > 0)) flip ^= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(tex, Uint8(color.r * 255), Uint8(color.g * 255), Uint8(color.b * 255));
    SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(color.a, 0.0f, 1.0f) * 255));
    const SDL_Rect src = sprite->Rect();
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    SDL_RenderCopyExF(ctx.device.Renderer(), tex, &src, &dst, angle, nullptr,
                      SDL_RendererFlip(flip));
}

void SpriteRenderer::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    const Bounds b = WorldBounds();
    out["bounds"] = {{"center", {b.center.x, b.center.y, b.center.z}},
                     {"size", {b.Size().x, b.Size().y, b.Size().z}}};
}

}  // namespace engine
