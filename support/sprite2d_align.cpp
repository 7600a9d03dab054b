/*
 * Places a sprite against the chosen view edges by writing its world position. It reads the
 * sprite's world bounds and the screen size, takes the view's half extents from
 * OrthoCameraAdapter, and applies the edges one after another. Those extents come from the
 * screen's shape and not from a camera, so the result suits only a camera that follows the same
 * rule.
 */
#include "support/sprite2d_align.h"

#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/system.h"
#include "engine/render/sprite_renderer.h"
#include "support/ortho_camera_adapter.h"

namespace App {

namespace {

// A float in the default stream format (six significant digits, no trailing zeros).
std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void Sprite2DAlign::DoAlign() {
    engine::SpriteRenderer* renderer = Owner().GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::Log::Info("需要SpriteRenderer!");
        return;
    }
    // Measured once, before any move; only the size is used, and moving the sprite does not change
    // it.
    const engine::Bounds bounds = renderer->WorldBounds();
    const float w = bounds.Size().x, h = bounds.Size().y;
    const int sw = engine::system::ScreenWidth(GetEngine());
    const int sh = engine::system::ScreenHeight(GetEngine());
    if (mLog)
        engine::Log::Info("width=" + std::to_string(sw) + ", height=" + std::to_string(sh) +
                          ", spWidth=" + Num(w) + ", spHeight=" + Num(h));
    const float H = OrthoCameraAdapter::HalfHeight(sw, sh);
    const float W = OrthoCameraAdapter::HalfWidth(sw, sh);
    engine::SceneObject& o = Owner();
    if (alignLeft) {
        // The view's left edge is at -W. With w = 2, W = 3.75 and marginLeft = 50, x = 1 - 3.75 +
        // 0.5 = -2.25.
        const float x = w * 0.5f - W + marginLeft / 100;
        if (mLog) engine::Log::Info("alignLeft=" + Num(x));
        const engine::Vec3 p = o.Position();
        o.SetPosition({x, p.y, p.z});
    }
    if (alignRight) {
        // Read again for each edge, so that a step keeps what an earlier one set on the other
        // axis.
        const engine::Vec3 p = o.Position();
        o.SetPosition({W - w * 0.5f - marginRight / 100, p.y, p.z});
    }
    if (alignBottom) {
        const float y = h * 0.5f - H + marginBottom / 100;
        if (mLog) engine::Log::Info("alignLBottom=" + Num(y));
        const engine::Vec3 p = o.Position();
        o.SetPosition({p.x, y, p.z});
    }
    if (alignTop) {
        const engine::Vec3 p = o.Position();
        o.SetPosition({p.x, H - h * 0.5f - marginTop / 100, p.z});
    }
}

void Sprite2DAlign::Register() {
    engine::TypeRegistry::Global()
        .Add<Sprite2DAlign>("App.Sprite2DAlign")
        .Field("mLog", &Sprite2DAlign::mLog)
        .Field("alignLeft", &Sprite2DAlign::alignLeft)
        .Field("marginLeft", &Sprite2DAlign::marginLeft)
        .Field("alignRight", &Sprite2DAlign::alignRight)
        .Field("marginRight", &Sprite2DAlign::marginRight)
        .Field("alignTop", &Sprite2DAlign::alignTop)
        .Field("marginTop", &Sprite2DAlign::marginTop)
        .Field("alignBottom", &Sprite2DAlign::alignBottom)
        .Field("marginBottom", &Sprite2DAlign::marginBottom);
}

}  // namespace App
