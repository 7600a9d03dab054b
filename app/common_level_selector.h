#pragma once
// The shared level selector: a challenge game's levels in tabs of mTabCapacity (1~100,
// 101~134, ...) above a scrolling grid of level buttons, five to a row. Opened by
// AppManager::ShowCommonLevelSelector, closed by HideCommonLevelSelector (its close button) or by
// choosing a solved level. It pushes no focus table: on TV the remote does not reach it.
//
// The tabs of a game key are built at its first opening and kept until another key opens the
// panel; the active tab is remembered between openings. Level buttons are made when first needed
// (never more than mTabCapacity), reused by every tab, and hidden beyond the active tab's range;
// their stars are read from the save manager whenever a tab is shown.
//
// Layout, in canvas units: tabs 25 apart in a row 80 high; rows of level buttons 136 apart, so
// the grid is ceil(levels / 5) x 136 - 12 high. Each time the panel is shown it is fitted to the
// canvas: narrowed by scaling when the canvas is too narrow, and shortened (the grid scrolls
// inside it) when the canvas is too low, kScreenMargin from every edge.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"

namespace App {

class CommonLevelSelector : public engine::Behaviour {
public:
    static constexpr float kTabSpacing = 25;
    static constexpr float kTabHeight = 80;
    static constexpr int kColumns = 5;
    static constexpr float kRowPitch = 136;
    static constexpr float kRowGap = 12;
    static constexpr float kScreenMargin = 20;

    std::shared_ptr<engine::Template> mLevelSelectorPrefab;
    std::shared_ptr<engine::Template> mLevelItemPrefab;
    engine::Ref<engine::RectTransform> mTabContainer;
    engine::Ref<engine::RectTransform> mLevelContainer;
    std::string mKey;
    int mTabCapacity = 100;
    int mTabAct = 1;
    // The panel's frame, fitted to the canvas when shown (none: left as it is).
    engine::Ref<engine::RectTransform> mPanel;

    // The first and last level of each tab for `count` levels; none when count < 1.
    static std::vector<std::pair<int, int>> TabRanges(int count, int capacity);
    // The tab row's width for tabs of these widths.
    static float TabRowWidth(const std::vector<float>& widths);
    // The level grid's height for `levels` buttons (0 for none).
    static float LevelContainerHeight(int levels);
    // The name of the button showing level `n`.
    static std::string ItemName(int n);
    // How a panel of `authored` size fits a canvas of `canvas` size: its size and its scale.
    struct Fit {
        engine::Vec2 size;
        float scale = 1;
    };
    static Fit FitPanel(engine::Vec2 authored, engine::Vec2 canvas, float margin);

    // Shows the levels of game `key`; another key than the last drops the old tabs at once and
    // starts at tab 1.
    void SetGameKey(const std::string& key);
    // Builds the tabs for `count` levels unless this key's tabs exist, then shows mTabAct.
    void ShowTabs(int count);
    // Shows the tab whose first level is `start`.
    void ActiveNewTab(int start);

    void OnEnable() override;

    static void Register();

private:
    void FitToCanvas();
    void FitTabRow(float rowWidth);

    engine::Vec2 mAuthoredPanelSize;
    bool mHavePanelSize = false;
};

}  // namespace App
