// The idiom game's screens on the real shell scene and the real game templates: the main menu,
// a level from start to result panel, gold, hints, the level selector, the end of the table and
// the focus tables.

#include "games/guess_the_idiom/ui_manager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_manager.h"
#include "app/common_game_result.h"
#include "app/game_types.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "games/guess_the_idiom/focus.h"
#include "games/guess_the_idiom/game_manager.h"
#include "games/guess_the_idiom/idiom_data.h"
#include "support/host_bridge.h"
#include "tv/focus_table.h"
#include "tv/tv_focus_manager.h"

namespace {

using RavedOdoDaded::Focus;
using RavedOdoDaded::GameManager;
using RavedOdoDaded::UIManager;
using Store = std::map<std::string, int>;

// Used to seed the frontier level before the shell starts and to read it back after play.
const std::string kLevelKey = GameManager::mKey + "_LevelNum";
// Ends in a slash because screen paths such as "MainMenu/BtnStart" are appended directly. The
// "(Clone)" is part of the name under which the game appears in the shell.
const std::string kScreens = "/GameContainer/Game(Clone)/Canvas/";

// Stands in for the host: it keeps the calls in order and answers with an empty string, so tests
// can check what was reported and that nothing was.
struct RecordingBridge : App::HostBridge {
    std::vector<std::pair<std::string, std::string>> calls;
    std::string Call(const std::string& type, const std::string& param) override {
        calls.emplace_back(type, param);
        return "";
    }
};

// Runs the real shell rather than a lone game object, so clicks pass through the same screens,
// save manager and result panel as in play. `ui` and `app` point into the running scene and are
// set anew by Start; a pointer taken from the scene before a second Start must not be used after
// it.
class IdiomScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // Start overrides these static values to select the game, so they are kept here and put
        // back in TearDown for tests that run later in the same process.
        mSaved = {QuovaApp::GamesData::EntryDevice, QuovaApp::GamesData::EntryType,
                  QuovaApp::GamesData::EntryName};
        GameManager::ResetInstanceForTests();
        App::HostBridge::SetCurrent(&bridge);
    }
    void TearDown() override {
        // The engine goes first, while the bridge is still set, so whatever it does on closing
        // finds the recorder. The bridge pointer is cleared before the fixture and its `bridge`
        // member are destroyed.
        mEngine.reset();
        GameManager::ResetInstanceForTests();
        App::HostBridge::SetCurrent(nullptr);
        QuovaApp::GamesData::EntryDevice = mSaved[0];
        QuovaApp::GamesData::EntryType = mSaved[1];
        QuovaApp::GamesData::EntryName = mSaved[2];
    }

    // The shell with the idiom game as its entry, started, the consent already given.
    void Start(const Store& before = {}, const std::string& device = "PhonePortrait",
               std::vector<std::string> overlays = {}) {
        mEngine.reset();
        GameManager::ResetInstanceForTests();
        // Any device other than "PhonePortrait" gets the TV entry and a landscape screen of 1334
        // by 750.
        const bool portrait = device == "PhonePortrait";
        std::string error;
        // The entry has to be chosen before the scene is loaded, as the shell puts that game into
        // its container.
        ASSERT_TRUE(game::ApplyEntryOverride(
            device, portrait ? "Challenge/RavedOdoDaded" : "Challenge/RavedOdoDaded_TV", error));
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetRoot = mAssetRoot,
                                 .overlayRoots = std::move(overlays),
                                 .seeded = true,
                                 .seed = 5,
                                 .screenWidth = portrait ? 750 : 1334,
                                 .screenHeight = portrait ? 1334 : 750});
        mEngine->Settings().SetInt("TVFirst", 2);
        // The settings are written before the scene loads, so the start-up code reads them as
        // saved progress.
        for (const auto& [key, value] : before) mEngine->Settings().SetInt(key, value);
        ASSERT_TRUE(engine::LoadSceneFile(
            *mEngine, mAssetRoot + "/scenes/Shell.json"));
        // The game appears under the container during the first frames, so it is looked up only
        // after two of them.
        Frames(2);
        engine::SceneObject* game = mEngine->GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(game, nullptr);
        ui = game->GetComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        app = App::AppManager::instance;
        ASSERT_NE(app, nullptr);
    }
    // Time moves only through these calls, a sixtieth of a second each, so 30 frames are half a
    // second of animation regardless of the machine's speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mEngine->RunFrame(1.0f / 60.0f);
    }
    engine::SceneObject* Get(const std::string& path) { return mEngine->GetScene().Find(path); }
    std::string TextAt(const std::string& screenPath) {
        engine::SceneObject* o = Get(kScreens + screenPath);
        // A missing object gives a marker text with its path, so the comparison fails readably
        // instead of dereferencing null.
        return o ? o->GetComponent<engine::Text>()->GetText() : "<missing " + screenPath + ">";
    }
    // False covers both a hidden screen and a path that does not exist, so a misspelt path would
    // satisfy an EXPECT_FALSE.
    bool Shown(const std::string& path) { return Get(path) != nullptr; }
    engine::SceneObject* CharBox() { return Get(kScreens + "Game/IdiomPanel/CharBox"); }
    // Characters in child order, so an index into the result is also the index ClickButton takes.
    std::vector<std::string> Grid() {
        std::vector<std::string> chars;
        engine::SceneObject* box = CharBox();
        for (size_t i = 0; i < box->ChildCount(); ++i)
            chars.push_back(box->Child(i)->GetComponentInChildren<engine::Text>()->GetText());
        return chars;
    }
    void ClickButton(size_t index) {
        CharBox()->Child(index)->GetComponent<engine::Button>()->Click();
    }
    // Clicks the `nth` button (0 first) showing `ch`.
    void ClickChar(const std::string& ch, int nth = 0) {
        const std::vector<std::string> grid = Grid();
        // `nth` is lowered only at a button that shows `ch`, because && skips the second half
        // otherwise. With nth = 1 the first match compares 1 and leaves 0, and the second match is
        // clicked.
        for (size_t i = 0; i < grid.size(); ++i)
            if (grid[i] == ch && nth-- == 0) return ClickButton(i);
        ADD_FAILURE() << "no button shows " << ch;
    }
    void Solve() {
        // A repeated character clicks the same first button again, so level 2 is solved with one 十
        // button used twice; this works because a button stays usable after a pick.
        for (const std::string& ch : Answer()) ClickChar(ch);
    }
    std::vector<std::string> Answer() {
        std::vector<std::string> chars;
        const std::string idiom = GameManager::GetInstance().GetIdiomResult();
        // The ideographs used in the idioms take three bytes each in UTF-8, so the 12 bytes of an
        // idiom split into four characters.
        for (size_t i = 0; i < idiom.size(); i += 3) chars.push_back(idiom.substr(i, 3));
        return chars;
    }
    int Gold() { return App::SaveManager::instance->GetGold(); }
    bool ResultShown() { return app->mCommonGameResult->ActiveSelf(); }
    App::CommonGameResult* Result() {
        return app->mCommonGameResult->GetComponent<App::CommonGameResult>();
    }
    std::string ResultDesc() { return Result()->mDesc->GetText(); }
    void Click(const std::string& screenPath) {
        Get(kScreens + screenPath)->GetComponent<engine::Button>()->Click();
    }

    RecordingBridge bridge;
    std::unique_ptr<engine::Engine> mEngine;
    // A member rather than a constant, so a test can point the next Start at another asset folder.
    std::string mAssetRoot = QUOVA_DEFAULT_ASSET_DIR;
    UIManager* ui = nullptr;
    App::AppManager* app = nullptr;

