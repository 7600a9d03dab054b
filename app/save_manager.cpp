/*
 * Keeps gold, the sound switches and each game's level progress in the engine's stored settings.
 * Gold and the switches are also held in members, loaded by `OnStart` and written through on
 * change, so `OnStart` must run before they are read. Level numbers, stars and bonuses have no
 * such copy: each call goes to the store, under keys that begin with the game's `key`.
 */
#include "app/save_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/core/stored_settings.h"

namespace App {

SaveManager* SaveManager::instance = nullptr;

namespace {

// Sums are formed in 64 bits and stored clamped: a store written elsewhere can hold any int, and
// wrapping would turn a large balance or count negative.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Stars are kept per level: key "Abc" and level 7 give "Abc_StarLevel_7". Saving and reading both
// build the key here, so they cannot drift apart.
std::string LevelKey(const std::string& key, int levelNum) {
    return key + "_StarLevel_" + std::to_string(levelNum);
}

}  // namespace

void SaveManager::OnStart() {
    instance = this;
    engine::StoredSettings& s = Settings();
    // A missing key is written with its default: no gold, music and sound on.
    if (!s.HasKey(KeyGold)) s.SetInt(KeyGold, 0);
    mGold = s.GetInt(KeyGold);
    if (!s.HasKey(KeyMusic)) s.SetInt(KeyMusic, 1);
    mMusic = s.GetInt(KeyMusic) == 1;
    if (!s.HasKey(KeySound)) s.SetInt(KeySound, 1);
    mSound = s.GetInt(KeySound) == 1;
}

void SaveManager::OnDestroy() {
    // Another manager may have taken over `instance` by now; only the current one clears it.
    if (instance == this) instance = nullptr;
}

bool SaveManager::ChangeGold(int gold) {
    if (gold == 0) return true;
    const int64_t sum = int64_t{mGold} + gold;
    // Spending more than the balance is refused and changes nothing: 30 gold and a change of -50
    // give -20, so the result is false. A gain is accepted whatever the balance.
    if (gold < 0 && sum < 0) return false;
    mGold = ClampToInt(sum);
    Settings().SetInt(KeyGold, mGold);
    Settings().Flush();
    return true;
}

void SaveManager::SetMusic(bool on) {
    mMusic = on;
    Settings().SetInt(KeyMusic, on ? 1 : 0);
    Settings().Flush();
}

void SaveManager::SetSound(bool on) {
    mSound = on;
    Settings().SetInt(KeySound, on ? 1 : 0);
    Settings().Flush();
}

int SaveManager::GetGameLevelNum(const std::string& key) {
    const std::string k = key + "_LevelNum";
    if (!Settings().HasKey(k)) Settings().SetInt(k, 1);
    return Settings().GetInt(k, 1);
}

int SaveManager::SetGameNextLevel(const std::string& key) {
    // Reading through `GetGameLevelNum` makes a game that was never played start at 1, so its
    // first advance stores 2.
    const int next = ClampToInt(int64_t{GetGameLevelNum(key)} + 1);
    Settings().SetInt(key + "_LevelNum", next);
    Settings().Flush();
    return next;
}

LevelOutcome SaveManager::SetGameLevelStarBonus(const std::string& key, int levelNum,
                                                int starCount) {
    engine::StoredSettings& s = Settings();
    const std::string totalKey = key + "_StarTotal";
    const std::string bonusKey = key + "_BonusTotal";
    const std::string levelKey = LevelKey(key, levelNum);

    const int total = s.GetInt(totalKey, 0);
    const int best = s.GetInt(levelKey, 0);
    // Replaying at the same or a lower count adds nothing.
    const int64_t gain = starCount > best ? int64_t{starCount} - best : 0;
    const int64_t sum = total + gain;
    // The bonus comes with the first star beyond 20, not at 20.
    const int bonus = sum > 20 ? 1 : 0;
    // A total of 19 and a gain of 3 make 22: one bonus, with 2 stars carried over. A total of 18
    // and a gain of 2 make 20, which stays as it is until the next star. One call grants at most
    // one bonus.
    const int newTotal = ClampToInt(bonus ? sum - 20 : sum);
    const int bonusCount = s.GetInt(bonusKey, 0);

    s.SetInt(totalKey, newTotal);
    s.SetInt(bonusKey, ClampToInt(int64_t{bonusCount} + bonus));
    s.SetInt(levelKey, std::max(best, starCount));
    s.Flush();
    return {.stars = starCount, .totalBefore = total, .totalAfter = newTotal, .bonus = bonus};
}

int SaveManager::GetGameStarCount(const std::string& key, int levelNum) const {
    // A level without a stored result reads as 0 stars, and asking does not create its key.
    return Settings().GetInt(LevelKey(key, levelNum), 0);
}

int SaveManager::GetGameBonusNum(const std::string& key) {
    const std::string k = key + "_BonusTotal";
    if (!Settings().HasKey(k)) Settings().SetInt(k, 0);
    return Settings().GetInt(k, 0);
}

void SaveManager::Register() {
    // Starts before the language (-250), audio (-200) and app (0) managers, which read it.
    engine::TypeRegistry::Global()
        .Add<SaveManager>("App.SaveManager")
        .RunOrder(-300)
        .Field("mMusic", &SaveManager::mMusic)
        .Field("mSound", &SaveManager::mSound)
        .Field("mGold", &SaveManager::mGold)
        .Method("SetMusic", &SaveManager::SetMusic)
        .Method("SetSound", &SaveManager::SetSound);
}

}  // namespace App
