/*
 * Runs a cube's part in the drag, its knock and its shadows. Each frame the release check comes
 * first, then the shadows are placed from the resulting pose. Placement is skipped while the pose,
 * the offset size and both shadow objects match those of the last placement.
 */
#include "games/mini/MiniWoodcube/wood_cube.h"

#include "engine/core/reflection.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"

namespace MiniWoodcube {

void WoodCube::OnStart() {
    audio1 = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void WoodCube::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
    PlaceShadows();
}

void WoodCube::PlaceShadows() {
    // A cube at rest leaves its shadows where they are, so resting cubes move nothing.
    const uint64_t version = Owner().TransformVersion();
    // The pointers are compared too, so a shadow assigned while the cube rests still gets placed.
    if (version == mPlacedVersion && shadowSize == mPlacedSize && shadow0.Get() == mPlaced0 &&
        shadow1.Get() == mPlaced1)
        return;
    mPlacedVersion = version;
    mPlacedSize = shadowSize;
    mPlaced0 = shadow0.Get();
    mPlaced1 = shadow1.Get();
    const engine::Vec3 p = Owner().Position();
    const engine::Quat r = Owner().Rotation();
    const float s = shadowSize;
    if (engine::SceneObject* a = shadow0.Get()) {
        // The offsets are along world axes, so the shadows fall the same way however the cube is
        // turned. At s = 0.06 this one sits 0.03 left and 0.09 down.
        a->SetPosition({p.x - 0.5f * s, p.y - 1.5f * s, p.z + 0.8f});
        a->SetRotation(r);
    }
    if (engine::SceneObject* b = shadow1.Get()) {
        // The mirrored offset, 0.03 right and 0.09 up at s = 0.06, and 0.1 deeper in z so the two
        // shadows do not share a plane.
        b->SetPosition({p.x + 0.5f * s, p.y + 1.5f * s, p.z + 0.9f});
        b->SetRotation(r);
    }
}

void WoodCube::OnContactBegin(const engine::Contact2D& contact) {
    Mini::ContactSound::Knock(audio1.Get(), Mini::ContactSound::Speed(contact));
}

void WoodCube::Register() {
    engine::TypeRegistry::Global()
        .Add<WoodCube>("MiniWoodcube.WoodCube")
        .Field("shadow0", &WoodCube::shadow0)
        .Field("shadow1", &WoodCube::shadow1)
        .Field("audio1", &WoodCube::audio1)
        .Field("shadowSize", &WoodCube::shadowSize);
}

}  // namespace MiniWoodcube
