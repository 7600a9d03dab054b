#pragma once
// The shell's lists of games and the entry configuration of this build, compiled in.
//
// `GamesData` answers the shell's three questions: is this a TV build, is the screen landscape,
// and which game (or the dashboard, entry type "*") comes first. Its lists are built once, at
// first use, from the game catalogue (games/catalog.h) and never change afterwards, so a
// `const Game*` or `const Game&` taken from them (by the dashboard tiles and the app manager)
// stays valid for the whole process.
//
// All comparisons are exact and case-sensitive.

#include <string>
#include <vector>

namespace QuovaApp {

// One game of the shell's lists; fixed after construction.
class Game {
public:
    Game(std::string type, std::string name, bool isFree);

    // "Challenge" or "Mini": the first folder below "Games/" of the game's template path.
    const std::string mType;
    // The game's name within its kind: second folder of the template path, dashboard label key.
    const std::string mName;
    // True for every entry of this build; nothing consults it.
    const bool mIsFree;

    const std::string& GetName() const { return mName; }
    const std::string& GetTypeName() const { return mType; }
};

class GamesData {
public:
    GamesData() = delete;

    // "PhonePortrait", "PhoneLandscape" or "TV".
    static std::string EntryDevice;
    // "*" shows the dashboard after the launcher and loads no game; otherwise the entry game's
    // kind, "Challenge" or "Mini".
    static std::string EntryType;
    // The entry game's name within the list of its kind; unused for entry type "*".
    static std::string EntryName;
    static bool ShowPrivacy;
    static bool ShowChallenge;
    static bool ShowMini;
    // The catalogue's games of kind "Challenge" and "Mini", in catalogue (dashboard) order.
    // Thread-safe to first call; the records never move.
    static const std::vector<Game>& ChallengeGames();
    static const std::vector<Game>& MiniGames();

    // The first record of the list named by EntryType ("Challenge" or "Mini") whose type and
    // name equal EntryType and EntryName; nullptr for any other entry type, "*" included, or
    // when no record matches. A name missing from the list is then looked for among the games
    // kept off the catalogue (game::UnlistedGames(), by kind and name too), which only a
    // launch override can name; they never appear in ChallengeGames() or MiniGames().
    static const Game* FindEntryGame();
    // True for "PhoneLandscape" and "TV".
    static bool isLandscape();
    // True for "TV" only.
    static bool isTV();

    // The program's launch options, applied once before the shell scene starts: `entryDevice`
    // replaces EntryDevice; `entry` is "TYPE/NAME" (replaces EntryType and EntryName) or "*"
    // (entry type "*", EntryName kept). An empty string leaves its compiled value. An entry that
    // is neither "*" nor TYPE/NAME with both parts non-empty changes nothing, logs one error line
    // naming it and returns false; otherwise true. Whether TYPE/NAME names a game of the
    // catalogue is not checked here: FindEntryGame() then finds nothing and the shell decides.
    static bool ApplyLaunchOverride(const std::string& entryDevice, const std::string& entry);
};

}  // namespace QuovaApp