private:
    std::vector<std::string> mSaved;
};

TEST_F(IdiomScreensTest, FirstStartShowsLevelOneOf134AndStartOpensItsGrid) {
    // Begun before Start, so errors from loading the scene and its templates count as well.
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(Shown(kScreens + "MainMenu"));
    EXPECT_FALSE(Shown(kScreens + "Game"));
    EXPECT_EQ(TextAt("MainMenu/LevelBadge/Value"), "<color=yellow>1</color>/134");
    EXPECT_EQ(TextAt("MainMenu/BonusBadge/Value"), "<color=yellow>0</color>/6");
    EXPECT_FALSE(Shown(kScreens + "MainMenu/AllSolved"));

    Click("MainMenu/BtnStart");
    EXPECT_FALSE(Shown(kScreens + "MainMenu"));
    EXPECT_TRUE(Shown(kScreens + "Game"));
    // Stops the test on a wrong count, as the next line reads children 0 to 23. Their names
    // matter: the focus tables address the buttons as "IdiomPanel/CharBox/0" and so on.
    ASSERT_EQ(CharBox()->ChildCount(), 24u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(CharBox()->Child(i)->Name(), std::to_string(i));
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第1关");
    EXPECT_EQ(TextAt("Game/DiffBadge/Text"), "简单");
    // The level's picture, and no card over it.
    auto* image = Get(kScreens + "Game/PictureFrame/Picture")->GetComponent<engine::Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->ResourcePath(), GameManager::kImagePath + "001");
    EXPECT_FALSE(Shown(kScreens + "Game/PictureFrame/Picture/Placeholder"));
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{"", "", "", ""}));
    // A few more frames give errors raised during updates a chance to show before the count.
    Frames(3);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    EXPECT_TRUE(log.Contains("一刀两断")) << "the idiom goes to the developer log";
}

