#pragma once
// The sliding-block game's two screens: the main menu and the playing screen, which shows the
// level number. Its handlers are what the template's start and quit buttons call; the playing
// area itself is GameManager's.
//
// Every field is set on the template. Main thread only.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace UnblockPuzzleEscape {

class UIManager : public engine::Behaviour {
public:
    // A guide picture for laying the screens out, hidden when the game starts.
    engine::Ref<engine::SceneObject> ReferenceImage;
    engine::Ref<engine::SceneObject> MainMenuUI;
    engine::Ref<engine::SceneObject> GameUI;
    engine::Ref<engine::Text> GameUI_LevelNum;

    // "第 12 关" (spaces around the number).
    static std::string LevelLabel(int levelNum);

    // The main menu's start button: the playing screen for the current level, then
    // GameManager::OnStartGame.
    void OnStartGame();
    // The playing screen's quit button: back to the main menu, GameManager::OnQuitGame.
    void OnQuitGame();

    // The first frame: the guide picture hidden, the main menu shown, the playing screen hidden.
    void OnStart() override;

    static void Register();
};

}  // namespace UnblockPuzzleEscape
