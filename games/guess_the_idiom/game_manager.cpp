/*
 * Reads the level table through 1-based, clamped lookups and turns a row into what the screen
 * needs: picture, labels, answer and a shuffled character grid. Progress lives in levelNum and
 * levelNumMax and reaches storage through the save manager, which may be absent. After a right
 * answer, BonusStar() has to come before NextLevel(), because it records whichever level is
 * current at the time of the call.
 */
#include "games/guess_the_idiom/game_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "games/guess_the_idiom/idiom_data.h"

namespace RavedOdoDaded {

namespace {

// Empty parts are kept: "a,,b" gives three strings and an empty text gives one empty string. After
// the last comma, comma - start is larger than what is left, and substr stops at the end.
std::vector<std::string> SplitAtComma(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Unchecked: callers pass a level within 1 .. GetLevelCount(), since level 0 would wrap to a huge
// index.
const IdiomRow& Row(int level) {
    return IdiomData::getIdiomList()[static_cast<size_t>(level - 1)];
}

App::SaveManager* Save() {
    return App::SaveManager::instance;
}

}  // namespace

std::unique_ptr<GameManager> GameManager::_instance;

GameManager& GameManager::GetInstance() {
    if (!_instance) _instance.reset(new GameManager());
    return *_instance;
}

void GameManager::ResetInstanceForTests() {
    _instance.reset();
}

// Without a save manager both fields keep their initial 1. The clamped level stays in memory; the
// stored number is not rewritten here.
GameManager::GameManager() {
    if (!Save()) return;
    const int stored = Save()->GetGameLevelNum(mKey);
    const int clamped = std::clamp(stored, 1, GetLevelCount());
    if (clamped != stored) {
        engine::Log::Error(mKey + "_LevelNum is " + std::to_string(stored) +
                           ", outside levels 1 to " + std::to_string(GetLevelCount()) +
                           "; playing from level " + std::to_string(clamped));
    }
    levelNum = levelNumMax = clamped;
}

int GameManager::GetLevelCount() {
    return static_cast<int>(IdiomData::getIdiomList().size());
}

int GameManager::GetBonusNum() const {
    return Save() ? Save()->GetGameBonusNum(mKey) : 0;
}

// levelNum itself is not corrected: forced to 200, GetLevelNum() still says 200 while the row
// reads use level 134.
int GameManager::ClampedLevel() const {
    return std::clamp(levelNum, 1, GetLevelCount());
}

std::shared_ptr<engine::Sprite> GameManager::GetLevelImage() const {
    const std::string path = kImagePath + std::string(Row(ClampedLevel())[kPicture]);
    if (!Save()) {
        engine::Log::Error("no engine to load the level picture " + path + " from");
        return nullptr;
    }
    return Save()->GetEngine().GetResources().Load<engine::Sprite>(path);
}

std::shared_ptr<engine::Sprite> GameManager::FindLevelImage() const {
    if (!Save()) return nullptr;
    std::string error;
    return Save()->GetEngine().GetResources().TryLoad<engine::Sprite>(
        kImagePath + std::string(Row(ClampedLevel())[kPicture]), error);
}

std::string GameManager::GetLevelDiffLabel() const {
    return std::string(Row(ClampedLevel())[kDifficulty]);
}

int GameManager::DiffNumberOfLabel(std::string_view label) {
    if (label == "简单") return 1;
    if (label == "一般") return 2;
    return 3;
}

int GameManager::GetLevelDiffNumber() const {
    return DiffNumberOfLabel(Row(ClampedLevel())[kDifficulty]);
}

std::string GameManager::GetIdiomResult() const {
    std::string result;
    for (const std::string& c : SplitAtComma(Row(ClampedLevel())[kAnswer])) result += c;
    return result;
}

std::string GameManager::GetLevelHint() const {
    return std::string(Row(ClampedLevel())[kExplanation]);
}

std::vector<std::string> GameManager::BuildLevelChars(int level) {
    level = std::clamp(level, 1, GetLevelCount());
    const IdiomRow& row = Row(level);
    // Difficulty 1, 2 and 3 give 24, 28 and 32 entries; 32 is also the number of character buttons
    // the focus table lists.
    const size_t size = static_cast<size_t>(4 * DiffNumberOfLabel(row[kDifficulty]) + 20);
    std::vector<std::string> grid = SplitAtComma(row[kAnswer]);
    // Only the answer's characters are excluded; a candidate that repeats another goes in again.
    const std::set<std::string> answer(grid.begin(), grid.end());
    auto takeFrom = [&](const IdiomRow& source) {
        for (std::string& c : SplitAtComma(source[kCandidates])) {
            if (grid.size() >= size) return;
            if (!answer.contains(c)) grid.push_back(std::move(c));
        }
    };
    takeFrom(row);
    // An easy row with two answer characters among its 20 candidates reaches 4 + 18 = 22, so the
    // next row supplies two more. A hard row falls short of 32 even when all 20 are used.
    if (grid.size() < size && level < GetLevelCount()) takeFrom(Row(level + 1));
    return grid;
}

void GameManager::ShuffleLevelChars(std::vector<std::string>& chars, engine::Random& random) {
    // j below i, never i itself: every entry moves.
    for (int i = static_cast<int>(chars.size()) - 1; i >= 1; --i) {
        std::swap(chars[static_cast<size_t>(i)], chars[static_cast<size_t>(random.Below(i))]);
    }
}

engine::Random& GameManager::Generator() {
    return Save() ? Save()->GetEngine().GetRandom() : mOwnRandom;
}

std::vector<std::string> GameManager::GetLevelChars() {
    std::vector<std::string> grid = BuildLevelChars(ClampedLevel());
    ShuffleLevelChars(grid, Generator());
    return grid;
}

bool GameManager::CheckPass(const std::vector<std::string>& result) const {
    const std::vector<std::string> answer = SplitAtComma(Row(ClampedLevel())[kAnswer]);
    // Fewer boxes would leave answer characters unchecked and pass.
    if (result.size() != answer.size()) return false;
    // Compares over the length of result, so the size check above also keeps it from reading past
    // answer.
    return std::equal(result.begin(), result.end(), answer.begin());
}

App::LevelOutcome GameManager::BonusStar() {
    if (!Save()) return {};
    return Save()->SetGameLevelStarBonus(mKey, ClampedLevel(), 3);
}

void GameManager::TestNextLevel() {
    // Compared first so that a forced INT_MAX cannot overflow.
    levelNum = levelNum >= GetLevelCount() ? GetLevelCount() : levelNum + 1;
}

void GameManager::NextLevel() {
    const int last = GetLevelCount();
    // There is no level after the last one to unlock or to play.
    if (levelNum >= last) {
        levelNum = last;
        return;
    }
    int next = levelNum + 1;
    if (next > levelNumMax) {
        // A store out of step with memory must not move play backwards or past the table.
        const int stored = Save() ? Save()->SetGameNextLevel(mKey) : next;
        // With level 5 current and highest, next is 6: a store answering 3 still gives 6, one
        // answering 9 gives 9, and the last level caps both.
        next = std::min(std::max(stored, next), last);
        levelNumMax = next;
    }
    levelNum = next;
}

// An unlocked last level is not enough, since it may still be unsolved; its star count tells the
// two apart.
bool GameManager::AllSolved() const {
    const int last = GetLevelCount();
    return levelNumMax >= last && Save() && Save()->GetGameStarCount(mKey, last) > 0;
}

}  // namespace RavedOdoDaded
