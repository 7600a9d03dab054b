#pragma once
// The player's lasting state in the stored settings: gold, the music and sound switches, and for
// each challenge game (by its game key, such as "ChallengeRavedOdoDaded") the highest unlocked
// level, each level's best stars, the star total towards the next bonus and the bonuses earned.
//
// Gold, music and sound are mirrored in mGold, mMusic and mSound, loaded once on the first frame;
// the per-game values go to and from the store on every call. Every change the player makes is
// flushed at once; defaults written for missing keys are not flushed by themselves.
//
// Per-game keys: key + "_LevelNum", key + "_StarLevel_" + level, key + "_StarTotal",
// key + "_BonusTotal" (level in decimal, no leading zeros).
//
// `instance` is set first thing on the first frame and cleared when this manager is destroyed. Its
// run order starts it before the audio, language and app managers, which read it on their first
// frame. Main thread only.

#include <string>

#include "engine/core/behaviour.h"

namespace App {

// What recording one solved level did, as the result panel shows it.
struct LevelOutcome {
    int stars = 0;        // stars of this play, as passed
    int totalBefore = 0;  // the star total towards the next bonus before this play
    int totalAfter = 0;   // the total after it, 0 to 20
    int bonus = 0;        // 1 when this play passed 20 and earned a bonus, else 0

    bool operator==(const LevelOutcome&) const = default;
};

class SaveManager : public engine::Behaviour {
public:
    static SaveManager* instance;

    static inline const std::string KeyMusic = "QuovaApp_Music";
    static inline const std::string KeySound = "QuovaApp_Sound";
    static inline const std::string KeyGold = "QuovaApp_Gold";

    bool mMusic = false;
    bool mSound = false;
    int mGold = 0;

    int GetGold() const { return mGold; }
    // Adds `gold` (negative to spend) and flushes. Spending more than the balance is refused
    // (false, nothing changes); 0 changes and writes nothing (true). Earning is never refused; a
    // balance that would pass the largest int stays at the largest int.
    bool ChangeGold(int gold);

    bool GetMusic() const { return mMusic; }
    // Mirror, store 1 or 0, flush.
    void SetMusic(bool on);
    bool GetSound() const { return mSound; }
    void SetSound(bool on);

    // The highest unlocked level, from 1; a missing key is stored as 1 first (not flushed).
    int GetGameLevelNum(const std::string& key);
    // Stores GetGameLevelNum(key) + 1, flushes and returns it.
    int SetGameNextLevel(const std::string& key);
    // Records a solved level and flushes. Only stars above the level's best add to the total; a
    // total passing 20 earns one bonus and restarts from the excess (exactly 20 stays 20).
    LevelOutcome SetGameLevelStarBonus(const std::string& key, int levelNum, int starCount);
    // The level's best stars, 0 when missing; writes nothing.
    int GetGameStarCount(const std::string& key, int levelNum) const;
    // The bonuses earned; a missing key is stored as 0 first (not flushed).
    int GetGameBonusNum(const std::string& key);

    // Registers `instance`, then loads gold (default 0), music and sound (default 1; on only when
    // stored exactly 1), writing the defaults of missing keys without flushing.
    void OnStart() override;
    void OnDestroy() override;

    static void Register();
};

}  // namespace App
