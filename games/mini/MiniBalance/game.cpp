/*
 * Sets up a stone-balancing scene: it fits walls and zones to the visible area, sinks the stone
 * base after a delay and then places a random stone near the top. OnStart measures the screen,
 * lays everything out and schedules FallStoneBase, whose flag lets OnPhysicsStep lower the base a
 * little each step. When the counter reaches its maximum, the flag drops and ShowRandomStone runs.
 * Grabbing a kinematic stone makes it dynamic.
 */
#include "games/mini/MiniBalance/game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/platform/system.h"
#include "support/ortho_camera_adapter.h"
#include "support/utils.h"

namespace MiniBalance {

Game* Game::instance = nullptr;

void Game::ComputeScreenHeight() {
    mScreenHeightHalf = App::OrthoCameraAdapter::HalfHeight(
        engine::system::ScreenWidth(GetEngine()), engine::system::ScreenHeight(GetEngine()));
}

// yoff counts from the bottom edge of the view: with a half height of 5, yoff 0 puts the base at y
// = -5 and yoff -2 at y = -7. Without a base or its body nothing moves.
void Game::AlignStoneBase(float yoff) {
    engine::SceneObject* base = mStoneBase.Get();
    if (!base) return;
    auto* body = base->GetComponent<engine::Body2D>();
    if (!body) return;
    body->MoveTo({base->Position().x, yoff - mScreenHeightHalf});
}

// Only raises the flag; OnPhysicsStep does the lowering. OnStart schedules it by name, so the
// Method entry in Register must match.
void Game::FallStoneBase() {
    mStoneBaseFall = true;
}

void Game::ShowRandomStone() {
    engine::SceneObject* root = mStoneRoot.Get();
    if (mStonePrefab.empty() || !root) {
        engine::Log::Error("MiniBalance.Game: no stone kinds or no stone root, no stone placed");
        return;
    }
    const int count = static_cast<int>(mStonePrefab.size());
    // Without the shell's random source the first kind is used.
    const int index = App::Utils::instance ? App::Utils::instance->GetRandomInt(count) : 0;
    const std::shared_ptr<engine::Template>& kind = mStonePrefab[static_cast<size_t>(index)];
    if (!kind) return;
    if (engine::SceneObject* stone = engine::Instantiate(GetEngine(), *kind, root))
        stone->SetPosition({0, mScreenHeightHalf - 1, 0});
}

void Game::OnStart() {
    instance = this;
    // Comes first because LayOut and AlignStoneBase both read mScreenHeightHalf.
    ComputeScreenHeight();
    LayOut();
    AlignStoneBase(0);
    CallLater("FallStoneBase", kFallDelay);
}

void Game::OnPhysicsStep() {
    if (!mStoneBaseFall) return;
    mStoneBaseFallCurr += kFallPerStep;
    if (mStoneBaseFallCurr >= mStoneBaseFallMax) {
        mStoneBaseFall = false;
        ShowRandomStone();
    }
    // The counter is in hundredths of a world unit, so 200 puts the base 2 units below the bottom
    // edge. This also runs on the step that ends the fall, giving the base its last position.
    AlignStoneBase(mStoneBaseFallCurr / -100);
}

void Game::OnDestroy() {
    // Another Game may have taken the pointer since, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void Game::OnGrab(engine::Body2D& body, engine::DragJoint2D&) {
    // A hovering stone starts to fall with the hand on it.
    if (body.Kind() == engine::BodyKind::Kinematic) body.SetKind(engine::BodyKind::Dynamic);
}

void Game::LayOut() {
    const int sw = engine::system::ScreenWidth(GetEngine());
    const int sh = engine::system::ScreenHeight(GetEngine());
    const float hy = mScreenHeightHalf, hx = App::OrthoCameraAdapter::HalfWidth(sw, sh);
    const float t = std::max(mWallThickness, 0.1f);
    // Rotation and scale are reset so that authored values do not turn or stretch the collider
    // size; z is kept.
    const auto place = [](engine::Ref<engine::SceneObject>& ref, engine::Vec2 at,
                          engine::Vec2 size) {
        engine::SceneObject* o = ref.Get();
        if (!o) return;
        o->SetPosition({at.x, at.y, o->Position().z});
        o->SetRotation({});
        o->SetLocalScale({1, 1, 1});
        if (auto* box = o->GetComponent<engine::BoxCollider2D>()) box->SetSize(size);
    };
    // The walls reach far below the view, so a stone knocked off a tall stack cannot slip out
    // between a wall and the ground zone.
    const float wallLow = hy + mGroundBelowBottom + mGroundHeight + t;
    // With hy 5, t 1, the ground 2 below the view and 1 high, wallLow is 9 and wallHigh 6: the
    // centre lies at -1.5 and the height is 15, spanning -9 to 6.
    const float wallHigh = hy + t;
    place(mWallLeft, {-hx - t / 2, (wallHigh - wallLow) / 2}, {t, wallHigh + wallLow});
    place(mWallRight, {hx + t / 2, (wallHigh - wallLow) / 2}, {t, wallHigh + wallLow});
    // Reaches over the tops of both side walls, which closes the corners.
    place(mWallTop, {0, hy + t / 2}, {2 * (hx + t), t});
    place(mNewStoneZone, {0, hy - mNewZoneBelowTop}, {2 * hx, std::max(mNewZoneHeight, 0.05f)});
    // A little narrower than the view, so it never touches the walls.
    const float groundH = std::max(mGroundHeight, 0.05f);
    place(mGroundZone, {0, -hy - mGroundBelowBottom - groundH / 2},
          {std::max(2 * hx - 0.2f, 0.1f), groundH});
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniBalance.Game");
    DragFields(type)
        .Field("mStoneBase", &Game::mStoneBase)
        .Field("mStoneRoot", &Game::mStoneRoot)
        .Field("mStonePrefab", &Game::mStonePrefab)
        .Field("mScreenHeightHalf", &Game::mScreenHeightHalf)
        .Field("mStoneBaseFall", &Game::mStoneBaseFall)
        .Field("mStoneBaseFallCurr", &Game::mStoneBaseFallCurr)
        .Field("mStoneBaseFallMax", &Game::mStoneBaseFallMax)
        .Field("mWallLeft", &Game::mWallLeft)
        .Field("mWallRight", &Game::mWallRight)
        .Field("mWallTop", &Game::mWallTop)
        .Field("mNewStoneZone", &Game::mNewStoneZone)
        .Field("mGroundZone", &Game::mGroundZone)
        .Field("mWallThickness", &Game::mWallThickness)
        .Field("mNewZoneBelowTop", &Game::mNewZoneBelowTop)
        .Field("mNewZoneHeight", &Game::mNewZoneHeight)
        .Field("mGroundBelowBottom", &Game::mGroundBelowBottom)
        .Field("mGroundHeight", &Game::mGroundHeight)
        .Method("FallStoneBase", &Game::FallStoneBase)
        .Method("ShowRandomStone", &Game::ShowRandomStone);
}

}  // namespace MiniBalance
