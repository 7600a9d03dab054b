#pragma once
// One row of the dashboard: up to two tiles, made from mItemPrefab and lying in the row in the
// order added (the row's layout on its template places them).

#include <memory>

#include "app/dashboard_item.h"
#include "app/games_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/template.h"

namespace App {

class DashboardItemGroup : public engine::Behaviour {
public:
    // One tile: a DashboardItem and a button whose click calls its onClick.
    std::shared_ptr<engine::Template> mItemPrefab;
    // Tiles asked for so far, counted even when the template could not make one.
    int mItemCount = 0;

    static constexpr int kCapacity = 2;

    // Adds a tile for `game`, named after it, and returns it; nullptr (with one error line) when
    // the template is missing or makes no DashboardItem.
    DashboardItem* SetGame(const QuovaApp::Game& game);
    // True once the row holds two tiles.
    bool IsFull() const { return mItemCount >= kCapacity; }

    static void Register();
};

}  // namespace App
