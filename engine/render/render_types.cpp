/*
 * Fills the global type registry with Camera and SpriteRenderer, tying a text name to a member
 * pointer for each listed field.
 */
#include "engine/render/render_types.h"

#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// The strings are separate from the C++ names: renaming a member leaves its registered name
// unchanged, and a new member is not registered until it is added to its chain.
void RegisterRenderTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("background", &Camera::background)
        .Field("depth", &Camera::depth);
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field<int>("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace engine
