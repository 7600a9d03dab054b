/*
 * Runs the throw-and-score cycle and fits the scene to the window. Each frame FitView runs before
 * DragStep, so dragging works with the current camera size. A counted throw arrives through
 * NextCup, which locks itself, shows the score, celebrates at the old cup, resets the ball and
 * then moves the cup; ReviveResetEnable lifts the lock later.
 */
#include "games/mini/MiniPingPongCup/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace MiniPingPongCup {

Game* Game::instance = nullptr;

namespace {

// False for NaN and infinity as well as for zero and negatives, so the divisions and the camera
// size that depend on it get usable numbers.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

void Game::ResetCup() {
    engine::SceneObject* cup = mCup.Get();
    const int n = static_cast<int>(mCupPositionList.size());
    if (!cup || n == 0) return;
    // The second modulo keeps the index in range for a negative mCupIndex too: with 5 places, 7
    // gives 2 and -1 gives (-1 + 5) % 5 = 4.
    const int i = ((mCupIndex % n) + n) % n;
    cup->SetLocalPosition(mCupPositionList[static_cast<size_t>(i)]);
    // The rotation list may be shorter than the position list; a place without an entry leaves the
    // cup's rotation as it was.
    if (static_cast<size_t>(i) < mCupRotationList.size())
        cup->SetEulerAngles(mCupRotationList[static_cast<size_t>(i)]);
}

void Game::NextCup() {
    if (!mResetEnable) return;
    // Closed before any other work, so a further call returns at the check above until the delayed
    // ReviveResetEnable has run.
    mResetEnable = false;
    ++mCupIndex;
    if (engine::Text* score = mScore.Get()) score->SetText(std::to_string(mCupIndex));

    // The cheer comes from the cup the ball landed in, before the cup moves on.
    if (engine::ParticleEmitter* burst = mScoreBurst.Get()) {
        if (engine::SceneObject* cup = mCup.Get()) {
            const engine::Vec3 at = cup->Position();
            engine::SceneObject& o = burst->Owner();
            // Only x and y follow the cup; the emitter keeps its own depth.
            o.SetPosition({at.x, at.y, o.Position().z});
        }
        burst->Play();
    }
    if (engine::AudioSource* sound = mScoreSound.Get()) sound->Play();

    if (engine::SceneObject* ball = mBall.Get()) {
        if (auto* body = ball->GetComponent<engine::Body2D>()) body->SetVelocity({0, 0});
        ball->SetLocalPosition(kBallStart);
        if (ball->ChildCount() > 0) ball->Child(0)->SetLocalScale(kBallScale);
    }
    // Uses the index already raised above: the first count from 0 makes it 1, the second place in
    // the list.
    ResetCup();
    // The delayed call goes by the name given in Register, so the two strings must stay equal.
    CallLater("ReviveResetEnable", kResetLock);
}

void Game::ReviveResetEnable() {
    mResetEnable = true;
}

// With a view of 7.5 x 11.6 (ratio about 0.647), aspect 0.5 gives halves of (3.75, 7.5) and aspect
// 2 gives (11.6, 5.8).
engine::Vec2 Game::VisibleHalfSize(engine::Vec2 view, float aspect) {
    if (!Positive(view.x) || !Positive(view.y)) return {};
    const engine::Vec2 half{view.x * 0.5f, view.y * 0.5f};
    if (!Positive(aspect)) return half;
    // Narrower than the view: keep its width and show more height; wider: the other way round.
    if (aspect < view.x / view.y) return {half.x, half.x / aspect};
    return {half.y * aspect, half.y};
}

void Game::FitView() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    // The fitted aspect starts at 0, so the first call with a positive aspect goes through.
    if (aspect == mFittedAspect) return;
    const engine::Vec2 half = VisibleHalfSize(mViewSize, aspect);
    // An unusable mViewSize ends here, before the aspect is stored, so camera, walls, score and
    // background stay untouched.
    if (!Positive(half.y)) return;
    mFittedAspect = aspect;
    camera->orthographicSize = half.y;
    const engine::Vec3 eye = camera->Owner().Position();

