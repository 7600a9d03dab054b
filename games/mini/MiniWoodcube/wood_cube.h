#pragma once
// One wood cube: a piece of the drag pattern (it lets go of its drag joint on the pointer
// release), knocks when it meets another cube or a wall, and carries two soft shadows.
//
// Each frame, after the release check, with p the cube's world position and s = shadowSize:
// shadow0 goes to (p.x - 0.5 s, p.y - 1.5 s, p.z + 0.8) and shadow1 to (p.x + 0.5 s,
// p.y + 1.5 s, p.z + 0.9), both at the cube's world rotation (farther from the camera than the
// cube, so drawn under it). When a contact begins, audio1 knocks at the contact's relative speed
// (Mini::ContactSound::Knock: silent up to 5, then volume speed / 30).

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace MiniWoodcube {

class WoodCube : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> shadow0;
    engine::Ref<engine::SceneObject> shadow1;
    // The knock: the cube's own audio source, fetched on the first frame.
    engine::Ref<engine::AudioSource> audio1;
    // Shadow offset unit, world units.
    float shadowSize = 0.06f;

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    // Places the two shadows for the cube's current pose.
    void PlaceShadows();

    static void Register();

private:
    // What the shadows were last placed for.
    uint64_t mPlacedVersion = 0;
    float mPlacedSize = 0;
    const engine::SceneObject* mPlaced0 = nullptr;
    const engine::SceneObject* mPlaced1 = nullptr;
};

}  // namespace MiniWoodcube
