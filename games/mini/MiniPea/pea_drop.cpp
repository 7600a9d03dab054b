/*
 * Flies and fades a loose pea once PlaceAndRun has set it going; OnFrame does nothing while mAni
 * is false. The flight borrows PeaGroup::Slide, so it is fast at first and slows towards the
 * target.
 */
#include "games/mini/MiniPea/pea_drop.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniPea/pea_group.h"

namespace MiniPea {

void PeaDrop::PlaceAndRun(float x, float y) {
    engine::SceneObject& self = Owner();
    self.SetLocalPosition({x, y, -1});
    // Read after the local position is set, since the flight's target is measured from the
    // resulting world position.
    const engine::Vec3 p = self.Position();
    mPos = {p.x + kFlight.x, p.y + kFlight.y, -1};
    mAni = true;
    mAge = 0;
    if (engine::AudioSource* audio = self.GetComponent<engine::AudioSource>()) audio->Play();
    // The string must match the method name given in Register.
    CallLater("DestroySelf", kLife);
}

void PeaDrop::DestroySelf() {
    GetScene().Destroy(&Owner());
}

void PeaDrop::OnFrame() {
    if (!mAni) return;
    const float dt = GetTime().deltaTime;
    engine::SceneObject& self = Owner();
    const engine::Vec3 from = self.Position();
    const engine::Vec3 to = PeaGroup::Slide(from, mPos, dt);
    if (!(to == from)) self.SetPosition(to);
    mAge += dt;
    // With a life of 1 and mFadeFor 0.4 the fade begins at age 0.6, and at 0.8 alpha is 0.5. The
    // test for 0 also keeps the division valid, and the clamp covers a frame that runs past kLife.
    if (mFadeFor > 0 && mAge > kLife - mFadeFor) {
        if (auto* sprite = self.GetComponent<engine::SpriteRenderer>()) {
            engine::Color c = sprite->GetColor();
            c.a = std::clamp((kLife - mAge) / mFadeFor, 0.0f, 1.0f);
            sprite->SetColor(c);
        }
    }
}

void PeaDrop::Register() {
    engine::TypeRegistry::Global()
        .Add<PeaDrop>("MiniPea.PeaDrop")
        .Field("mAni", &PeaDrop::mAni)
        .Field("mPos", &PeaDrop::mPos)
        .Field("mFadeFor", &PeaDrop::mFadeFor)
        .Method("DestroySelf", &PeaDrop::DestroySelf);
}

}  // namespace MiniPea
