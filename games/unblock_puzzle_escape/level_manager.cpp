/*
 * Holds the current level number and makes controllers from the level table. The first instace()
 * call creates the object and reads the number from the store; later calls reuse it, so a change
 * in the store goes unseen until Init runs again. The number is not checked against the table
 * until GetLevelController.
 */
#include "games/unblock_puzzle_escape/level_manager.h"

#include "app/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "games/unblock_puzzle_escape/level_data.h"

namespace UnblockPuzzleEscape {

std::unique_ptr<LevelManager> LevelManager::_instance;

LevelManager& LevelManager::instace() {
    if (!_instance) {
        // The constructor is private, so std::make_unique could not call it.
        _instance.reset(new LevelManager());
        _instance->Init();
    }
    return *_instance;
}

void LevelManager::ResetInstanceForTests() {
    _instance.reset();
}

std::string LevelManager::Key(const std::string& key) {
    return "UnblockPuzzleEscape_" + key;
}

void LevelManager::Init() {
    if (App::SaveManager* save = App::SaveManager::instance) {
        Init(save->Settings());
        return;
    }
    mLevelNum = 1;
}

void LevelManager::Init(const engine::StoredSettings& store) {
    const int stored = store.GetInt(Key("levelNum"), 0);
    // There is no upper limit here: a stored 7 stays 7, and -3 becomes 1.
    mLevelNum = stored > 0 ? stored : 1;
}

std::unique_ptr<LevelController> LevelManager::GetLevelController(int levelNum) const {
    const std::vector<std::string>& levels = LevelData::levels();
    // Testing for below 1 first keeps a negative number out of the unsigned cast. Level 1000 then
    // reads index 999.
    if (levelNum < 1 || static_cast<size_t>(levelNum) > levels.size()) {
        engine::Log::Error("no sliding-block level " + std::to_string(levelNum) + " (levels 1 to " +
                           std::to_string(levels.size()) + ")");
        return nullptr;
    }
    const std::string& level = levels[static_cast<size_t>(levelNum - 1)];
    if (engine::Log::DebugEnabled()) engine::Log::Debug(level);
    return std::make_unique<LevelController>(level);
}

}  // namespace UnblockPuzzleEscape
