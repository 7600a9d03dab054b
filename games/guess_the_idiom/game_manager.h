#pragma once
// The idiom game's rules: the level being played, the highest unlocked level, each level's
// character grid, the check of the player's four picks, and recording a solved level.
//
// One instance for the whole process, made by the first GetInstance(): it then reads the stored
// unlocked level of mKey once (1 on a fresh install) into both levelNum and levelNumMax. After
// that only NextLevel raises levelNumMax, and it stores the raise at once, so memory and storage
// stay in step without reading again.
//
// Levels are 1-based, 1 .. GetLevelCount(). ForceSetLevelNum takes any number unchecked; every
// per-level read clamps levelNum to the table (a level below 1 reads level 1, one past the end
// reads the last), so an out-of-range level never reads outside it. A stored level outside the
// table is clamped the same way when the instance is made (one error line).
//
// Storage goes through App::SaveManager::instance, and the running engine (random generator,
// resources) is reached through it too. Without a save manager nothing is stored or read: the
// levels count from 1 in memory, there are no pictures, and grids shuffle with a generator of
// this class's own. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/save_manager.h"
#include "engine/core/random.h"

namespace engine {
class Sprite;
}

namespace RavedOdoDaded {

class GameManager {
public:
    // The game key of every save manager call; also used by the TV layout of the game.
    static inline const std::string mKey = "ChallengeRavedOdoDaded";
    // Where the level pictures live; the picture id (column 1) is appended.
    static inline const std::string kImagePath = "Games/Challenge/RavedOdoDaded/idiomsImages/";

    static GameManager& GetInstance();
    // Drops the instance so that the next GetInstance() reads the stored level again. Tests only:
    // references to the old instance dangle afterwards.
    static void ResetInstanceForTests();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // levelNum = num, unchecked (reads clamp, see above).
    void ForceSetLevelNum(int num) { levelNum = num; }
    // levelNum = levelNumMax (the start button).
    void ForceResetLevelNum() { levelNum = levelNumMax; }
    int GetLevelNum() const { return levelNum; }
    int GetLevelNumMax() const { return levelNumMax; }
    // Rows of the level table (134).
    static int GetLevelCount();
    // The bonuses earned in this game (stored); 0 without a save manager.
    int GetBonusNum() const;

    // The current level's picture; nullptr (with one error line) when it is missing or there is
    // no engine. Held by the resource cache while the caller keeps it.
    std::shared_ptr<engine::Sprite> GetLevelImage() const;
    // As GetLevelImage, but a missing picture is nullptr without an error line: the screens show
    // a placeholder card until the pictures are made.
    std::shared_ptr<engine::Sprite> FindLevelImage() const;
    std::string GetLevelDiffLabel() const;
    // 1 for "简单", 2 for "一般", 3 for any other label.
    int GetLevelDiffNumber() const;
    static int DiffNumberOfLabel(std::string_view label);
    // The answer without separators ("一刀两断").
    std::string GetIdiomResult() const;
    // The hint text (column 4).
    std::string GetLevelHint() const;

    // The current level's grid of 4 * difficulty + 20 characters, shuffled so that no entry keeps
    // its place in BuildLevelChars (draws from the engine's generator).
    std::vector<std::string> GetLevelChars();
    // The grid of `level` (clamped) before shuffling: the answer's four characters, then the
    // candidates that are not answer characters, then, while short, those of the next row. The
    // last level never reads past the table; there a short grid would stay short.
    static std::vector<std::string> BuildLevelChars(int level);
    // Swaps entry i with one drawn from 0 .. i - 1, for i from the end down to 1, so every entry
    // leaves its index.
    static void ShuffleLevelChars(std::vector<std::string>& chars, engine::Random& random);

    // Whether `result`, the texts of the answer boxes in box order, is the answer character by
    // character. Anything but exactly four boxes is false; an empty box never matches.
    bool CheckPass(const std::vector<std::string>& result) const;
    // Records the current level as solved with 3 stars and returns what the save manager did;
    // a zero outcome without a save manager.
    App::LevelOutcome BonusStar();
    // levelNum + 1 with nothing stored (the test skip); stays on the last level.
    void TestNextLevel();
    // Moves on after a solved level. On the frontier (the next level is above levelNumMax) the
    // stored level is raised by one and both fields take it; below it nothing is stored. On the
    // last level (or past it) levelNum stays at the last level and nothing is stored, so no level
    // beyond the table is ever current or stored; AllSolved() then tells the screens.
    void NextLevel();
    // True once the last level is unlocked and its stars are recorded, i.e. every level has been
    // solved in order. Lasts across restarts (it reads the stored stars).
    bool AllSolved() const;

private:
    GameManager();

    // levelNum clamped to 1 .. GetLevelCount().
    int ClampedLevel() const;
    engine::Random& Generator();

    static std::unique_ptr<GameManager> _instance;

    int levelNum = 1;
    int levelNumMax = 1;
    engine::Random mOwnRandom;  // only without an engine
};

}  // namespace RavedOdoDaded