// The built assets as a folder of links, without the entry at `drop` (a path inside them).
void LinkAssetsWithout(const std::filesystem::path& from, const std::filesystem::path& drop,
                       const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    // With `drop` as a/b, everything beside a is linked, a itself becomes a real folder, and
    // inside it everything but b is linked.
    const std::string next = drop.begin()->string();
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name != next) {
            // Links keep this cheap, and removing the folder later deletes the links and not the
            // assets they point to.
            fs::create_symlink(entry.path(), to / name);
        } else if (fs::path rest = drop.lexically_relative(next); rest != ".") {
            // Reached only while part of `drop` remains; at its last component the remainder is
            // "." and the entry is left out.
            LinkAssetsWithout(entry.path(), rest, to / name);
        }
    }
}

// Level 2's picture replaced from an overlay; without the level pictures, every level shows the
// card with its number (never the answer), and nothing is said.
TEST_F(IdiomScreensTest, ALevelShowsThePictureFoundForItAndTheCardWithoutOne) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "idiom_screens-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path folder = root / "overlay" / "resources" / GameManager::kImagePath;
    fs::create_directories(folder);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // Level 2's picture id.
    ASSERT_EQ(IMG_SavePNG(surface, (folder / "026.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    // Spans both starts, so the zero at the end also covers the run without level pictures.
    engine::LogCapture log;
    Start({}, "PhonePortrait", {(root / "overlay").string()});
    Click("MainMenu/BtnStart");
    // Moves from level 1 to level 2, whose picture the overlay replaces.
    ui->onTestNext();
    auto* image = Get(kScreens + "Game/PictureFrame/Picture")->GetComponent<engine::Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->ResourcePath(), GameManager::kImagePath + "026");
    EXPECT_EQ(image->GetSprite()->Rect().w, 4) << "the overlay's picture, not the built one";
    EXPECT_FALSE(Shown(kScreens + "Game/PictureFrame/Picture/Placeholder"));

    const fs::path bare = root / "bare";
    LinkAssetsWithout(QUOVA_DEFAULT_ASSET_DIR, fs::path("resources") / GameManager::kImagePath, bare);
    mAssetRoot = bare.string();
    Start();
    Click("MainMenu/BtnStart");
    // Looked up again because the earlier component went away with the first engine.
    image = Get(kScreens + "Game/PictureFrame/Picture")->GetComponent<engine::Image>();
    // Holding the sprite keeps it alive, so the comparison after the next level shows that the
    // very same card is used and only its number changes.
    const std::shared_ptr<engine::Sprite> card = image->GetSprite();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextAt("Game/PictureFrame/Picture/Placeholder"), "1");
    ui->onTestNext();
    EXPECT_EQ(image->GetSprite(), card);
    EXPECT_EQ(TextAt("Game/PictureFrame/Picture/Placeholder"), "2");
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    // The engine is closed before the folder it was reading from is removed.
    mEngine.reset();
    fs::remove_all(root);
}

