/*
 * Builds the sheet, moves the finger's trigger over it and counts what pops. OnStart notes where
 * the trigger rests, fits the camera and lays out the bubbles; after that each frame refits the
 * camera if its aspect changed and sends the trigger after the first touch. Pops come back through
 * AddBroken, which compares mBrokenScreen with mTotal and schedules ResetAllBubbles. The refill
 * depends on those two counting the same bubbles.
 */
#include "games/mini/MiniBubbleWrap/game.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "games/mini/MiniBubbleWrap/bubble.h"

namespace MiniBubbleWrap {

int Game::RowLength(int w, int row) {
    return w - row % 2;
}

engine::Vec3 Game::BubblePosition(int w, int h, int row, int j) {
    const int count = RowLength(w, row);
    // For w = 8, h = 11, row 1 and j = 0 the count is 7, so x = (0 - 3) * 1.25 = -3.75 and y = (1
    // - 5) * 1.08 - 0.1 = -4.42.
    return {(static_cast<float>(j) - static_cast<float>(count - 1) * 0.5f) * kColumnStep,
            (static_cast<float>(row) - static_cast<float>(h - 1) * 0.5f) * kRowStep - kShiftDown,
            0};
}

float Game::FitSize(engine::Vec2 view, float aspect) {
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(aspect > 0)) aspect = 1;
    // The larger of the half heights needed for the view's height and for its width. For 10.6 x
    // 12.8, an aspect of 0.5 gives max(6.4, 10.6) = 10.6 and an aspect of 1 gives max(6.4, 5.3) =
    // 6.4.
    return std::max(view.y / 2, view.x / (2 * aspect));
}

void Game::ResetBrokenShow() {
    engine::Text* text = mBrokenNumber.Get();
    if (!text) return;
    char digits[16];
    // to_chars writes no terminating zero, so the end pointer is what bounds the text.
    const auto end = std::to_chars(digits, digits + sizeof digits, mBrokenTotal).ptr;
    // Short enough for the string's own buffer: a new count costs no allocation.
    text->text.assign(digits, end);
}

void Game::InitBubbles() {
    engine::SceneObject* box = mBox.Get();
    if (!mBubblePrefab || !box) return;
    for (int i = 0; i < mH; ++i) {
        const int count = RowLength(mW, i);
        for (int j = 0; j < count; ++j) {
            engine::SceneObject* bubble = engine::Instantiate(GetEngine(), *mBubblePrefab, box);
            if (!bubble) return;  // the template is broken: its error line is out already
            bubble->SetLocalPosition(BubblePosition(mW, mH, i, j));
            // Counted one by one, so after an early return mTotal still matches the bubbles made.
            // It is not cleared here: a second call would lay another sheet over the first and add
            // to the count.
            ++mTotal;
        }
    }
}

void Game::AddBroken() {
    ++mBrokenTotal;
    ++mBrokenScreen;
    ResetBrokenShow();
    // The refill is named by a string, which must stay the same as the name given in Register.
    if (mBrokenScreen >= mTotal) CallLater("ResetAllBubbles", kRefillDelay);
}

void Game::ResetAllBubbles() {
    mBrokenScreen = 0;
    if (engine::SceneObject* box = mBox.Get()) {
        for (size_t i = 0; i < box->ChildCount(); ++i)
            if (Bubble* bubble = box->Child(i)->GetComponent<Bubble>()) bubble->InitRandomState();
    }
    // A trigger left resting on a bubble would never enter it again: a tap there would not pop.
    if (engine::SceneObject* trigger = mTrigger.Get()) {
        // Both the position and the body's target are set: a move still pending from FollowFinger
        // could otherwise carry the trigger back over the sheet.
        trigger->SetPosition(mTriggerRest);
        if (auto* body = trigger->GetComponent<engine::Body2D>())
            body->MoveTo({mTriggerRest.x, mTriggerRest.y});
    }
}

void Game::FitCamera() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !(mViewSize.x > 0) || !(mViewSize.y > 0)) return;
    const float aspect = camera->Aspect();
    // mFittedAspect starts at 0, so the first positive aspect is always fitted.
    if (aspect == mFittedAspect) return;
    mFittedAspect = aspect;
    camera->orthographicSize = FitSize(mViewSize, aspect);
    // Comes after the new size, which the cover test reads. The test is made only from here, so a
    // film moved or recoloured later is judged at the next change of aspect.
    HideCoveredBackdrop();
}

