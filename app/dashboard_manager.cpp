/*
 * Builds the home list once, links its tiles into the remote's focus table and scrolls to the
 * focused tile. DoRender passes each shown section to _DoRender, which adds heights to mHeight and
 * records tiles in mRows; it then sizes the container, looks for the scroll view and calls
 * BuildFocusTable. That gives the panel a table made from mRows and remembers the table's address.
 * OnFrame compares this address with the current focus's table, so it follows the focus only while
 * this list's table is in use.
 */
#include "app/dashboard_manager.h"

#include <algorithm>

#include "app/dashboard_item_group.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "i18n/i18n_text.h"
#include "tv/focus.h"
#include "tv/tv_focus_manager.h"
#include "tv/tv_focus_panel.h"

namespace App {
namespace {

using engine::SceneObject;

// An element without a rectangle counts as 0 high, but AddHeight still adds its gap.
float HeightOf(const SceneObject& o) {
    const auto* rect = o.GetComponent<engine::RectTransform>();
    return rect ? rect->Size().y : 0;
}

}  // namespace

void DashboardManager::AddHeight(float height) {
    // Heights 80 and 200 sum to 130 + 250 = 380; DoRender takes the last gap off again, leaving
    // 330.
    mHeight += height + kGap;
}

void DashboardManager::DoRender() {
    if (mRendered) return;
    // Set before the container check, so a missing container is reported once and not on every
    // call.
    mRendered = true;
    if (!mContainer) {
        engine::Log::Error("the dashboard " + Owner().Path() +
                           " has no mContainer; set it to the list's content");
        return;
    }
    if (QuovaApp::GamesData::ShowChallenge)
        _DoRender("ChallengeTitle", QuovaApp::GamesData::ChallengeGames());
    if (QuovaApp::GamesData::ShowMini) _DoRender("MiniTitle", QuovaApp::GamesData::MiniGames());
    // The gap after the last element is not part of the content.
    mContainer->SetHeight(std::max(0.0f, mHeight - kGap));
    // The search starts at the container itself and climbs, stopping at the first scroll view it
    // meets.
    for (SceneObject* o = &mContainer->Owner(); o && !mScroll; o = o->Parent())
        mScroll = o->GetComponent<engine::ScrollView>();
    // Comes last because it needs the tile paths of both sections.
    BuildFocusTable();
}

DashboardItemGroup* DashboardManager::AddRow() {
    SceneObject* made = mGroupPrefab
                            ? engine::Instantiate(GetEngine(), *mGroupPrefab, &mContainer->Owner())
                            : nullptr;
    auto* row = made ? made->GetComponent<DashboardItemGroup>() : nullptr;
    if (!row) {
        if (!mGroupPrefab || made)
            engine::Log::Error("the dashboard " + Owner().Path() +
                               (mGroupPrefab ? ": its row template has no App.DashboardItemGroup"
                                             : " has no mGroupPrefab"));
        // This object's height was never added to mHeight, so leaving it in the container would
        // upset the layout.
        if (made) GetScene().Destroy(made);
        return nullptr;
    }
    // Named before mRows grows, so numbering starts at Row0 and runs on through the second
    // section.
    made->SetName("Row" + std::to_string(mRows.size()));
    // _DoRender adds tiles to mRows.back(), so each row that is returned needs its own entry here.
    mRows.emplace_back();
    AddHeight(HeightOf(*made));
    return row;
}

void DashboardManager::_DoRender(const std::string& titleLabel,
                                 const std::vector<QuovaApp::Game>& games) {
    if (!mContainer) return;
    float titleShare = 0;
    if (SceneObject* title =
            mTitlePrefab ? engine::Instantiate(GetEngine(), *mTitlePrefab, &mContainer->Owner())
                         : nullptr) {
        title->SetName(titleLabel);
        if (auto* label = title->GetComponentInChildren<i18n_Text>(true)) label->SetKey(titleLabel);
        AddHeight(HeightOf(*title));
        // Stays 0 when no title was made. Only first-row tiles carry it, so that revealing them
        // also brings the title into view.
        titleShare = HeightOf(*title) + kGap;
    } else if (!mTitlePrefab) {
        engine::Log::Error("the dashboard " + Owner().Path() + " has no mTitlePrefab");
    }
    DashboardItemGroup* row = AddRow();
    bool firstRow = true;
    for (const QuovaApp::Game& game : games) {
        if (!row) return;
        // Checked before adding, so a new row is made only when a game needs it: four games take
        // two rows, five take three. A tile that failed still fills its place.
        if (row->IsFull()) {
            row = AddRow();
            firstRow = false;
            if (!row) return;
        }
        // The path is read after SetGame has named the tile; an earlier one would not match the
        // focus table.
        if (DashboardItem* item = row->SetGame(game))
            mRows.back().push_back({item->Owner().Path(),
                                    item->Owner().GetComponent<engine::RectTransform>(),
                                    firstRow ? titleShare : 0});
    }
}

FocusTable DashboardManager::MakeFocusTable(const FocusTable& top,
                                            const std::vector<std::vector<std::string>>& rows) {
    // Points into `rows` without copying. Dropping empty rows links the rows on either side of
    // them directly, and keeps size() - 1 below from wrapping.
    std::vector<const std::vector<std::string>*> grid;
    for (const auto& row : rows)
        if (!row.empty()) grid.push_back(&row);
    // A shorter neighbouring row is entered at its last tile.
    auto near = [](const std::vector<std::string>& row, size_t column) -> const std::string& {
        return row[std::min(column, row.size() - 1)];
    };
    FocusTable table;
    for (size_t i = 0; i < top.size(); ++i) {
        FocusRow button = top[i];
        // A Down target already given in the scene is kept. Otherwise the third button above a row
        // of two tiles leads to the second tile.
        if (button[kFocusDown].empty() && !grid.empty()) button[kFocusDown] = near(*grid[0], i);
        table.push_back(std::move(button));
    }
    // Directions with no neighbour stay empty. For rows {A, B} and {C}, Down from both A and B
    // leads to C, while Up from C returns to A, its own column.
    for (size_t r = 0; r < grid.size(); ++r) {
        const std::vector<std::string>& row = *grid[r];
        for (size_t c = 0; c < row.size(); ++c) {
            FocusRow tile;
            tile[0] = row[c];
            if (r > 0)
                tile[kFocusUp] = near(*grid[r - 1], c);
            else if (!top.empty())
                tile[kFocusUp] = top[std::min(c, top.size() - 1)][0];
            if (r + 1 < grid.size()) tile[kFocusDown] = near(*grid[r + 1], c);
            if (c > 0) tile[kFocusLeft] = row[c - 1];
            if (c + 1 < row.size()) tile[kFocusRight] = row[c + 1];
            table.push_back(std::move(tile));
        }
    }
    return table;
}

void DashboardManager::BuildFocusTable() {
    auto* panel = Owner().GetComponent<TVFocusPanel>();
    if (!panel) return;
    // The scene's table names the buttons; a broken one has been reported and adds none.
    const std::shared_ptr<const FocusTable> buttons = panel->Table();
    std::vector<std::vector<std::string>> paths;
    size_t longest = 0;
    for (const auto& row : mRows) {
        auto& names = paths.emplace_back();
        for (const Tile& tile : row) {
            names.push_back(tile.path);
            longest = std::max(longest, tile.path.size());
        }
    }
    const FocusTable table = MakeFocusTable(buttons ? *buttons : FocusTable{}, paths);
    // Buttons are measured too, as the focus can rest on them as well as on tiles.
    for (const FocusRow& row : table) longest = std::max(longest, row[0].size());
    // Following the focus then copies a name into room that is already there.
    mFocusSeen.reserve(longest);
    panel->SetTable(table);
    // The address is read back from the panel, because the local `table` ends with this function.
    // It is used only for comparison in OnFrame.
    const std::shared_ptr<const FocusTable> handed = panel->Table();
    mFocusTable = handed.get();
}

void DashboardManager::Reveal(const Tile& tile) {
    engine::ScrollView* scroll = mScroll.Get();
    const engine::RectTransform* rect = tile.rect.Get();
    if (!scroll || !rect || !mContainer) return;
    // The title's share is in container units; the margin is in canvas units.
    const float scale = mContainer->Frame().scale.y;
    // A title share of 130 at scale 0.5 adds 65 to the margin of 30, making 95 canvas units.
    scroll->ScrollIntoView(*rect, kRevealMargin + tile.revealExtra * scale);
}

void DashboardManager::OnFrame() {
    if (!mFocusTable || !QuovaApp::GamesData::isTV()) return;
    TVFocusManager* manager = TVFocusManager::instance;
    const Focus* focus = manager ? manager->GetFocus() : nullptr;
    if (!focus || focus->mData.get() != mFocusTable) {
        // Forgetting the cell makes the list reveal it again when the focus comes back to the same
        // tile.
        mFocusSeen.clear();
        return;
    }
    if (focus->mCurr == mFocusSeen) return;
    mFocusSeen = focus->mCurr;
    // A focused button matches no tile, so the list then stays where it is.
    for (const auto& row : mRows)
        for (const Tile& tile : row)
            if (tile.path == mFocusSeen) return Reveal(tile);
}

void DashboardManager::Register() {
    engine::TypeRegistry::Global()
        .Add<DashboardManager>("App.DashboardManager")
        .Field("mContainer", &DashboardManager::mContainer)
        .Field("mTitlePrefab", &DashboardManager::mTitlePrefab)
        .Field("mGroupPrefab", &DashboardManager::mGroupPrefab)
        .Field("mHeight", &DashboardManager::mHeight)
        .Method("DoRender", &DashboardManager::DoRender)
        .Method("AddHeight", &DashboardManager::AddHeight);
}

}  // namespace App
