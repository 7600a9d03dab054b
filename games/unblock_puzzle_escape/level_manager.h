#pragma once
// The sliding-block game's current level number, read from the stored settings.
//
// One instance for the process, made by the first instace() with mLevelNum -1, which then runs
// Init. Init reads the int under Key("levelNum") ("UnblockPuzzleEscape_levelNum"; 0 when absent)
// from the running engine's store, reached through App::SaveManager::instance (without one it
// reads 0): a value above 0 is the level, anything else is level 1. Nothing writes the key yet,
// so a fresh install starts at level 1. Main thread only.

#include <memory>
#include <string>

#include "games/unblock_puzzle_escape/level_controller.h"

namespace engine {
class StoredSettings;
}

namespace UnblockPuzzleEscape {

class LevelManager {
public:
    // The instance (the name is the game's own).
    static LevelManager& instace();
    // Drops the instance so that the next instace() reads the store again. Tests only.
    static void ResetInstanceForTests();

    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // "UnblockPuzzleEscape_" + key.
    static std::string Key(const std::string& key);

    // From the running engine's store (see above).
    void Init();
    // From `store`: the same rule.
    void Init(const engine::StoredSettings& store);
    int GetLevelNum() const { return mLevelNum; }

    // A controller for level `levelNum` (1-based), its string written to the diagnostic log.
    // A number with no table entry (below 1, above the table, or an empty table) is one error
    // line and nullptr.
    std::unique_ptr<LevelController> GetLevelController(int levelNum) const;

private:
    LevelManager() = default;

    static std::unique_ptr<LevelManager> _instance;

    int mLevelNum = -1;
};

}  // namespace UnblockPuzzleEscape
