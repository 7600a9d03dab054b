// The dashboard built from the catalogue: the order of titles, rows and tiles, the content height,
// what a tile shows, the remote's table over the tiles, and a tile's click opening its game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/dashboard_item.h"
#include "app/dashboard_item_group.h"
#include "app/dashboard_manager.h"
#include "app/game_types.h"
#include "app/games_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "games/catalog.h"
#include "i18n/language_manager.h"
#include "tv/tv_focus_panel.h"

namespace {

namespace fs = std::filesystem;
using App::DashboardItem;
using App::DashboardManager;
using engine::SceneObject;

// The shell's templates without their pictures: a title 100 high, a row 370 high.
const char* kTitle =
    R"({"name": "Title", "components": [{"type": "RectTransform", "size": [640, 100]}],
  "children": [{"name": "Text", "components": [{"type": "RectTransform", "size": [440, 70]},
    {"type": "Text"}, {"type": "App.i18n_Text"}]}]})";
// The width holds exactly two tiles: 320 + 40 + 320 = 680. The item prefab is named by resource
// path, so Dash/Item.json has to exist in a searched folder; Overlay writes it there.
const char* kGroup =
    R"({"name": "Group", "components": [{"type": "RectTransform", "size": [680, 370]},
  {"type": "HorizontalLayout", "spacing": 40},
  {"type": "App.DashboardItemGroup", "mItemPrefab": {"$template": "Dash/Item"}}]})";
// The button reaches onClick through its event entry, as a real press would, so the click test
// covers this binding too. "/Item" is the template's own root, while "Icon" and "Name" are
// children below it.
const char* kItem =
    R"({"name": "Item", "components": [{"type": "RectTransform", "size": [320, 370]},
  {"type": "App.DashboardItem", "mIcon": {"$ref": "Icon"}, "mLabel": {"$ref": "Name"}},
  {"type": "Button", "onClick": [{"target": {"$ref": "/Item"}, "component": "App.DashboardItem",
                                  "method": "onClick"}]}],
  "children": [
   {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
   {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                   {"type": "App.i18n_Text"}]}]})";

// A focus row reads: own button, then its neighbours above, below, left and right. List starts
// with height 0, so the height the tests measure comes from rendering, and its spacing of 50 is
// part of their sums.
const char* kShell = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [{"type": "App.LanguageManager"},
     {"type": "App.AppManager", "mDashboard": {"$ref": "Canvas/Dashboard"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dashboard", "components": [{"type": "RectTransform"},
       {"type": "App.TVFocusPanel", "mReplace": true, "mBasePath": "/Canvas/RTBtnGroup/",
        "mTable": [["Setting", "", "", "", "Home"], ["Home", "", "", "Setting", ""]]},
       {"type": "App.DashboardManager", "mContainer": {"$ref": "Canvas/Dashboard/List"}}],
     "children": [{"name": "List", "components": [{"type": "RectTransform", "size": [750, 0]},
       {"type": "VerticalLayout", "spacing": 50}]}]}]},
  {"name": "GameContainer"}]})";

std::shared_ptr<engine::Template> Tmpl(const char* json, const char* file) {
    return engine::Template::FromJson(nlohmann::json::parse(json), file);
}

// A resource folder searched before the build's assets, with the tile template in it.
struct Overlay {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several overlays within one process.
    fs::path dir = fs::temp_directory_path() /
                   ("quova-dash-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    static inline int counter = 0;
    Overlay() { Write("Dash/Item.json", kItem); }
    // Deletes the whole folder, so an overlay has to outlive the shell that reads from it. The
    // tests declare it before the shell, which makes it the last to be destroyed.
    ~Overlay() { fs::remove_all(dir); }
    // The path is relative to "resources", so "Dash/Item.json" lands in dir/resources/Dash. The
    // folders are made first because ofstream creates none, and the temporary stream closes at the
    // end of its statement, so the file is complete on return.
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((dir / "resources" / path).parent_path());
        std::ofstream(dir / "resources" / path) << text;
    }
};