    const auto place = [](const engine::Ref<engine::SceneObject>& wall, float x, float y) {
        if (engine::SceneObject* o = wall.Get()) o->SetPosition({x, y, o->Position().z});
    };
    const float t = kWallHalfThickness;
    // A wall's centre sits half a thickness outside the edge, which puts its inner face on the
    // edge: with the eye at x = 0 and a half width of 3.75, the left wall goes to -4.25.
    place(mWallLeft, eye.x - half.x - t, eye.y);
    place(mWallRight, eye.x + half.x + t, eye.y);
    place(mWallTop, eye.x, eye.y + half.y + t);

    if (engine::Text* score = mScore.Get()) {
        if (auto* rect = score->Owner().GetComponent<engine::RectTransform>()) {
            // A square screen (aspect 1) takes the wide anchor.
            const engine::Vec2 anchor = aspect < 1 ? mScoreAnchorTall : mScoreAnchorWide;
            rect->anchorMin = anchor;
            rect->anchorMax = anchor;
        }
    }

    engine::SpriteRenderer* background = mBackground.Get();
    if (!background || !background->sprite) return;
    engine::SceneObject& o = background->Owner();
    // Measured at the authored size, so a later, smaller view shrinks it back.
    o.SetLocalScale(o.LocalScale() * (1 / mBackgroundGrow));
    const engine::Bounds bounds = background->WorldBounds();
    const engine::Vec3 at = o.Position();
    // The background may sit off the camera's centre, so that offset is added to the half view:
    // 3.75 with an offset of 1 needs 4.75, and an extent of 3.8 then asks for a growth of 1.25 on
    // that axis.
    const float needX = half.x + std::fabs(at.x - eye.x), needY = half.y + std::fabs(at.y - eye.y);
    // The larger ratio wins so that both axes are covered; the lower limit on the extents keeps a
    // picture without size from dividing by zero.
    mBackgroundGrow = std::max({1.0f, needX / std::max(bounds.extents.x, 1e-3f),
                                needY / std::max(bounds.extents.y, 1e-3f)});
    o.SetLocalScale(o.LocalScale() * mBackgroundGrow);
}

void Game::OnStart() {
    instance = this;
    FitView();
    ResetCup();
}

void Game::OnFrame() {
    FitView();  // the window may change shape; a float compare when it does not
    DragStep();
}

void Game::OnDestroy() {
    // Cleared only while it still points here, so a toy that has since taken over the pointer
    // stays reachable.
    if (instance == this) instance = nullptr;
}

// The collider plays no part; the body's kind alone decides.
Game::Hit Game::Accept(engine::Collider2D&, engine::Body2D& body) {
    return body.Kind() == engine::BodyKind::Dynamic ? Hit::Grab : Hit::Ignore;
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniPingPongCup.Game");
    // DragFields adds the inherited drag fields and hands back the type entry, so the chain goes
    // on with this toy's own.
    Mini::DragGame::DragFields(type)
        .Field("mLine", &Game::mLine)
        .Field("mCup", &Game::mCup)
        .Field("mBall", &Game::mBall)
        .Field("mScore", &Game::mScore)
        .Field("mCupIndex", &Game::mCupIndex)
        .Field("mCupPositionList", &Game::mCupPositionList)
        .Field("mCupRotationList", &Game::mCupRotationList)
        .Field("mResetEnable", &Game::mResetEnable)
        .Field("mScoreSound", &Game::mScoreSound)
        .Field("mScoreBurst", &Game::mScoreBurst)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mWallLeft", &Game::mWallLeft)
        .Field("mWallRight", &Game::mWallRight)
        .Field("mWallTop", &Game::mWallTop)
        .Field("mBackground", &Game::mBackground)
        .Field("mScoreAnchorTall", &Game::mScoreAnchorTall)
        .Field("mScoreAnchorWide", &Game::mScoreAnchorWide)
        .Method("ResetCup", &Game::ResetCup)
        .Method("NextCup", &Game::NextCup)
        .Method("ReviveResetEnable", &Game::ReviveResetEnable);
}

}  // namespace MiniPingPongCup
