#pragma once
// The sliding-block game's playing area: shown while a level is being played, holding that
// level's controller. Nothing is drawn on it yet.
//
// `instance` is set at creation and cleared when this behaviour is destroyed. GameRoot is set on
// the template. Main thread only.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "games/unblock_puzzle_escape/level_controller.h"

namespace UnblockPuzzleEscape {

class GameManager : public engine::Behaviour {
public:
    static GameManager* instance;

    engine::Ref<engine::SceneObject> GameRoot;

    // Shows GameRoot and builds the controller of LevelManager's current level (logged).
    void OnStartGame();
    // Hides GameRoot and lets the level go.
    void OnQuitGame();
    // The level being played; nullptr on the menu or when the level has no table entry.
    const LevelController* GetLevelController() const { return mLevelController.get(); }

    void OnCreate() override;
    // The first frame: GameRoot hidden.
    void OnStart() override;
    void OnDestroy() override;

    static void Register();

private:
    std::unique_ptr<LevelController> mLevelController;
};

}  // namespace UnblockPuzzleEscape