TEST_F(IdiomScreensTest, OneButtonFillsEveryBoxAndABoxClickEmptiesIt) {
    Start();
    Click("MainMenu/BtnStart");
    const std::string ch = Grid()[0];
    for (int i = 0; i < 4; ++i) ClickButton(0);
    const std::vector<std::string> full(4, ch);
    EXPECT_EQ(ui->ResultTexts(), full);
    ClickButton(1);
    EXPECT_EQ(ui->ResultTexts(), full) << "a fifth click changes nothing";
    // All four boxes are full, but level 1 has four different characters, so one character
    // repeated cannot be the answer.
    EXPECT_FALSE(ui->PassPending());

    // The boxes are buttons once prepared, and preparing again adds none.
    ui->InitResult();
    ui->InitResult();
    const char* boxes[] = {"Idiom", "Idiom_01", "Idiom_02", "Idiom_03"};
    for (const char* b : boxes) {
        engine::SceneObject* box = Get(kScreens + "Game/IdiomPanel/ResultBox/" + b);
        int buttons = 0;
        // Counts the components that are buttons; a second one on a box would make a single click
        // act twice.
        for (size_t c = 0; c < box->ComponentCount(); ++c)
            buttons += dynamic_cast<engine::Button*>(box->ComponentAt(c)) != nullptr;
        EXPECT_EQ(buttons, 1) << b;
    }
    for (int i = 0; i < 4; ++i) ClickButton(0);
    Click("Game/IdiomPanel/ResultBox/Idiom_01");
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{ch, "", ch, ch}));
    // The pick goes into the gap at the second box, the first empty one, not behind the last
    // filled box.
    ClickButton(2);
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{ch, Grid()[2], ch, ch}));
    // The playing screen's restart button empties the boxes and keeps the grid.
    const std::vector<std::string> grid = Grid();
    Click("Game/BtnGroup/Restart");
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(Grid(), grid);
}

TEST_F(IdiomScreensTest, LevelTwoPassesWithEitherTen) {
    // Which of the two 十 buttons is pressed in which order, including one of them twice; the check
    // compares characters and not buttons, so all four must pass.
    const std::pair<int, int> tens[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
    for (const auto& [first, second] : tens) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        Start({{kLevelKey, 2}});
        Click("MainMenu/BtnStart");
        ClickChar("十", first);
        ClickChar("全");
        ClickChar("十", second);
        ClickChar("美");
        EXPECT_TRUE(ui->PassPending());
        Frames(30);
        ASSERT_TRUE(ResultShown());
        EXPECT_EQ(ResultDesc(), "答案: 十全十美");
    }
}

TEST_F(IdiomScreensTest, ASolvedLevelPaysByDifficultyWhenThePanelOpens) {
    struct Case {
        const char* label;
        int gold;
    };
    const Case cases[] = {{"简单", 10}, {"一般", 20}, {"困难", 30}};
    const auto rows = RavedOdoDaded::IdiomData::getIdiomList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int level = 0;
        // Finds the first level with the label, which is 1 for 简单, 6 for 一般 and 12 for 困难.
        for (size_t i = 0; i < rows.size() && !level; ++i)
            if (rows[i][RavedOdoDaded::kDifficulty] == c.label) level = int(i) + 1;
        ASSERT_GT(level, 0);
        Start({{kLevelKey, level}});
        Click("MainMenu/BtnStart");
        EXPECT_EQ(TextAt("Game/DiffBadge/Text"), c.label);
        Solve();
        // Recorded at once; the boxes light, then the panel opens and the gold comes.
        EXPECT_EQ(App::SaveManager::instance->GetGameStarCount(GameManager::mKey, level), 3);
        EXPECT_FALSE(ResultShown());
        EXPECT_EQ(Gold(), 0);
        Frames(30);
        EXPECT_TRUE(ResultShown());
        EXPECT_EQ(Result()->mStar1, 30) << "three stars towards the bonus";
        // The gold is 10 times the difficulty number and is still 0 before the panel opens,
        // although the stars are saved at once.
        EXPECT_EQ(Gold(), c.gold);
    }
}

