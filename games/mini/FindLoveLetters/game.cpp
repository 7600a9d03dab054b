/*
 * Deals an overlapping pile of envelopes, waits for the finger to grab the marked one, pays gold
 * and deals again after a delay. FitView runs first, in OnCreate, because the deal in OnStart
 * reads the camera size and wall faces it leaves behind; OnFrame repeats it before the drag step.
 * Grabs arrive in OnGrab, where mIsFound blocks a second payment until InitLetters has finished a
 * new pile. The letter layer's collision setting belongs to the whole world, so OnCreate saves it
 * and OnDestroy restores it.
 */
#include "games/mini/FindLoveLetters/game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "games/mini/FindLoveLetters/letter.h"
#include "support/utils.h"

namespace FindLoveLetters {

namespace {

bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

float Game::Random01() {
    if (App::Utils::instance) return App::Utils::instance->GetRandom();
    return static_cast<float>(GetRandom().Below(100) + 1) / 100.0f;
}

float Game::GetRandomFloat() {
    return Random01() - 0.5f;
}

void Game::InitLetters() {
    engine::SceneObject* container = mLetterContainer.Get();
    if (!mLetterPrefab || !container) return;
    // Counting down keeps the indices still to visit valid even if a child leaves the list.
    for (size_t i = container->ChildCount(); i-- > 0;) GetScene().Destroy(container->Child(i));

    const engine::Camera* camera = mCamera.Get();
    const float h = camera ? camera->orthographicSize : mViewSize.y / 2;
    for (int i = 0; i < kLetterCount; ++i) {
        engine::SceneObject* envelope = engine::Instantiate(GetEngine(), *mLetterPrefab, container);
        if (!envelope) return;  // the template's own error line says why
        Letter* letter = envelope->GetComponent<Letter>();
        // Must come before the tip is set below, since this call picks the sprite the tip shows.
        if (letter) letter->SetIsLoveLetter(i == 0);
        // Named by their place in the pile (Letter99 on top), so a dump or a bench finds them.
        envelope->SetName(i == 0 ? std::string(kLoveLetterName) : "Letter" + std::to_string(i));
        if (i == 0) {
            if (engine::Image* tip = mLetterTip.Get())
                if (letter) tip->SetSprite(letter->GetLetterSprite());
        }
        // Separate statements fix the order of the three draws.
        const float a = Random01();
        const float x = GetRandomFloat();
        const float y = GetRandomFloat();
        // At aspect 0.45 the fitted h is 3.75 / 0.45 = 8.33, so x = 0.5 gives 4.17, past the wall
        // at 3.75; the clamp brings it back to 3.5.
        engine::Vec3 at{x * h, y * kPileHeight + kPileOffsetY, -kLayerStep * static_cast<float>(i)};
        // Only on screens narrower than the design do the walls come inside the pile's spread.
        if (mInner.x > kEdgeMargin)
            at.x = std::clamp(at.x, -mInner.x + kEdgeMargin, mInner.x - kEdgeMargin);
        // std::clamp needs a low bound not above the high one, so y is left alone when the walls
        // stand two margins apart or less, as they do before any fit.
        if (mInner.y - mInnerBottom > 2 * kEdgeMargin)
            at.y = std::clamp(at.y, mInnerBottom + kEdgeMargin, mInner.y - kEdgeMargin);
        envelope->SetEulerAngles({0, 0, a * 360});
        envelope->SetPosition(at);
    }
    mIsFound = false;
}

void Game::OnGrab(engine::Body2D& body, engine::DragJoint2D& /*joint*/) {
    Letter* letter = body.Owner().GetComponent<Letter>();
    if (!letter) return;  // a body without a Letter never counts
    letter->Rustle();
    if (mIsFound || !letter->IsLoveLetter()) return;
    mIsFound = true;
    if (auto* found = Owner().GetComponent<engine::AudioSource>()) found->Play();
    // Called by name, so it depends on the Method entry in Register.
    CallLater("InitLetters", kRedealDelay);
    if (App::AppManager::instance) App::AppManager::instance->ChangeGold(kReward);
}

// Widens or heightens the design view to the screen's aspect, then places camera, walls and
// background from the result. At 16:9 half.y stays 6.67 and half.x grows from 3.75 to 11.86.
void Game::FitView() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !Positive(mViewSize.x) || !Positive(mViewSize.y)) return;
    const float aspect = camera->Aspect();
    // Only a new aspect refits; a later change to mViewSize or mTopInset waits until the shape
    // changes too.
    if (aspect == mFittedAspect) return;
    mFittedAspect = aspect;
    engine::Vec2 half{mViewSize.x / 2, mViewSize.y / 2};
    // Narrower than the view: keep its width and show more height; wider: the other way round.
    if (Positive(aspect)) {
        if (aspect < mViewSize.x / mViewSize.y)
            half.y = half.x / aspect;
        else
            half.x = half.y * aspect;
    }
    camera->orthographicSize = half.y;