// One shell with its dashboard, not built yet.
struct Shell {
    explicit Shell(const Overlay& overlay)
        : eng(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                   .overlayRoots = {overlay.dir.string()}}) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // Has to be stored before OnStart is called on the language manager below; the label
        // checks expect the English texts.
        eng.Settings().SetString("QuovaApp_LanguageRegion_Select", "US");
        root = engine::Instantiate(eng, *Tmpl(kShell, "Shell.json"), nullptr);
        SceneObject* managers = root->FindChild("Managers");
        managers->GetComponent<App::LanguageManager>()->OnStart();
        // The shell's start-up is not run here; the tiles reach the app manager this way.
        App::AppManager::instance = managers->GetComponent<App::AppManager>();
        dashboard = root->FindChild("Canvas/Dashboard")->GetComponent<DashboardManager>();
        // The shell's JSON sets only mContainer on the dashboard manager, so both prefabs are
        // supplied here, before any call to Render.
        dashboard->mTitlePrefab = Tmpl(kTitle, "Title.json");
        dashboard->mGroupPrefab = Tmpl(kGroup, "Group.json");
        list = root->FindChild("Canvas/Dashboard/List");
    }
    // The instance pointer is static and would outlive this shell. The destructor's body runs
    // before the members are destroyed, so it is cleared while the engine still exists.
    ~Shell() { App::AppManager::instance = nullptr; }

    void Render() { dashboard->DoRender(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < list->ChildCount(); ++i) names.push_back(list->Child(i)->Name());
        return names;
    }
    // Goes through the rows from top to bottom and each row from left to right. The component
    // check leaves out the Text child that a title has in the place where a row has tiles.
    std::vector<std::string> TileNames() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < list->ChildCount(); ++i)
            for (size_t t = 0; t < list->Child(i)->ChildCount(); ++t)
                if (list->Child(i)->Child(t)->GetComponent<DashboardItem>())
                    names.push_back(list->Child(i)->Child(t)->Name());
        return names;
    }
    // Gives null both for an unknown path and for an object that is no tile, so callers can probe
    // with it. Label has no such check and needs a path that exists.
    DashboardItem* Tile(const std::string& path) {
        SceneObject* o = list->FindChild(path);
        return o ? o->GetComponent<DashboardItem>() : nullptr;
    }
    std::string Label(const std::string& path) {
        return list->FindChild(path)->GetComponentInChildren<engine::Text>(true)->GetText();
    }

    engine::Engine eng;
    SceneObject* root = nullptr;
    DashboardManager* dashboard = nullptr;
    SceneObject* list = nullptr;
};

// Restores the catalogue's section switches.
struct Sections {
    // The initialisers save the switches at construction, so a Sections has to be declared before
    // the first change. Its destructor puts them back even when an ASSERT leaves the test early.
    bool challenge = QuovaApp::GamesData::ShowChallenge, mini = QuovaApp::GamesData::ShowMini;
    ~Sections() {
        QuovaApp::GamesData::ShowChallenge = challenge;
        QuovaApp::GamesData::ShowMini = mini;
    }
};

