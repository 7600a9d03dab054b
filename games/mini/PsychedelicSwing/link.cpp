/*
 * Keeps a link moving by pushing it between two named trigger zones. F1 sets a flag and F2 uses it
 * up, so the order of the zones decides whether a push can happen.
 */
#include "games/mini/PsychedelicSwing/link.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"

namespace PsychedelicSwing {

void Link::Register() {
    engine::TypeRegistry::Global()
        .Add<Link>("PsychedelicSwing.Link")
        .Field("mWillForce", &Link::mWillForce)
        .Field("mBody", &Link::mBody)
        .Field("mAudio", &Link::mAudio);
}

void Link::OnStart() {
    mBody = engine::Ref<engine::Body2D>(Owner().GetComponent<engine::Body2D>());
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
    if (engine::Body2D* body = mBody.Get()) body->SetVelocity(kStartVelocity);
}

void Link::OnTriggerEnter(engine::Collider2D& other) {
    const std::string& zone = other.Owner().Name();
    if (zone == "F1") mWillForce = true;
    if (zone != "F2" || !mWillForce) return;
    // Disarmed before the speed test, so a fast link spends its pass as well: at x velocity 7 it
    // gets no push and must meet F1 again, while at 5 it is pushed.
    mWillForce = false;
    engine::Body2D* body = mBody.Get();
    if (!body || !(body->Velocity().x < kTopUpBelow)) return;
    body->AddForce(kPush);
    if (engine::AudioSource* audio = mAudio.Get()) audio->Play();
}

}  // namespace PsychedelicSwing