TEST_F(IdiomScreensTest, WrongFullAnswerShakesSilentlyAndStays) {
    Start();
    Click("MainMenu/BtnStart");
    auto* row = Get(kScreens + "Game/IdiomPanel/ResultBox")->GetComponent<engine::RectTransform>();
    // Taken before the picks, as the row must come back to exactly this position after the shake.
    const engine::Vec2 rest = row->AnchoredPosition();
    const std::vector<std::string> answer = Answer();
    // The first two characters are swapped, so the boxes hold the right characters in the wrong
    // order.
    for (const std::string& ch : {answer[1], answer[0], answer[2], answer[3]}) ClickChar(ch);
    // Few enough frames to catch the row in motion; the 30 that follow let the shake run out.
    Frames(4);
    EXPECT_NE(row->AnchoredPosition().x, rest.x) << "shaking";
    Frames(30);
    EXPECT_EQ(row->AnchoredPosition().x, rest.x);
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(Shown("/Canvas/Confirm"));
    EXPECT_EQ(ui->ResultTexts(),
              (std::vector<std::string>{answer[1], answer[0], answer[2], answer[3]}));
}

TEST_F(IdiomScreensTest, APickedCharacterFliesIntoItsBox) {
    Start();
    Click("MainMenu/BtnStart");
    engine::SceneObject* layer = Get(kScreens + "Game/FlyLayer");
    // All boxes are empty, so the copy of button 5's character heads for the first one, "Idiom".
    ClickButton(5);
    ASSERT_EQ(layer->ChildCount(), 1u);
    auto* box =
        Get(kScreens + "Game/IdiomPanel/ResultBox/Idiom/Text")->GetComponent<engine::Text>();
    EXPECT_EQ(box->GetText(), Grid()[5]) << "the box holds the character at once";
    // The text is set at once, so checks and further picks need not wait, while zero alpha hides
    // it until the flying copy arrives and is removed.
    EXPECT_EQ(box->GetColor().a, 0) << "and shows it when the copy lands";
    Frames(30);
    EXPECT_EQ(layer->ChildCount(), 0u);
    EXPECT_EQ(box->GetColor().a, 1);
}

TEST_F(IdiomScreensTest, RestartKeepsTheGridAndNextReshufflesAndReportsTheLevel) {
    Start();
    Click("MainMenu/BtnStart");
    const std::vector<std::string> grid = Grid();
    Solve();
    Frames(30);
    ASSERT_TRUE(ResultShown());
    Result()->OnRestart();
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{"", "", "", ""}));
    // Solving alone does not unlock level 2; that happens when the player goes on from the result
    // panel.
    EXPECT_EQ(GameManager::GetInstance().GetLevelNumMax(), 1) << "restart does not unlock";
    EXPECT_TRUE(bridge.calls.empty());

    Solve();
    Frames(30);
    ASSERT_TRUE(ResultShown());
    Result()->OnNextLevel();
    EXPECT_FALSE(ResultShown());
    ASSERT_EQ(bridge.calls.size(), 1u);
    // The host gets the number of the level now reached, as text, and just once although level 1
    // was solved twice.
    EXPECT_EQ(bridge.calls[0], (std::pair<std::string, std::string>{"LevelNum", "2"}));
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第2关");
    EXPECT_EQ(Grid().size(), 24u);
    EXPECT_NE(Grid(), grid);
    EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(mEngine->Settings().GetInt(kLevelKey, 0), 2);
}

