#include "games/mini/MiniLotus/lotus.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/drag/drag_game.h"
#include "support/utils.h"

namespace MiniLotus {

namespace {

// Without the shared source (a toy opened on its own) every draw is 1: the largest leaf, and no
// flower, rather than a fault.
float Draw() {
    return App::Utils::instance ? App::Utils::instance->GetRandom() : 1.0f;
}

}  // namespace

bool Lotus::KeepsFlower(float r1) {
    return !(static_cast<double>(r1) > 0.8);
}

engine::Color Lotus::TintFor(float r2) {
    if (r2 > 0.66f) return kPink;
    if (r2 > 0.33f) return kYellow;
    return kWhite;
}

void Lotus::OnStart() {
    mBody = engine::Ref<engine::Body2D>(Owner().GetComponent<engine::Body2D>());
    const float s = Draw() * kSizeRange + kMinSize;
    if (engine::SceneObject* holder = Owner().Parent()) holder->SetLocalScale({s, s, s});
    RefitCollider();
    engine::SceneObject* flower = Owner().ChildCount() > 0 ? Owner().Child(0) : nullptr;
    if (!KeepsFlower(Draw())) {
        if (flower) GetScene().Destroy(flower);
        return;
    }
    const engine::Color tint = TintFor(Draw());
    if (flower)
        if (auto* picture = flower->GetComponent<engine::SpriteRenderer>()) picture->SetColor(tint);
}

void Lotus::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
    PlaceShadow();
    if (mScale < 1) {
        mScale += kGrowthStep;
        Owner().SetLocalScale({mScale, mScale, mScale});
        RefitCollider();
    }
    if (engine::SceneObject* shadow = mShadow.Get())
        if (shadow->LocalScale() != Owner().LocalScale())
            shadow->SetLocalScale(Owner().LocalScale());
}

void Lotus::PlaceShadow() {
    engine::SceneObject* shadow = mShadow.Get();
    if (!shadow) return;
    // A leaf at rest leaves its shadow where it is, so a still pond moves nothing.
    const uint64_t version = Owner().TransformVersion();
    if (version == mPlacedVersion && shadowSize == mPlacedSize && shadow == mPlacedShadow) return;
    const engine::Vec3 p = Owner().Position();
    const float s = shadowSize;
    shadow->SetPosition({p.x - 0.5f * s, p.y - 1.5f * s, p.z + 1});
    shadow->SetRotation(Owner().Rotation());
    mPlacedVersion = Owner().TransformVersion();
    mPlacedSize = s;
    mPlacedShadow = shadow;
}

void Lotus::RefitCollider() {
    // Shapes take their object's scale only when rebuilt, and setting any of a collider's
    // settings rebuilds it: the leaf's outline then matches the leaf as drawn, so a growing leaf
    // does not push its neighbours from beyond its edge. At scale 0 there is no shape to make;
    // the old one stays until the first step of growth.
    if (!(Owner().LossyScale().x > 0)) return;
    if (auto* collider = Owner().GetComponent<engine::Collider2D>())
        collider->SetOffset(collider->Offset());
}

void Lotus::ResetStatus() {
    if (engine::Body2D* body = mBody.Get()) {
        body->SetAngularVelocity(0);
        body->SetVelocity({0, 0});
    }
    Owner().SetLocalPosition({0, 0, -1});
    Owner().SetLocalRotation({});
    Owner().SetLocalScale({0, 0, 0});
    mScale = 0;
}

void Lotus::Register() {
    engine::TypeRegistry::Global()
        .Add<Lotus>("MiniLotus.Lotus")
        .Field("mShadow", &Lotus::mShadow)
        .Field("mBody", &Lotus::mBody)
        .Field("shadowSize", &Lotus::shadowSize)
        .Field("mScale", &Lotus::mScale)
        .Method("ResetStatus", &Lotus::ResetStatus);
}

}  // namespace MiniLotus
