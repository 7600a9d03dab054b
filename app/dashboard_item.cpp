/*
 * Fills a dashboard tile from a catalogue record and opens that game on a click, which does
 * nothing until SetGame has run.
 */
#include "app/dashboard_item.h"

#include "app/app_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"

namespace App {

std::string DashboardItem::IconPath(const QuovaApp::Game& game) {
    return "Icons/" + game.GetTypeName() + game.GetName();
}

void DashboardItem::SetGame(const QuovaApp::Game& game) {
    if (i18n_Text* label = mLabel.Get()) label->SetKey(game.GetName());
    if (engine::Image* icon = mIcon.Get()) {
        std::string error;
        auto sprite = GetResources().TryLoad<engine::Sprite>(IconPath(game), error);
        if (!sprite) engine::Log::Error("dashboard tile " + game.GetName() + ": " + error);
        // Set even after a failed load, so the tile cannot keep showing an earlier game's icon.
        icon->SetSprite(std::move(sprite));
    }
    // Only the address is kept, so `game` must be a lasting record and not a temporary.
    mGame = &game;
}

void DashboardItem::onClick() {
    if (mGame) AppManager::JumpToGame(*mGame);
}

void DashboardItem::Register() {
    engine::TypeRegistry::Global()
        .Add<DashboardItem>("App.DashboardItem")
        .Field("mIcon", &DashboardItem::mIcon)
        .Field("mLabel", &DashboardItem::mLabel)
        .Method("onClick", &DashboardItem::onClick);
}

}  // namespace App
