#pragma once
// The idiom game's two focus tables for remote navigation: the main menu and the playing screen.
// Rows are item, up, down, left, right; relative names hang under the base path (see
// tv/focus_table.h). The playing screen's table always lists 32 character buttons, 8 columns of
// 4 filled column by column, so on a level with fewer buttons the missing ones are simply not
// reachable. Constant after static initialisation; main thread use only, like the focus manager.

#include <memory>
#include <string>

#include "tv/focus_table.h"

namespace RavedOdoDaded {

class Focus {
public:
    Focus() = delete;

    // The main menu: the start button and the shell's settings button.
    static const std::string MainMenuPrev;
    static const std::shared_ptr<const App::FocusTable> MainMenu;
    // The playing screen: 32 character buttons, the four answer boxes and the three buttons.
    static const std::string GamePrev;
    static const std::shared_ptr<const App::FocusTable> Game;

    // The item of character button n ("IdiomPanel/CharBox/12").
    static std::string CharButton(int n);
    static constexpr int kCharButtons = 32;
    static constexpr int kColumnHeight = 4;
};

}  // namespace RavedOdoDaded
