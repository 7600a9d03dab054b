#pragma once
// What a random-input soak of the shell needs to steer like a player: the dashboard's tiles, the
// shell's panels and how each opens and closes, the moves that solve the idiom game's current
// level, and the remote's focus. Plain functions over the scene; main thread only.

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

struct MonkeyPanel {
    std::string name;   // "settings", "confirm", ...
    std::string path;   // the panel's root, active while it shows
    std::string close;  // the button that closes it ("" when only a way home does)
};

struct MonkeyGuide {
    std::string dashboard;  // active while the dashboard shows
    std::string game;       // the open game's root, present while a game is open
    std::string home;       // the home button
    std::string setting;    // the button that opens the settings panel
    std::string language;   // in the settings panel, the button that opens the language choice
    std::string privacy;    // in the settings panel, the privacy reader's button ("" off TV)
    // The first-run consent (every build's, "" when the build shows none): its root, the button
    // that opens the privacy reader from it, and the one that agrees. Its other button quits the
    // program, so a soak steers this panel instead of playing random input on it.
    std::string consent, consentPrivacy, consentAgree;
    // Every panel this build can show, the consent and its privacy reader included.
    std::vector<MonkeyPanel> panels;
    // The idiom game's buttons: start, level selection (reachable off TV only, else ""), hint.
    std::string idiomStart, idiomLevels, idiomHint;
    // The challenge games by name; back does nothing in them, so the way home is the button.
    std::vector<std::string> challenges;
};

MonkeyGuide GetMonkeyGuide();

// The dashboard's tiles as full paths, in its order (the game's name last); empty before the
// dashboard is built.
std::vector<std::string> DashboardTiles(engine::Scene& scene);

// A step of the idiom game's solution: the button at `path` (with `label`: the one at or below it
// whose text reads so).
struct MonkeyTap {
    std::string path;
    std::string label;
};

// The taps that spell the current level's answer on the idiom game's playing screen, after one
// on its restart button that clears what was chosen; empty when that screen is not showing.
std::vector<MonkeyTap> IdiomAnswerTaps(engine::Scene& scene);

// The name of the game open now, as its tile names it ("" at the dashboard).
std::string OpenGameName();

// The shell's current language, as its region code ("US", "CN", ...).
std::string CurrentLanguage();

// How many items have the remote's focus: -1 when no focus table is current (not a TV build,
// or the current table's screen is hidden), else the focus managers in the scene whose current
// table shows and whose focused item is active. A sound shell has exactly one.
int FocusedItemCount(engine::Scene& scene);

// The remote key ("Up", "Down", "Left", "Right") that moves the focus one step nearer to the item
// at full path `target`; "Return" when the target has the focus; "" when the current table does
// not lead there.
std::string FocusKeyToward(engine::Scene& scene, const std::string& target);

}  // namespace game
