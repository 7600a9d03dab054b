/*
 * Turns the first touch into motion of the trigger, keeps the camera fitted and holds the score.
 * Peas and pods reach the controller through Instance: a popped pea calls OnScoreAdd, and a pod
 * that has lost its last pea calls SendNewPeaGroup, which makes the successor and starts it with
 * OnBirth.
 */
#include "games/mini/MiniPea/game.h"

#include <algorithm>
#include <string>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "games/mini/MiniPea/pea_group.h"

namespace MiniPea {

Game* Game::Instance = nullptr;

// The view is 2 * size high and 2 * size * aspect wide, so the larger of the two needs wins. For a
// 3.6 x 8 view, aspect 0.5 gives max(4, 3.6) = 4 and aspect 0.4 gives max(4, 4.5) = 4.5.
float Game::FitSize(engine::Vec2 view, float aspect) {
    // Written as a negated test so that NaN is caught along with zero and negative values.
    if (!(aspect > 0)) aspect = 1;
    return std::max(view.y / 2, view.x / (2 * aspect));
}

void Game::OnScoreAdd() {
    ++score;
    if (engine::Text* text = mText.Get()) text->SetText(std::to_string(score));
}

void Game::SendNewPeaGroup(int index) {
    if (!mPeaGroupPrefab) return;
    engine::SceneObject* pod = engine::Instantiate(GetEngine(), *mPeaGroupPrefab, &Owner());
    if (!pod) return;
    if (auto* group = pod->GetComponent<PeaGroup>()) group->OnBirth(index);
}

void Game::FitCamera() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !(mViewSize.x > 0) || !(mViewSize.y > 0)) return;
    const float aspect = camera->Aspect();
    // Only the aspect is compared, so a new mViewSize takes effect at the next change of shape.
    // mFittedAspect starts at 0, which lets the first real aspect through.
    if (aspect == mFittedAspect) return;
    mFittedAspect = aspect;
    camera->orthographicSize = FitSize(mViewSize, aspect);
}

void Game::PlaceTrigger(engine::SceneObject& trigger, engine::Vec2 at) {
    const engine::Vec3 p = trigger.Position();
    // This runs each frame while no finger is down; an unchanged place costs no transform write.
    if (p.x == at.x && p.y == at.y) return;
    // Moving a kinematic body's object teleports it: no stops on the way that could pop a pea.
    trigger.SetPosition({at.x, at.y, p.z});
}

void Game::OnStart() {
    Instance = this;
    FitCamera();
}

void Game::OnFrame() {
    FitCamera();  // the window may change shape; a float compare when it does not
    engine::SceneObject* trigger = mTrigger.Get();
    if (!trigger) return;
    const engine::Input& input = GetInput();
    if (input.TouchCount() == 0) {
        PlaceTrigger(*trigger, {mPosFar.x, mPosFar.y});
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved)
        return;
    const engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const float depth = camera->WorldToScreenPoint(trigger->Position()).z;
    const engine::Vec3 world =
        camera->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
    engine::Body2D* body = trigger->GetComponent<engine::Body2D>();
    // A trigger without a body cannot be swept, so it is put at the point on moves as well.
    if (touch.phase == engine::TouchPhase::Began || !body)
        PlaceTrigger(*trigger, {world.x, world.y});
    else
        body->MoveTo({world.x, world.y});
}

void Game::OnDestroy() {
    // Another controller's OnStart may have taken Instance over; its pointer must survive this
    // one's end.
    if (Instance == this) Instance = nullptr;
}

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("MiniPea.Game")
        .Field("mCamera", &Game::mCamera)
        .Field("mTrigger", &Game::mTrigger)
        .Field("mPeaGroupPrefab", &Game::mPeaGroupPrefab)
        .Field("mText", &Game::mText)
        .Field("mPosFar", &Game::mPosFar)
        .Field("score", &Game::score)
        .Field("mViewSize", &Game::mViewSize)
        .Method("OnScoreAdd", &Game::OnScoreAdd)
        .Method("SendNewPeaGroup", &Game::SendNewPeaGroup);
}

}  // namespace MiniPea
