/*
 * Builds two constant navigation tables, one for the main menu and one for the playing screen, and
 * publishes each beside the path its relative names hang under. Both builders run during static
 * initialisation and read the path strings above them, so those strings must stay defined earlier
 * in this source file. The character grid's links come from arithmetic; the boxes and buttons
 * around it are linked by hand.
 */
#include "games/guess_the_idiom/focus.h"

namespace RavedOdoDaded {

namespace {

const std::string kSetting = "/Canvas/RTBtnGroup/Setting";
const std::string kBox = "IdiomPanel/ResultBox/Idiom";
const std::string kBox1 = "IdiomPanel/ResultBox/Idiom_01";
const std::string kBox2 = "IdiomPanel/ResultBox/Idiom_02";
const std::string kBox3 = "IdiomPanel/ResultBox/Idiom_03";
const std::string kQuit = "BtnGroup/Quit";
const std::string kRestart = "BtnGroup/Restart";
const std::string kHint = "BtnGroup/Hint";

App::FocusTable MainMenuTable() {
    return {{"BtnStart", kSetting, "", "", ""}, {kSetting, "", "BtnStart", "", ""}};
}

App::FocusTable GameTable() {
    constexpr int columns = Focus::kCharButtons / Focus::kColumnHeight;
    App::FocusTable table;
    for (int n = 0; n < Focus::kCharButtons; ++n) {
        // Button n sits in column n / 4 at height n % 4. For n = 13 that is column 3, height 1: up
        // 12, down 14, left 9, right 17.
        const int c = n / Focus::kColumnHeight, k = n % Focus::kColumnHeight;
        const std::string up = k == 0 ? kSetting : Focus::CharButton(n - 1);
        // The foot of column 0 (button 3) leads to Restart, the foot of each other column to Hint;
        // the way back up from Hint is button 11.
        const std::string down = k < Focus::kColumnHeight - 1 ? Focus::CharButton(n + 1)
                                 : c == 0                     ? kRestart
                                                              : kHint;
        const std::string left = c == 0 ? kBox3 : Focus::CharButton(n - Focus::kColumnHeight);
        const std::string right = c < columns - 1 ? Focus::CharButton(n + Focus::kColumnHeight) : "";
        table.push_back({Focus::CharButton(n), up, down, left, right});
    }
    table.push_back({kBox3, "", kQuit, kBox2, Focus::CharButton(3)});
    table.push_back({kBox2, "", kQuit, kBox1, kBox3});
    table.push_back({kBox1, "", kQuit, kBox, kBox2});
    table.push_back({kBox, "", kQuit, "", kBox1});
    table.push_back({kQuit, kBox3, "", "", kRestart});
    table.push_back({kRestart, Focus::CharButton(3), "", kQuit, kHint});
    table.push_back({kHint, Focus::CharButton(11), "", kRestart, ""});
    table.push_back({kSetting, "", Focus::CharButton(12), Focus::CharButton(12), ""});
    return table;
}

}  // namespace

std::string Focus::CharButton(int n) {
    return "IdiomPanel/CharBox/" + std::to_string(n);
}

const std::string Focus::MainMenuPrev = "/GameContainer/Game(Clone)/Canvas/MainMenu/";
const std::shared_ptr<const App::FocusTable> Focus::MainMenu =
    std::make_shared<const App::FocusTable>(MainMenuTable());
const std::string Focus::GamePrev = "/GameContainer/Game(Clone)/Canvas/Game/";
const std::shared_ptr<const App::FocusTable> Focus::Game =
    std::make_shared<const App::FocusTable>(GameTable());

}  // namespace RavedOdoDaded
