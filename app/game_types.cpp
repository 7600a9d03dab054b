#include "app/game_types.h"

#include "app/app_manager.h"
#include "app/audio_manager.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "support/utils.h"
#include "tv/register_tv.h"

namespace game {

// One line per shell part and game: each registers its own behaviours.
void RegisterGameTypes() {
    App::SaveManager::Register();
    App::Utils::Register();
    App::AudioManager::Register();
    App::AppManager::Register();
    App::RegisterTVTypes();
}

runner::GameHooks ProgramHooks() {
    runner::GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.applyEntry = [](const std::string& device, const std::string& entry, std::string& error) {
        if (QuovaApp::GamesData::ApplyLaunchOverride(device, entry)) return true;
        error = "cannot use --entry '" + entry + "'";
        return false;
    };
    hooks.landscape = QuovaApp::GamesData::isLandscape;
    return hooks;
}

}  // namespace game
