/*
 * Counts a pod's peas and slides the pod in and out. OnBirth sets up the arrival and OnPeaDrop the
 * departure; both only store a target and a flag, and OnFrame does the moving. The last pea also
 * makes the controller send a successor, so the old pod leaves while the new one arrives.
 */
#include "games/mini/MiniPea/pea_group.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "games/mini/MiniPea/game.h"

namespace MiniPea {

// At 60 frames a second this is 0.1. From dt = 1/6 s upwards it stays at 1, so a long frame lands
// on the target and never overshoots.
float PeaGroup::SlideFraction(float dt) {
    return std::clamp(6 * dt, 0.0f, 1.0f);
}

// Covers a share of the remaining gap, not a fixed distance: at 0.1 a frame, a gap of 1 shrinks to
// 0.9, then 0.81.
engine::Vec3 PeaGroup::Slide(engine::Vec3 from, engine::Vec3 to, float dt) {
    return from + (to - from) * SlideFraction(dt);
}

float PeaGroup::PlaceScale(int index) {
    return index == 1 ? 1.0f : 0.9f;
}

void PeaGroup::OnPeaDrop() {
    // The old count is tested, so only the step from 1 to 0 starts the departure; further calls
    // just take the count below zero.
    const int before = mPeaCount--;
    if (before != 1) return;
    if (Game::Instance) Game::Instance->SendNewPeaGroup(mIndex);
    const engine::Vec3 at = Owner().LocalPosition();
    mLeavePos = {at.x, at.y - kSlide, at.z};
    mLeaveAni = true;
    // OnFrame applies both slides when both flags are set, so a pod emptied while still arriving
    // would otherwise be pulled back towards its place.
    mBirthAni = false;
    CallLater("DestroySelf", kLife);
}

void PeaGroup::OnBirth(int index) {
    // Both lists are indexed below, so the index must fit the shorter one. A refused index leaves
    // the pod's transform and flags as they were.
    if (index < 0 || static_cast<size_t>(index) >= mPosList.size() ||
        static_cast<size_t>(index) >= mRotationList.size()) {
        engine::Log::Error("MiniPea.PeaGroup: no pod place " + std::to_string(index));
        return;
    }
    mIndex = index;
    mBirthPos = mPosList[static_cast<size_t>(index)];
    engine::SceneObject& self = Owner();
    // Starts kSlide above its place with the same x and z, so the arrival is a straight drop.
    self.SetLocalPosition({mBirthPos.x, mBirthPos.y + kSlide, mBirthPos.z});
    self.SetLocalRotation(
        engine::Quat::FromEuler({0, 0, mRotationList[static_cast<size_t>(index)]}));
    const float s = PlaceScale(index);
    self.SetLocalScale({s, s, s});
    mBirthAni = true;
}

void PeaGroup::DestroySelf() {
    GetScene().Destroy(&Owner());
}

void PeaGroup::OnFrame() {
    if (!mBirthAni && !mLeaveAni) return;
    engine::SceneObject& self = Owner();
    const engine::Vec3 from = self.Position();
    const float dt = GetTime().deltaTime;
    engine::Vec3 to = from;
    if (mBirthAni) to = Slide(to, mBirthPos, dt);
    if (mLeaveAni) to = Slide(to, mLeavePos, dt);
    // A pod at rest keeps its transform untouched, so its peas' colliders are not rebuilt.
    if (!(to == from)) self.SetPosition(to);
}

void PeaGroup::Register() {
    engine::TypeRegistry::Global()
        .Add<PeaGroup>("MiniPea.PeaGroup")
        .Field("mIndex", &PeaGroup::mIndex)
        .Field("mPeaCount", &PeaGroup::mPeaCount)
        .Field("mBirthAni", &PeaGroup::mBirthAni)
        .Field("mBirthPos", &PeaGroup::mBirthPos)
        .Field("mLeaveAni", &PeaGroup::mLeaveAni)
        .Field("mLeavePos", &PeaGroup::mLeavePos)
        .Field("mPosList", &PeaGroup::mPosList)
        .Field("mRotationList", &PeaGroup::mRotationList)
        .Method("OnPeaDrop", &PeaGroup::OnPeaDrop)
        .Method("OnBirth", &PeaGroup::OnBirth)
        .Method("DestroySelf", &PeaGroup::DestroySelf);
}

}  // namespace MiniPea
