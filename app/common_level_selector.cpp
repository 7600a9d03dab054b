/*
 * Shows one game's levels as a row of tabs over a single grid of buttons, and fits the panel to
 * the canvas. SetGameKey comes before ShowTabs: changing the key empties the tab row, and ShowTabs
 * builds tabs only into an empty row. ShowTabs ends in ActiveNewTab, which gets the last level
 * from the matching tab and then reuses, adds or hides buttons. Sizes and ranges come from static
 * functions that touch no scene object.
 */
#include "app/common_level_selector.h"

#include <algorithm>
#include <cmath>

#include "app/level_item.h"
#include "app/level_selector.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace App {

using engine::SceneObject;
using engine::Vec2;

// With 250 levels and a capacity of 100, start runs 1, 101, 201 and the last end is cut from 300
// to 250.
std::vector<std::pair<int, int>> CommonLevelSelector::TabRanges(int count, int capacity) {
    std::vector<std::pair<int, int>> ranges;
    // A step below 1 would never carry start past count.
    if (capacity < 1) return ranges;
    for (int start = 1; start <= count; start += capacity)
        ranges.emplace_back(start, std::min(start + capacity - 1, count));
    return ranges;
}

float CommonLevelSelector::TabRowWidth(const std::vector<float>& widths) {
    float sum = 0;
    for (float w : widths) sum += w;
    // The empty case is tested first because size() - 1 is unsigned and would wrap. Widths 100,
    // 120 and 80 give 300 + 2 * 25 = 350.
    return widths.empty() ? 0 : sum + kTabSpacing * float(widths.size() - 1);
}

float CommonLevelSelector::LevelContainerHeight(int levels) {
    if (levels < 1) return 0;
    // Integer division rounds the rows up, and the last row has no gap below it: 34 levels make 38
    // / 5 = 7 rows, 7 * 136 - 12 = 940.
    return float((levels + kColumns - 1) / kColumns) * kRowPitch - kRowGap;
}

std::string CommonLevelSelector::ItemName(int n) {
    return "L" + std::to_string(n);
}

CommonLevelSelector::Fit CommonLevelSelector::FitPanel(Vec2 authored, Vec2 canvas, float margin) {
    Fit fit{authored, 1};
    const Vec2 room{canvas.x - 2 * margin, canvas.y - 2 * margin};
    // Without a positive width and room the division or the scale would be meaningless, so the
    // authored size stays at scale 1.
    if (authored.x <= 0 || room.x <= 0 || room.y <= 0) return fit;
    // Narrower canvases scale the whole panel, since the grid's five columns have a fixed
    // width; lower ones only shorten it, as the grid scrolls.
    fit.scale = std::min(1.0f, room.x / authored.x);
    // The height is set before scaling, so the room is divided by the scale. Authored 1000 x 800
    // on an 840 x 600 canvas with margin 20: scale 0.8, height 560 / 0.8 = 700, which shows as
    // 560.
    fit.size.y = std::min(authored.y, room.y / fit.scale);
    return fit;
}

void CommonLevelSelector::SetGameKey(const std::string& key) {
    if (key == mKey) return;
    mKey = key;
    mTabAct = 1;
    SceneObject* row = mTabContainer ? &mTabContainer->Owner() : nullptr;
    if (!row) return;
    // At once, not at the end of the frame: the new key's tabs are built in this opening.
    for (size_t i = row->ChildCount(); i-- > 0;) GetScene().DestroyNow(row->Child(i));
}

void CommonLevelSelector::ShowTabs(int count) {
    engine::RectTransform* container = mTabContainer.Get();
    if (container && container->Owner().ChildCount() == 0 && mLevelSelectorPrefab) {
        std::vector<float> widths;
        for (const auto& [start, end] : TabRanges(count, mTabCapacity)) {
            SceneObject* tab =
                engine::Instantiate(GetEngine(), *mLevelSelectorPrefab, &container->Owner());
            auto* selector = tab ? tab->GetComponent<LevelSelector>() : nullptr;
            // Stops at the first tab that cannot be set up; the row is then sized to the widths
            // gathered so far.
            if (!selector) break;
            tab->SetName("Tab" + std::to_string(start));
            widths.push_back(selector->SetRange(start, end));
        }
        const float width = TabRowWidth(widths);
        container->SetSize({width, kTabHeight});
        FitTabRow(width);
    }
    // Also runs when the tabs already existed, which refreshes the stars on every opening.
    ActiveNewTab(mTabAct);
}