    const engine::Vec3 eye = camera->Owner().Position();
    const engine::Canvas* canvas = mTipCanvas.Get();
    const float pixels = (std::isfinite(mTopInset) ? std::max(mTopInset, 0.0f) : 0.0f) *
                         (canvas ? canvas->ScaleFactor() : 1.0f);
    // Computed after the new orthographicSize is set, because that decides how much world a pixel
    // covers. With 130 pixels at 0.01 units each the inset is 1.3, and the top wall's face drops
    // from 6.67 to 5.37.
    const float inset = std::clamp(pixels * camera->UnitsPerPixel(), 0.0f, half.y);
    mInner = {half.x, half.y - inset};
    mInnerBottom = -half.y;
    const auto place = [&](const engine::Ref<engine::SceneObject>& wall, float x, float y) {
        if (engine::SceneObject* o = wall.Get())
            o->SetPosition({eye.x + x, eye.y + y, o->Position().z});
    };
    // Walls are placed by their centre, so each goes half a thickness beyond its edge: 3.75 + 5 =
    // 8.75 from the camera for the right one.
    const float t = kWallHalfThickness;
    place(mWallLeft, -half.x - t, 0);
    place(mWallRight, half.x + t, 0);
    place(mWallTop, 0, mInner.y + t);
    place(mWallBottom, 0, mInnerBottom - t);

    engine::SpriteRenderer* background = mBackground.Get();
    if (!background || !background->sprite) return;
    engine::SceneObject& o = background->Owner();
    const engine::Bounds bounds = background->WorldBounds();
    const engine::Vec3 at = o.Position();
    // The picture must reach each edge from where it stands, not only match the view's size.
    const float needX = half.x + std::fabs(at.x - eye.x), needY = half.y + std::fabs(at.y - eye.y);
    // WorldBounds already includes the current scale, so the factor multiplies what earlier fits
    // left. The 1e-3 floor avoids dividing by a zero extent.
    const float grow = std::max({1.0f, needX / std::max(bounds.extents.x, 1e-3f),
                                 needY / std::max(bounds.extents.y, 1e-3f)});
    o.SetLocalScale(o.LocalScale() * grow);
}

void Game::OnCreate() {
    FitView();
    if (mLetterLayer >= 0 && mLetterLayer < engine::kLayerCount) {
        engine::LayerMatrix& layers = GetEngine().GetSubsystem<engine::Physics2D>().Layers();
        // Read before pairing is switched off, as this is the value OnDestroy puts back.
        mLayerPaired = layers.Collide(mLetterLayer, mLetterLayer);
        layers.SetCollide(mLetterLayer, mLetterLayer, false);
        mLayerChanged = true;
    }
}

void Game::OnStart() {
    if (auto* found = Owner().GetComponent<engine::AudioSource>()) found->SetPlayOnAwake(false);
    InitLetters();
}

void Game::OnFrame() {
    FitView();  // the window may change shape; a float compare when it does not
    DragStep();
}

void Game::OnDestroy() {
    // The matrix belongs to the world, which outlives the toy: the next toy finds it as it was.
    if (!mLayerChanged) return;
    GetEngine().GetSubsystem<engine::Physics2D>().Layers().SetCollide(mLetterLayer, mLetterLayer,
                                                                      mLayerPaired);
    mLayerChanged = false;
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("FindLoveLetters.Game");
    Mini::DragGame::DragFields(type)
        .Field("mLetterPrefab", &Game::mLetterPrefab)
        .Field("mLetterContainer", &Game::mLetterContainer)
        .Field("mLetterTip", &Game::mLetterTip)
        .Field("mIsFound", &Game::mIsFound)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mTopInset", &Game::mTopInset)
        .Field("mTipCanvas", &Game::mTipCanvas)
        .Field("mWallLeft", &Game::mWallLeft)
        .Field("mWallRight", &Game::mWallRight)
        .Field("mWallTop", &Game::mWallTop)
        .Field("mWallBottom", &Game::mWallBottom)
        .Field("mBackground", &Game::mBackground)
        .Field("mLetterLayer", &Game::mLetterLayer)
        .Method("InitLetters", &Game::InitLetters);
}

}  // namespace FindLoveLetters
