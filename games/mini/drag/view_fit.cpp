/*
 * Turns a wanted length of the screen's short side into a camera size, and frames a rectangle with
 * walls. The half extents that FitShortSide returns have the form PlaceWalls takes as `h`.
 */
#include "games/mini/drag/view_fit.h"

#include <algorithm>

#include "engine/physics2d/collider2d.h"

namespace Mini {

engine::Vec2 ViewFit::FitShortSide(engine::Camera& camera, float shortSide) {
    const float aspect = camera.Aspect();
    const float halfShort = std::max(shortSide, 1.0f) * 0.5f;
    // With shortSide 10, aspect 0.5 gives a half height of 5 / 0.5 = 10 and the result {5, 10};
    // aspect 2 gives {10, 5}.
    const float halfHeight = aspect < 1 ? halfShort / aspect : halfShort;
    camera.orthographicSize = halfHeight;
    return {halfHeight * aspect, halfHeight};
}

void ViewFit::PlaceWalls(std::span<const engine::Ref<engine::SceneObject>> walls,
                         engine::Vec2 c, engine::Vec2 h, float thickness) {
    const float t = std::max(thickness, 0.1f);
    const engine::Vec2 centres[4] = {{c.x - h.x - t / 2, c.y},
                                     {c.x + h.x + t / 2, c.y},
                                     {c.x, c.y - h.y - t / 2},
                                     {c.x, c.y + h.y + t / 2}};
    // With h {5, 10} and t 1, the side walls are 22 tall and the others 12 wide, so both cover the
    // corner squares.
    const engine::Vec2 sizes[4] = {
        {t, 2 * (h.y + t)}, {t, 2 * (h.y + t)}, {2 * (h.x + t), t}, {2 * (h.x + t), t}};
    for (size_t i = 0; i < walls.size() && i < 4; ++i) {
        engine::SceneObject* wall = walls[i].Get();
        if (!wall) continue;
        wall->SetPosition({centres[i].x, centres[i].y, wall->Position().z});
        wall->SetRotation({});
        wall->SetLocalScale({1, 1, 1});
        if (auto* box = wall->GetComponent<engine::BoxCollider2D>()) box->SetSize(sizes[i]);
    }
}

}  // namespace Mini
