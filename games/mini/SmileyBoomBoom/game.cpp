/*
 * Turns touch input into the hand's position and the ball's release, and fits camera, walls and
 * background to the screen's shape. OnFrame refits first, so the touch point is converted with the
 * current camera size. It then moves the hand or asks the ball to shoot, and last derives the
 * sound volume and the ring's visibility from the result. mIshold carries the held finger from one
 * frame to the next.
 */
#include "games/mini/SmileyBoomBoom/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/input/input.h"

namespace SmileyBoomBoom {

namespace {

bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("SmileyBoomBoom.Game")
        .Field("mBall", &Game::mBall)
        .Field("mCamera", &Game::mCamera)
        .Field("mHand", &Game::mHand)
        .Field("mIshold", &Game::mIshold)
        .Field("mAudio", &Game::mAudio)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mWallLeft", &Game::mWallLeft)
        .Field("mWallRight", &Game::mWallRight)
        .Field("mWallTop", &Game::mWallTop)
        .Field("mWallBottom", &Game::mWallBottom)
        .Field("mBackground", &Game::mBackground)
        .Field("mHandRing", &Game::mHandRing);
}

engine::Vec2 Game::VisibleHalfSize(engine::Vec2 view, float aspect) {
    if (!Positive(view.x) || !Positive(view.y)) return {};
    const engine::Vec2 half{view.x * 0.5f, view.y * 0.5f};
    if (!Positive(aspect)) return half;
    // Narrower than the view: keep its width and show more height; wider: the other way round.
    if (aspect < view.x / view.y) return {half.x, half.x / aspect};
    return {half.y * aspect, half.y};
}

void Game::OnCreate() {
    FitView();
}

void Game::OnStart() {
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
    if (engine::SpriteRenderer* ring = mHandRing.Get()) ring->SetEnabled(false);
}

void Game::FitView() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (aspect == mFittedAspect) return;
    const engine::Vec2 half = VisibleHalfSize(mViewSize, aspect);
    if (!Positive(half.x) || !Positive(half.y)) return;
    // Recorded only once the halves are usable, so a failed fit is tried again on the next frame.
    mFittedAspect = aspect;
    camera->orthographicSize = half.y;

    const auto place = [](const engine::Ref<engine::SceneObject>& wall, float x, float y) {
        if (engine::SceneObject* o = wall.Get()) o->SetPosition({x, y, o->Position().z});
    };
    const float t = kWallHalfThickness;
    // The wall's centre sits half its thickness outside the edge: with half.x = 4 it goes to -4.5,
    // and its inner face to -4.
    place(mWallLeft, -half.x - t, 0);
    place(mWallRight, half.x + t, 0);
    place(mWallTop, 0, half.y + t);
    place(mWallBottom, 0, -half.y - t);

    engine::SpriteRenderer* background = mBackground.Get();
    if (!background || !background->GetSprite()) return;
    engine::SceneObject& o = background->Owner();
    // The scale is read once, since later fits would find it already multiplied by grow.
    if (!mBackgroundRead) {
        mBackgroundRead = true;
        mBackgroundScale = o.LocalScale().x;
    }
    // From the picture's own size, so a later change of shape can shrink it again.
    o.SetLocalScale({mBackgroundScale, mBackgroundScale, 1});
    const engine::Bounds bounds = background->WorldBounds();
    const engine::Vec3 at = o.Position();
    // A background off centre has to reach further on one side: with half.x = 4 and at.x = 1 it
    // needs an extent of 5, so an extent of 4 grows by 1.25.
    const float needX = half.x + std::fabs(at.x), needY = half.y + std::fabs(at.y);
    const float grow = std::max({1.0f, needX / std::max(bounds.extents.x, 1e-3f),
                                 needY / std::max(bounds.extents.y, 1e-3f)});
    o.SetLocalScale({mBackgroundScale * grow, mBackgroundScale * grow, 1});
}

engine::Vec2 Game::TouchPoint() const {
    const engine::Camera* camera = mCamera.Get();
    if (!camera) return {};
    const engine::Vec2 p = GetInput().PointerPosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
    return {world.x, world.y};
}

void Game::OnFrame() {
    FitView();  // the window may change shape; a float compare when it does not
    const engine::Vec2 touch = TouchPoint();
    engine::Input& input = GetInput();
    engine::SceneObject* hand = mHand.Get();
    Ball* ball = mBall.Get();
    if (input.TouchCount() == 0) {
        // The flag is cleared with the release, so each hold asks for one shot. The ball shoots
        // with the pull it stored itself, not with the hand's position, which is reset just below.
        if (mIshold) {
            mIshold = false;
            if (ball) ball->TryBoom();
        }
        if (hand) hand->SetPosition({0, 0, 0});
    } else {
        const engine::TouchPhase phase = input.GetTouch(0).phase;
        if (phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved) {
            if (hand) hand->SetPosition({touch.x, touch.y, 0});
            mIshold = true;
        }
    }
    if (engine::AudioSource* audio = mAudio.Get())
        audio->SetVolume(StretchVolume(ball ? ball->GetBoomForce() : 0));
    if (engine::SpriteRenderer* ring = mHandRing.Get())
        if (ring->IsEnabled() != mIshold) ring->SetEnabled(mIshold);
}

}  // namespace SmileyBoomBoom
