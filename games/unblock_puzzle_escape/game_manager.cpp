/*
 * Shows and hides the playing area and owns the controller of the level in play. OnStartGame asks
 * LevelManager for the current number and its controller, and OnQuitGame drops that controller.
 * Other code reaches this behaviour through `instance`, which is null outside its lifetime.
 */
#include "games/unblock_puzzle_escape/game_manager.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "games/unblock_puzzle_escape/level_manager.h"

namespace UnblockPuzzleEscape {

GameManager* GameManager::instance = nullptr;

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* p = o.Get()) p->SetActive(active);
}

}  // namespace

void GameManager::OnCreate() {
    instance = this;
}

void GameManager::OnStart() {
    SetActive(GameRoot, false);
}

void GameManager::OnDestroy() {
    // The check keeps a newer GameManager reachable if its OnCreate replaced this one before this
    // one is destroyed.
    if (instance == this) instance = nullptr;
}

void GameManager::OnStartGame() {
    SetActive(GameRoot, true);
    LevelManager& levels = LevelManager::instace();
    mLevelController = levels.GetLevelController(levels.GetLevelNum());
}

void GameManager::OnQuitGame() {
    SetActive(GameRoot, false);
    mLevelController.reset();
}

void GameManager::Register() {
    engine::TypeRegistry::Global()
        .Add<GameManager>("UnblockPuzzleEscape.GameManager")
        .Field("GameRoot", &GameManager::GameRoot)
        .Method("OnStartGame", &GameManager::OnStartGame)
        .Method("OnQuitGame", &GameManager::OnQuitGame);
}

}  // namespace UnblockPuzzleEscape
