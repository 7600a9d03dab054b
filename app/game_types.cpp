/*
 * Connects a program to the shell through three plain functions. One puts the component types of
 * the shell and the games into the engine's type registry, one hands the launch options to
 * `GamesData`, and one reads the orientation that follows from them. The last two work on the same
 * static entry device, so the override has to be applied before the orientation is asked for.
 */
#include "app/game_types.h"

#include "app/app_manager.h"
#include "app/audio_manager.h"
#include "app/common_level_selector.h"
#include "app/common_game_result.h"
#include "app/confirm.h"
#include "app/dashboard_item.h"
#include "app/dashboard_item_group.h"
#include "app/dashboard_manager.h"
#include "app/games_data.h"
#include "app/level_item.h"
#include "app/level_selector.h"
#include "app/save_manager.h"
#include "app/setting.h"
#include "app/shape_rect.h"
#include "app/shape_sprite.h"
#include "app/switch_btn.h"
#include "games/catalog.h"
#include "i18n/register_i18n.h"
#include "support/fps_display.h"
#include "support/ortho_camera_adapter.h"
#include "support/sound_play_time.h"
#include "support/sprite2d_align.h"
#include "support/utils.h"
#include "tv/register_tv.h"

namespace game {

// One line per shell part; each game's line is in the catalogue.
void RegisterGameTypes() {
    App::SaveManager::Register();
    App::Utils::Register();
    App::OrthoCameraAdapter::Register();
    App::Sprite2DAlign::Register();
    App::FPSDisplay::Register();
    App::SoundPlayTime::Register();
    App::AudioManager::Register();
    App::AppManager::Register();
    App::SwitchBtn::Register();
    App::Setting::Register();
    App::ShapeSprite::Register();
    App::ShapeRect::Register();
    App::Confirm::Register();
    App::LevelItem::Register();
    App::LevelSelector::Register();
    App::CommonLevelSelector::Register();
    App::CommonGameResult::Register();
    App::DashboardItem::Register();
    App::DashboardItemGroup::Register();
    App::DashboardManager::Register();
    App::RegisterTVTypes();
    RegisterI18nTypes();
    // The unlisted games need their types registered as well: no dashboard list holds them, but a
    // launch entry can still open one.
    RegisterCatalog(Catalog());
    RegisterCatalog(UnlistedGames());
}

bool ApplyEntryOverride(const std::string& entryDevice, const std::string& entry,
                        std::string& error) {
    // The detailed reason for a refusal goes to the log inside `ApplyLaunchOverride`; `error` gets
    // only this short line and is left untouched on success.
    if (QuovaApp::GamesData::ApplyLaunchOverride(entryDevice, entry)) return true;
    error = "cannot use --entry '" + entry + "'";
    return false;
}

bool IsLandscapeBuild() {
    return QuovaApp::GamesData::isLandscape();
}

}  // namespace game