void Game::HideCoveredBackdrop() {
    const engine::Camera* camera = mCamera.Get();
    engine::SpriteRenderer* backdrop = mBackdrop.Get();
    const engine::SpriteRenderer* film = mFilm.Get();
    if (!camera || !backdrop) return;
    bool covered = false;
    // A tint with alpha below 1 would let the backdrop show through, so such a film never counts
    // as covering.
    if (film && film->IsEnabled() && film->GetSprite() && film->GetColor().a >= 1) {
        const engine::Vec3 eye = camera->Owner().Position(), at = film->Owner().Position();
        const engine::Vec3 scale = film->Owner().LossyScale();
        const engine::Vec2 size = film->GetSprite()->SizeInUnits();
        const float halfH = camera->orthographicSize, halfW = halfH * camera->Aspect();
        // Half the film's size less its offset from the camera is its reach on the shorter side:
        // 12 wide and 1 off centre reaches 5, which must be at least halfW. Rotation is not taken
        // into account.
        covered = size.x * std::fabs(scale.x) / 2 - std::fabs(at.x - eye.x) >= halfW &&
                  size.y * std::fabs(scale.y) / 2 - std::fabs(at.y - eye.y) >= halfH;
    }
    backdrop->SetEnabled(!covered);
}

void Game::FollowFinger() {
    engine::Input& input = GetInput();
    if (input.TouchCount() < 1) return;
    const engine::Touch& touch = input.GetTouch(0);
    // A finger held still gives no new target, so after a refill it does not call the trigger back
    // until it moves.
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved)
        return;
    engine::Camera* camera = mCamera.Get();
    engine::SceneObject* trigger = mTrigger.Get();
    engine::Body2D* body = trigger ? trigger->GetComponent<engine::Body2D>() : nullptr;
    if (!camera || !body) return;
    const engine::Vec3 at = trigger->Position();
    // The trigger's own depth goes back in with the touch, so the world point is found at the
    // trigger's distance from the camera.
    const float depth = camera->WorldToScreenPoint(at).z;
    const engine::Vec3 world =
        camera->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
    const engine::Vec2 to{world.x, world.y};
    // A swept move stops 2 units short of a finger that went down (or moved) farther away, which
    // would leave the trigger over a bubble the finger never touched: such a finger is met at
    // once. The move still names the target so no earlier one is pending.
    if ((to - body->Position()).Length() > kLongestSweep) trigger->SetPosition({to.x, to.y, at.z});
    body->MoveTo(to);
}

void Game::OnStart() {
    // Noted before any touch can move the trigger, because ResetAllBubbles sends it back to this
    // place.
    if (const engine::SceneObject* trigger = mTrigger.Get()) mTriggerRest = trigger->Position();
    FitCamera();
    ResetBrokenShow();
    InitBubbles();
}

void Game::OnFrame() {
    FitCamera();  // the window may change shape; a float compare when it does not
    FollowFinger();
}

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("MiniBubbleWrap.Game")
        .Field("mCamera", &Game::mCamera)
        .Field("mBox", &Game::mBox)
        .Field("mBubblePrefab", &Game::mBubblePrefab)
        .Field("mTrigger", &Game::mTrigger)
        .Field("mBrokenNumber", &Game::mBrokenNumber)
        .Field("mBrokenTotal", &Game::mBrokenTotal)
        .Field("mBrokenScreen", &Game::mBrokenScreen)
        .Field("mW", &Game::mW)
        .Field("mH", &Game::mH)
        .Field("mTotal", &Game::mTotal)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mFilm", &Game::mFilm)
        .Field("mBackdrop", &Game::mBackdrop)
        .Method("ResetBrokenShow", &Game::ResetBrokenShow)
        .Method("InitBubbles", &Game::InitBubbles)
        .Method("AddBroken", &Game::AddBroken)
        .Method("ResetAllBubbles", &Game::ResetAllBubbles);
}

}  // namespace MiniBubbleWrap
