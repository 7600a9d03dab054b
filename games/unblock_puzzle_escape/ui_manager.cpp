/*
 * Switches between the menu and the playing screen, and passes each start or quit on to
 * GameManager. The screens change first and GameManager is called last, so they still switch when
 * no GameManager exists. The level number comes from LevelManager, which GameManager also asks, so
 * the label and the level built agree.
 */
#include "games/unblock_puzzle_escape/ui_manager.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "games/unblock_puzzle_escape/game_manager.h"
#include "games/unblock_puzzle_escape/level_manager.h"

namespace UnblockPuzzleEscape {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    // An empty reference is skipped, so a template may leave a field unset.
    if (engine::SceneObject* p = o.Get()) p->SetActive(active);
}

}  // namespace

std::string UIManager::LevelLabel(int levelNum) {
    return "第 " + std::to_string(levelNum) + " 关";
}

void UIManager::OnStart() {
    SetActive(ReferenceImage, false);
    SetActive(MainMenuUI, true);
    SetActive(GameUI, false);
}

void UIManager::OnStartGame() {
    SetActive(MainMenuUI, false);
    SetActive(GameUI, true);
    // Written on each start rather than once in OnStart, so the label follows the number
    // LevelManager holds at that moment.
    if (engine::Text* label = GameUI_LevelNum.Get())
        label->SetText(LevelLabel(LevelManager::instace().GetLevelNum()));
    if (GameManager::instance) GameManager::instance->OnStartGame();
}

void UIManager::OnQuitGame() {
    SetActive(MainMenuUI, true);
    SetActive(GameUI, false);
    if (GameManager::instance) GameManager::instance->OnQuitGame();
}

void UIManager::Register() {
    engine::TypeRegistry::Global()
        .Add<UIManager>("UnblockPuzzleEscape.UIManager")
        .Field("ReferenceImage", &UIManager::ReferenceImage)
        .Field("MainMenuUI", &UIManager::MainMenuUI)
        .Field("GameUI", &UIManager::GameUI)
        .Field("GameUI_LevelNum", &UIManager::GameUI_LevelNum)
        .Method("OnStartGame", &UIManager::OnStartGame)
        .Method("OnQuitGame", &UIManager::OnQuitGame);
}

}  // namespace UnblockPuzzleEscape
