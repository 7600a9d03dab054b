#pragma once
// Draws a sprite at its object's transform: size from the sprite's pixels per unit times the
// object's scale, centred on the sprite's pivot, tinted by `color`.

#include <SDL_render.h>

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"

namespace engine {

// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half sizes
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
};

class SpriteRenderer : public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

    // The world box around the drawn (possibly rotated) sprite; empty at the object's position
    // when there is no sprite.
    Bounds WorldBounds() const;

    void DrawWorld(DrawContext& ctx) override;
    void Dump(nlohmann::json& out) const override;

    // Animation and game code set these too.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

private:
    // The four corners in world space: bottom left, bottom right, top right, top left.
    void Corners(Vec3 out[4]) const;
    // Copies `src` of the texture onto the screen quad `s` (turned, scaled, flipped as needed).
    void CopyQuad(SDL_Renderer* renderer, SDL_Texture* tex, const Vec3 s[4],
                  const SDL_Rect& src) const;
    // Draws the part of the sprite with screen corners `s` that lies inside `band`: the visible
    // whole texels, cut from the picture and copied, so SDL never works on more than about the
    // screen's size.
    void DrawClipped(SDL_Renderer* renderer, SDL_Texture* tex, const Vec3 s[4],
                     const SDL_FRect& band) const;
    // Texels c0..c1 (from the left) by r0..r1 (from the bottom) as filled quads, for close-ups in
    // which one texel covers more than the guard band.
    void DrawTexels(SDL_Renderer* renderer, const SDL_FRect& band,
                    const std::function<Vec3(double, double)>& at, int c0, int c1, int r0,
                    int r1) const;
};

}  // namespace engine