void CommonLevelSelector::ActiveNewTab(int start) {
    mTabAct = start;
    // Stays -1 when no tab accepts `start`; the loop below then adds nothing, all buttons are
    // hidden and the grid height is 0.
    int end = -1;
    if (SceneObject* row = mTabContainer ? &mTabContainer->Owner() : nullptr) {
        for (size_t i = row->ChildCount(); i-- > 0;)
            if (auto* tab = row->Child(i)->GetComponent<LevelSelector>();
                tab && tab->SetTabActive(start))
                end = tab->mEnd;
    }
    engine::RectTransform* grid = mLevelContainer.Get();
    if (!grid) return;
    SceneObject& items = grid->Owner();
    // Levels beyond the capacity would need more buttons than a tab ever holds.
    end = std::min(end, start + mTabCapacity - 1);
    for (int n = start; n <= end; ++n) {
        // Buttons are matched by position, not by level: in the tab starting at 101, level 105
        // uses child 4.
        const size_t i = size_t(n - start);
        if (i >= items.ChildCount()) {
            if (!mLevelItemPrefab || !engine::Instantiate(GetEngine(), *mLevelItemPrefab, &items))
                break;
        }
        SceneObject* button = items.Child(i);
        // A shorter tab may have hidden this button earlier.
        button->SetActive(true);
        button->SetName(ItemName(n));
        if (auto* item = button->GetComponent<LevelItem>()) {
            item->SetLevelNum(n);
            item->SetStarCount(
                SaveManager::instance ? SaveManager::instance->GetGameStarCount(mKey, n) : 0);
        }
    }
    // Clamped before the cast, since a negative count would become a huge index. Going from 1~100
    // to 101~134 hides children 34 to 99.
    for (size_t i = size_t(std::max(end - start + 1, 0)); i < items.ChildCount(); ++i)
        items.Child(i)->SetActive(false);
    grid->SetHeight(LevelContainerHeight(end - start + 1));
    // A new tab starts at its first row.
    if (SceneObject* view = items.Parent())
        if (auto* scroll = view->GetComponent<engine::ScrollView>())
            scroll->SetVerticalNormalizedPosition(1);
}

void CommonLevelSelector::OnEnable() {
    FitToCanvas();
}

void CommonLevelSelector::FitToCanvas() {
    engine::RectTransform* panel = mPanel.Get();
    const engine::Canvas* canvas = panel ? panel->GetCanvas() : nullptr;
    if (!canvas) return;
    // Measured only once: later the panel holds a fitted size, and fitting that again could never
    // grow it back.
    if (!mHavePanelSize) {
        mAuthoredPanelSize = panel->Size();
        mHavePanelSize = true;
    }
    const engine::UIRect rect = canvas->Rect();
    const Fit fit = FitPanel(mAuthoredPanelSize, {rect.w, rect.h}, kScreenMargin);
    panel->SetSize(fit.size);
    panel->Owner().SetLocalScale({fit.scale, fit.scale, 1});
}

void CommonLevelSelector::FitTabRow(float rowWidth) {
    engine::RectTransform* row = mTabContainer.Get();
    SceneObject* bar = row ? row->Owner().Parent() : nullptr;
    auto* barRect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
    if (!barRect) return;
    // Many tabs shrink together rather than run out of their bar.
    const float room = barRect->Size().x - 2 * kTabSpacing;
    // A bar 1000 wide leaves 950, so a row of 1900 is halved. Shorter rows keep scale 1, as does a
    // bar with no room.
    const float scale = rowWidth > room && room > 0 ? room / rowWidth : 1;
    row->Owner().SetLocalScale({scale, scale, 1});
}

void CommonLevelSelector::Register() {
    engine::TypeRegistry::Global()
        .Add<CommonLevelSelector>("App.CommonLevelSelector")
        .Field("mLevelSelectorPrefab", &CommonLevelSelector::mLevelSelectorPrefab)
        .Field("mLevelItemPrefab", &CommonLevelSelector::mLevelItemPrefab)
        .Field("mTabContainer", &CommonLevelSelector::mTabContainer)
        .Field("mLevelContainer", &CommonLevelSelector::mLevelContainer)
        .Field("mKey", &CommonLevelSelector::mKey)
        .Field("mTabCapacity", &CommonLevelSelector::mTabCapacity)
        .Field("mTabAct", &CommonLevelSelector::mTabAct)
        .Field("mPanel", &CommonLevelSelector::mPanel);
}

}  // namespace App