// The second argument is a count, not an end: Rows(1, 8) gives Row1 to Row8.
std::vector<std::string> Rows(int from, int count) {
    std::vector<std::string> rows;
    for (int i = from; i < from + count; ++i) rows.push_back("Row" + std::to_string(i));
    return rows;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<std::string> GameNames(const std::vector<QuovaApp::Game>& games) {
    std::vector<std::string> names;
    for (const auto& g : games) names.push_back(g.GetName());
    return names;
}

TEST(Dashboard, SectionsRowsAndTilesInCatalogueOrderAndTheContentHeight) {
    const Sections restore;
    const auto challenge = GameNames(QuovaApp::GamesData::ChallengeGames());
    const auto mini = GameNames(QuovaApp::GamesData::MiniGames());
    // The table below is worked out from these two sizes: 2 games fill one row, 15 need eight. A
    // changed catalogue therefore stops the test here.
    ASSERT_EQ(challenge.size(), 2u);
    ASSERT_EQ(mini.size(), 15u);
    // Row numbers run on across sections, so the mini rows start at Row1 after the challenge row
    // but at Row0 without it. Each element adds its height plus a gap of 50, less the gap after
    // the last: both sections give 2 * 150 + 9 * 420 - 50 = 4030.
    const struct {
        bool showChallenge, showMini;
        std::vector<std::string> elements, tiles;
        float height;
    } cases[] = {
        {true, true, Concat({{"ChallengeTitle"}, Rows(0, 1), {"MiniTitle"}, Rows(1, 8)}),
         Concat({challenge, mini}), 2 * (100 + 50) + 9 * (370 + 50) - 50},
        {false, true, Concat({{"MiniTitle"}, Rows(0, 8)}), mini, (100 + 50) + 8 * (370 + 50) - 50},
        {true, false, Concat({{"ChallengeTitle"}, Rows(0, 1)}), challenge, 100 + 50 + 370},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.showChallenge) + std::to_string(c.showMini));
        QuovaApp::GamesData::ShowChallenge = c.showChallenge;
        QuovaApp::GamesData::ShowMini = c.showMini;
        const Overlay overlay;
        // A dashboard builds its list only once, so each case needs a new shell, rendered after
        // the switches are set.
        Shell s(overlay);
        s.Render();
        EXPECT_EQ(s.Names(), c.elements);
        EXPECT_EQ(s.TileNames(), c.tiles);
        EXPECT_FLOAT_EQ(s.list->GetComponent<engine::RectTransform>()->Size().y, c.height);
        EXPECT_FLOAT_EQ(s.list->GetComponent<engine::RectTransform>()->Size().x, 750)
            << "the width stays";
        // Two tiles a row; the relaxation section's last row holds the smiley toy alone.
        const SceneObject* last = s.list->Child(s.list->ChildCount() - 1);
        // 15 toys make seven full rows and one left over; the 2 challenge games fill their only
        // row.
        EXPECT_EQ(last->GetComponent<App::DashboardItemGroup>()->mItemCount, c.showMini ? 1 : 2);
        if (c.showMini) {
            EXPECT_EQ(last->Child(0)->Name(), "SmileyBoomBoom");
        }

        s.dashboard->DoRender();
        EXPECT_EQ(s.Names(), c.elements) << "built once";
    }
}

