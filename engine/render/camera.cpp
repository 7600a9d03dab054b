/*
 * Converts between world and screen points through the camera's local space, where z is the
 * distance along the view axis and x and y are scaled to -1..1 across the view. Enabling and
 * disabling keep the render system's camera list current, and Main asks that system for its
 * choice.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

// At least 1, so that a screen size of zero cannot cause a division by zero.
float Camera::PixelWidth() const { return float(std::max(1, GetEngine().ScreenWidth())); }
float Camera::PixelHeight() const { return float(std::max(1, GetEngine().ScreenHeight())); }

float Camera::UnitsPerPixel(float z) const {
    const float halfHeight =
        orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * kDegToRad);
    // An orthographicSize of 5 on a screen 1000 pixels high gives 0.01.
    return 2.0f * halfHeight / PixelHeight();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const SceneObject& o = Owner();
    const Vec3 local = o.Rotation().Inverse().Rotate(world - o.Position());
    const float w = PixelWidth(), h = PixelHeight();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * Aspect());
        ny = local.y / orthographicSize;
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
        // Keeps the division finite at the camera's own plane. Points behind the camera come out
        // mirrored, and the negative z returned tells them apart.
        const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        nx = local.x / (z * t * Aspect());
        ny = local.y / (z * t);
    }
    // Screen y grows downwards, so ny = 1, the top of the view, maps to 0.
    return {(nx * 0.5f + 0.5f) * w, (0.5f - ny * 0.5f) * h, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float w = PixelWidth(), h = PixelHeight();
    const float nx = screen.x / w * 2.0f - 1.0f;
    const float ny = 1.0f - screen.y / h * 2.0f;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * Aspect(), ny * orthographicSize, screen.z};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
        local = {nx * screen.z * t * Aspect(), ny * screen.z * t, screen.z};
    }
    const SceneObject& o = Owner();
    return o.Position() + o.Rotation().Rotate(local);
}

Camera* Camera::Main(Engine& engine) {
    auto* rs = engine.FindSubsystem<RenderSystem>();
    return rs ? rs->MainCamera() : nullptr;
}

void Camera::OnEnable() { GetEngine().GetSubsystem<RenderSystem>().AddCamera(this); }
void Camera::OnDisable() { GetEngine().GetSubsystem<RenderSystem>().RemoveCamera(this); }

}  // namespace engine
