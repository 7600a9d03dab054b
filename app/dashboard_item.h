#pragma once
// One dashboard tile: a game's icon and localised name; a click opens the game. Made by its row
// (DashboardItemGroup) from the row's tile template, whose button calls onClick.

#include <string>

#include "app/games_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "i18n/i18n_text.h"

namespace App {

class DashboardItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> mIcon;
    engine::Ref<i18n_Text> mLabel;
    // The catalogue record this tile opens (the catalogue outlives every tile); none until
    // SetGame.
    const QuovaApp::Game* mGame = nullptr;

    // Shows `game`: its name through the string tables (the name itself where they have no such
    // key, as for "RavedOdoDaded_TV") and the sprite at IconPath(game). A missing icon leaves the
    // image without a sprite, with one error line naming the path.
    void SetGame(const QuovaApp::Game& game);
    // Opens the game through AppManager::JumpToGame, which hides the dashboard; a game that
    // cannot open is one error line there and the dashboard stays.
    void onClick();

    // "Icons/" + type + name, with nothing between the two: "Icons/MiniWoodCube".
    static std::string IconPath(const QuovaApp::Game& game);

    static void Register();
};

}  // namespace App