TEST(Dashboard, TilesShowTheLocalisedNameOrTheRawOneAndTheIconAndKeepTheirRecord) {
    const Overlay overlay;
    Shell s(overlay);
    s.Render();
    EXPECT_EQ(s.Label("ChallengeTitle"), "Challenge Game");
    EXPECT_EQ(s.Label("MiniTitle"), "Antistress&Relaxation");
    const auto& challenge = QuovaApp::GamesData::ChallengeGames();
    // The three cases cover a translated name with a line break, a name shown raw, and a tile from
    // the second section. An icon's path is "Icons/" followed by the kind and the name with
    // nothing between them.
    const struct {
        const char* path;
        const char* label;
        const QuovaApp::Game* game;
        const char* icon;
    } cases[] = {
        {"Row0/RavedOdoDaded", "Guess\nThe Idiom", &challenge[0], "Icons/ChallengeRavedOdoDaded"},
        {"Row0/RavedOdoDaded_TV", "RavedOdoDaded_TV", &challenge[1],
         "Icons/ChallengeRavedOdoDaded_TV"},
        {"Row1/WoodCube", "Wood Cube", &QuovaApp::GamesData::MiniGames()[0], "Icons/MiniWoodCube"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        DashboardItem* tile = s.Tile(c.path);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(s.Label(c.path), c.label);
        // Compares addresses, so a tile holding an equal copy of the record would fail.
        EXPECT_EQ(tile->mGame, c.game) << "the catalogue's own record";
        EXPECT_EQ(DashboardItem::IconPath(*c.game), c.icon);
        ASSERT_NE(tile->mIcon.Get(), nullptr);
        EXPECT_NE(tile->mIcon->sprite, nullptr) << "the icon at " << c.icon;
    }
}

TEST(Dashboard, TheFocusTableWalksEveryTileAndReachesTheTopButtons) {
    const App::FocusTable top = {{"Setting", "", "", "", "Home"}, {"Home", "", "", "Setting", ""}};
    // The empty second row must leave no trace: /a leads down to /c and /c back up to /a.
    const App::FocusTable table =
        DashboardManager::MakeFocusTable(top, {{"/a", "/b"}, {}, {"/c", "/d"}, {"/e"}});
    // The buttons' empty "down" cells are filled from the first row, /a under Setting and /b under
    // Home, and those tiles lead back up. The last row has one tile, so /c and /d both lead down
    // to /e, while /e leads up to the left one, /c.
    const App::FocusTable expected = {
        {"Setting", "", "/a", "", "Home"}, {"Home", "", "/b", "Setting", ""},
        {"/a", "Setting", "/c", "", "/b"}, {"/b", "Home", "/d", "/a", ""},
        {"/c", "/a", "/e", "", "/d"},      {"/d", "/b", "/e", "/c", ""},
        {"/e", "/c", "", "", ""},
    };
    EXPECT_EQ(table, expected);

    // On the dashboard's own panel, with the tiles' full paths, after the buttons' rows.
    const Overlay overlay;
    Shell s(overlay);
    s.Render();
    auto* panel = s.root->FindChild("Canvas/Dashboard")->GetComponent<App::TVFocusPanel>();
    const auto built = panel->Table();
    ASSERT_NE(built, nullptr);
    // Two rows for the buttons, then one for each of the 2 + 15 tiles.
    ASSERT_EQ(built->size(), 2u + 17u);
    EXPECT_EQ((*built)[0][0], "Setting") << "the focus starts on the first button";
    // Instantiate adds "(Clone)" to the root's name, and the full paths include it.
    const std::string list = "/Root(Clone)/Canvas/Dashboard/List/";
    EXPECT_EQ((*built)[0][2], list + "Row0/RavedOdoDaded");
    EXPECT_EQ((*built)[2],
              (App::FocusRow{list + "Row0/RavedOdoDaded", "Setting", list + "Row1/WoodCube", "",
                             list + "Row0/RavedOdoDaded_TV"}));
    // The last toy has index 14, so it sits in Row8 (1 + 14 / 2). The row above holds indices 12
    // and 13, and its left tile is PsychedelicSwing.
    EXPECT_EQ(built->back(), (App::FocusRow{list + "Row8/SmileyBoomBoom",
                                            list + "Row7/PsychedelicSwing", "", "", ""}));
}

TEST(Dashboard, AClickOpensTheTilesGameOrStaysWhenItCannotOpen) {
    const Overlay overlay;
    // Written before the shell exists. The overlay is searched ahead of the build's assets, so the
    // click opens this bare object instead of a real game.
    overlay.Write("Games/Mini/WoodCube/Prefab/Game.json", R"({"name": "Game"})");
    Shell s(overlay);
    s.Render();
    SceneObject* container = s.root->FindChild("GameContainer");
    SceneObject* board = s.root->FindChild("Canvas/Dashboard");

    // A toy of the catalogue whose template is not shipped (yet), and its tile.
    std::string missing;
    DashboardItem* missingTile = nullptr;
    // Takes the first Mini entry with no template among the build's assets. If there is none, the
    // name stays empty and the failure half of the test is skipped.
    for (const game::CatalogEntry& e : game::Catalog()) {
        const std::string name(e.name);
        if (e.kind != "Mini" || fs::exists(fs::path(QUOVA_DEFAULT_ASSET_DIR) /
                                           "resources/Games/Mini" / name / "Prefab/Game.json"))
            continue;
        for (size_t row = 0; row < s.list->ChildCount() && !missingTile; ++row)
            missingTile = s.Tile(s.list->Child(row)->Name() + "/" + name);
        missing = name;
        break;
    }
    // Capturing starts after rendering, so the counts cover the clicks alone.
    engine::LogCapture log;
    int errors = 0;
    if (!missing.empty()) {
        ASSERT_NE(missingTile, nullptr) << missing;
        missingTile->Owner().GetComponent<engine::Button>()->Invoke();
        errors = 1;
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains("Games/Mini/" + missing + "/Prefab/Game")) << log.Text();
        EXPECT_EQ(container->ChildCount(), 0u);
        EXPECT_TRUE(board->ActiveSelf()) << "a game that cannot open keeps the dashboard";
    }

    // Works after the failed click because that one left the dashboard active. WoodCube is in
    // Row1, since the challenge games take Row0.
    s.Tile("Row1/WoodCube")->Owner().GetComponent<engine::Button>()->Invoke();
    ASSERT_EQ(container->ChildCount(), 1u);
    EXPECT_EQ(container->Child(0)->Name(), "Game(Clone)");
    EXPECT_FALSE(board->ActiveSelf());
    // The total has not moved since the failed click, so opening WoodCube logged no error.
    EXPECT_EQ(log.ErrorCount(), errors);
}

}  // namespace
