#pragma once
// The shell's home screen: a vertical list with one section per kind of game, each a localised
// title and rows of two tiles, built once from the catalogue by DoRender (AppManager calls it by
// name, at start-up for entry "*" or on the first way home) and then only shown and hidden.
//
// The elements lie in mContainer in creation order: the challenge title ("ChallengeTitle"), its
// rows, the relaxation title ("MiniTitle"), its rows. A section has at least one row, even for
// an empty list. The container's layout stacks them kGap apart; the code sets its height to the
// sum of the elements' heights plus kGap between neighbours (canvas units of the container).
// Titles are named after their key, rows "Row0", "Row1", ... over both sections, and tiles
// after their game, so each has a path of its own.
//
// TV builds: DoRender extends the focus table of the App.TVFocusPanel on this object (its rows
// are the top-right buttons, left to right) with every tile: Up and Down between rows, Left and
// Right within one, Up from the first row to the buttons and Down from the buttons to it. While
// a tile holds the focus the list glides to keep it (and, for a section's first row, its title)
// in view; this costs no allocation in a frame where the focus stays.

#include <memory>
#include <string>
#include <vector>

#include "app/games_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "tv/focus_table.h"

namespace App {

class DashboardItemGroup;

class DashboardManager : public engine::Behaviour {
public:
    // The list's content; its layout stacks titles and rows kGap apart.
    engine::Ref<engine::RectTransform> mContainer;
    // One section title: an App.i18n_Text on a Text, and a rectangle whose height counts.
    std::shared_ptr<engine::Template> mTitlePrefab;
    // One row: an App.DashboardItemGroup and a rectangle whose height counts.
    std::shared_ptr<engine::Template> mGroupPrefab;
    // Running height of the content.
    float mHeight = 0;

    static constexpr float kGap = 50;
    // Room kept between a focused tile and the window's edge, in canvas units.
    static constexpr float kRevealMargin = 30;

    // Builds the sections the catalogue shows and sets the container's height to mHeight - kGap.
    // Only the first call builds; later ones do nothing.
    void DoRender();
    // Builds one section: the title with key `titleLabel`, then rows of two tiles for `games`.
    void _DoRender(const std::string& titleLabel, const std::vector<QuovaApp::Game>& games);
    // mHeight += height + kGap.
    void AddHeight(float height);

    // The focus table of the buttons' rows `top` (left to right) and the tiles' full paths
    // `rows` (row by row, left to right; empty rows are skipped). Its first row is top's first.
    static FocusTable MakeFocusTable(const FocusTable& top,
                                     const std::vector<std::vector<std::string>>& rows);

    void OnFrame() override;

    static void Register();

private:
    struct Tile {
        std::string path;
        engine::Ref<engine::RectTransform> rect;
        // Container units shown above the tile besides kRevealMargin: its section's title.
        float revealExtra = 0;
    };
    DashboardItemGroup* AddRow();
    void BuildFocusTable();
    void Reveal(const Tile& tile);

    std::vector<std::vector<Tile>> mRows;
    engine::Ref<engine::ScrollView> mScroll;  // the nearest above mContainer
    const FocusTable* mFocusTable = nullptr;  // owned by the focus panel
    std::string mFocusSeen;                   // the focused cell when last looked at
    bool mRendered = false;
};

}  // namespace App
