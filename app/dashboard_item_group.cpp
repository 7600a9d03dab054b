#include "app/dashboard_item_group.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace App {

DashboardItem* DashboardItemGroup::SetGame(const QuovaApp::Game& game) {
    ++mItemCount;
    engine::SceneObject* tile =
        mItemPrefab ? engine::Instantiate(GetEngine(), *mItemPrefab, &Owner()) : nullptr;
    DashboardItem* item = tile ? tile->GetComponent<DashboardItem>() : nullptr;
    if (!item) {
        // A template that failed to instantiate has said why already.
        if (!mItemPrefab || tile)
            engine::Log::Error("dashboard row " + Owner().Path() + ": no tile for " +
                               game.GetName() +
                               (mItemPrefab ? ": its template has no App.DashboardItem"
                                            : ": the row has no mItemPrefab"));
        return nullptr;
    }
    // Named after its game, so the remote's table and scripts can reach each tile by path.
    tile->SetName(game.GetName());
    item->SetGame(game);
    return item;
}

void DashboardItemGroup::Register() {
    engine::TypeRegistry::Global()
        .Add<DashboardItemGroup>("App.DashboardItemGroup")
        .Field("mItemPrefab", &DashboardItemGroup::mItemPrefab)
        .Field("mItemCount", &DashboardItemGroup::mItemCount);
}

}  // namespace App