TEST_F(IdiomScreensTest, HintChargesFiftyOrShowsTheShortage) {
    struct Case {
        int gold;
        const char* title;
        int after;
    };
    // The price is 50: 49 is one short and stays untouched, 50 is just enough and leaves 0, and
    // 120 leaves 70.
    const Case cases[] = {{49, "金币不足", 49}, {50, "答案提示", 0}, {120, "答案提示", 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Start({{App::SaveManager::KeyGold, c.gold}});
        Click("MainMenu/BtnStart");
        Click("Game/BtnGroup/Hint");
        ASSERT_TRUE(Shown("/Canvas/Confirm"));
        EXPECT_EQ(Get("/Canvas/Confirm/Panel/Title")->GetComponent<engine::Text>()->GetText(),
                  c.title);
        EXPECT_EQ(Gold(), c.after);
        // A changed balance marks the cases where the hint was bought. Its text gives the first
        // and last character of level 1's answer 一刀两断, followed by the explanation.
        if (c.after != c.gold) {
            EXPECT_EQ(Get("/Canvas/Confirm/Panel/Desc")->GetComponent<engine::Text>()->GetText(),
                      "首字: 一\n尾字: 断\n\n" + GameManager::GetInstance().GetLevelHint());
        }
        // Buying a hint shows text only; the boxes are not filled in.
        EXPECT_EQ(ui->ResultTexts(), (std::vector<std::string>{"", "", "", ""}));
    }
}

TEST_F(IdiomScreensTest, ALevelChosenBelowTheFrontierPlaysOnWithoutUnlocking) {
    Start({{kLevelKey, 5}});
    EXPECT_EQ(TextAt("MainMenu/LevelBadge/Value"), "<color=yellow>5</color>/134");
    Click("MainMenu/BtnLevel");
    ASSERT_TRUE(app->mCommonLevelSelector->ActiveSelf());
    // Picks the level as the selector would, below the frontier of 5. Going on from 2 leads to 3,
    // and both the frontier and the stored value stay at 5.
    app->OnSelectLevel(2);
    EXPECT_FALSE(app->mCommonLevelSelector->ActiveSelf());
    EXPECT_TRUE(Shown(kScreens + "Game"));
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第2关");
    Solve();
    Frames(30);
    Result()->OnNextLevel();
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第3关");
    EXPECT_EQ(GameManager::GetInstance().GetLevelNumMax(), 5);
    EXPECT_EQ(mEngine->Settings().GetInt(kLevelKey, 0), 5);
}

TEST_F(IdiomScreensTest, AfterTheLastLevelTheMainMenuSaysEveryLevelIsSolved) {
    Start({{kLevelKey, 134}});
    Click("MainMenu/BtnStart");
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第134关");
    Solve();
    Frames(30);
    ASSERT_TRUE(ResultShown());
    // There is no level after 134, so going on returns to the main menu, which now shows its
    // all-solved sign.
    Result()->OnNextLevel();
    EXPECT_TRUE(Shown(kScreens + "MainMenu"));
    EXPECT_TRUE(Shown(kScreens + "MainMenu/AllSolved"));
    EXPECT_EQ(TextAt("MainMenu/LevelBadge/Value"), "<color=yellow>134</color>/134");
    EXPECT_TRUE(bridge.calls.empty()) << "no level 135 is reported";
    // Start replays the last level; the test skip stays there too.
    Click("MainMenu/BtnStart");
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第134关");
    ui->onTestNext();
    EXPECT_EQ(TextAt("Game/LevelBadge/Text"), "第134关");
    EXPECT_EQ(mEngine->Settings().GetInt(kLevelKey, 0), 134);
}

TEST_F(IdiomScreensTest, QuittingBeforeThePanelOpensStillPaysOnce) {
    Start();
    Click("MainMenu/BtnStart");
    Solve();
    // Quits in the gap after the solve and before the result panel, when the gold has not been
    // paid yet; leaving must pay it at once.
    Click("Game/BtnGroup/Quit");
    EXPECT_TRUE(Shown(kScreens + "MainMenu"));
    EXPECT_EQ(Gold(), 10);
    // Waits past the moment the panel would have opened: a delayed step still running would show
    // it over the menu or raise the gold to 20.
    Frames(30);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(Gold(), 10);
}

TEST(IdiomFocus, TablesHoldTheNeighboursOfTheGrid) {
    const App::FocusTable& game = *Focus::Game;
    ASSERT_EQ(game.size(), 40u);
    EXPECT_EQ(game[0][0], "IdiomPanel/CharBox/0");
    // An empty text means the check found nothing wrong with the table.
    EXPECT_EQ(App::CheckFocusTable(game, Focus::GamePrev), "");
    EXPECT_EQ(App::CheckFocusTable(*Focus::MainMenu, Focus::MainMenuPrev), "");
    EXPECT_EQ((*Focus::MainMenu)[0][0], "BtnStart");
    struct Case {
        const char* from;
        int dir;
        const char* to;  // nullptr: stays
    };
    // The grid runs down columns of four, so up and down change the index by 1, left and right by
    // 4. Button 9 is the second in the third column: 8 is above it, 5 to its left and 13 to its
    // right. At the edges focus passes to the answer boxes, the button group or the shell's
    // settings button.
    const Case cases[] = {
        {"IdiomPanel/CharBox/3", App::kFocusDown, "BtnGroup/Restart"},
        {"IdiomPanel/CharBox/7", App::kFocusDown, "BtnGroup/Hint"},
        {"IdiomPanel/ResultBox/Idiom_03", App::kFocusRight, "IdiomPanel/CharBox/3"},
        {"IdiomPanel/CharBox/0", App::kFocusUp, "/Canvas/RTBtnGroup/Setting"},
        {"IdiomPanel/CharBox/2", App::kFocusLeft, "IdiomPanel/ResultBox/Idiom_03"},
        {"IdiomPanel/CharBox/9", App::kFocusLeft, "IdiomPanel/CharBox/5"},
        {"IdiomPanel/CharBox/9", App::kFocusRight, "IdiomPanel/CharBox/13"},
        {"IdiomPanel/CharBox/9", App::kFocusUp, "IdiomPanel/CharBox/8"},
        {"IdiomPanel/CharBox/31", App::kFocusRight, nullptr},
        {"IdiomPanel/CharBox/31", App::kFocusDown, "BtnGroup/Hint"},
        {"BtnGroup/Hint", App::kFocusUp, "IdiomPanel/CharBox/11"},
        {"/Canvas/RTBtnGroup/Setting", App::kFocusDown, "IdiomPanel/CharBox/12"},
    };
    // Treats every item as available, so the table's own neighbours are tested without regard to
    // what is on screen.
    const auto all = [](const std::string&) { return true; };
    for (const Case& c : cases) {
        const std::string* to = App::NextFocusItem(game, c.from, c.dir, all);
        if (!c.to) {
            EXPECT_EQ(to, nullptr) << c.from;
        } else {
            // Stops before the next line dereferences the result.
            ASSERT_NE(to, nullptr) << c.from;
            EXPECT_EQ(*to, c.to) << c.from << " " << c.dir;
        }
    }
}

TEST_F(IdiomScreensTest, OnTVTheScreensPutTheirTablesInPlace) {
    Start({}, "TV");
    Frames(10);
    App::TVFocusManager* tv = App::TVFocusManager::instance;
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(tv->GetFocus(), nullptr);
    // The focused item is reported as the screen's prefix followed by the first entry of its
    // table, BtnStart here and grid button 0 once the level is open.
    EXPECT_EQ(tv->GetFocus()->GetCurrFull(""), Focus::MainMenuPrev + "BtnStart");
    EXPECT_FALSE(Shown(kScreens + "MainMenu/BtnLevel")) << "the remote cannot reach the selector";
    Click("MainMenu/BtnStart");
    // Gives the game screen a few frames to put its own table in place of the menu's.
    Frames(10);
    EXPECT_EQ(tv->GetFocus()->GetCurrFull(""), Focus::GamePrev + "IdiomPanel/CharBox/0");
}

}  // namespace
