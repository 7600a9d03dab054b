// The sliding-block game's level number, its stored key, the level controller's reading of a
// board, and the catalogue keeping the game off the dashboard while --entry still finds it.

#include "games/unblock_puzzle_escape/level_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game_types.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/stored_settings.h"
#include "games/unblock_puzzle_escape/level_data.h"
#include "games/unblock_puzzle_escape/ui_manager.h"

namespace {

using UnblockPuzzleEscape::LevelController;
using UnblockPuzzleEscape::LevelData;
using UnblockPuzzleEscape::LevelManager;
using Type = LevelController::EBlockType;

class UnblockLevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        // The manager is a single shared instance; without the reset a level number read in one
        // test would carry over into the next.
        LevelManager::ResetInstanceForTests();
    }
    void TearDown() override {
        LevelManager::ResetInstanceForTests();
        // One test turns debug logging on, and the switch is global, so it is turned off after
        // each.
        engine::Log::SetDebug(false);
    }

    // A running engine whose save manager has started, with `stored` under the level key.
    void Start(std::optional<int> stored) {
        // Called repeatedly in a loop, this replaces the engine of the previous round, so stored
        // settings do not leak from case to case.
        mEngine = std::make_unique<engine::Engine>(engine::EngineConfig{});
        // Written before the save manager's first frame. The key is spelled out here, not built
        // with LevelManager::Key, so a changed prefix would show up as a lost level.
        if (stored) mEngine->Settings().SetInt("UnblockPuzzleEscape_levelNum", *stored);
        mEngine->GetScene().CreateObject("SaveManager")->AddComponent<App::SaveManager>();
        mEngine->RunFrame(1.0f / 60.0f);
        ASSERT_NE(App::SaveManager::instance, nullptr);
    }

    std::unique_ptr<engine::Engine> mEngine;
};

TEST_F(UnblockLevelManagerTest, TheLevelKeyIsTheGamesPrefixAndTheName) {
    EXPECT_EQ(LevelManager::Key("levelNum"), "UnblockPuzzleEscape_levelNum");
    EXPECT_EQ(LevelManager::Key(""), "UnblockPuzzleEscape_");
}

TEST_F(UnblockLevelManagerTest, InitTakesAStoredLevelAboveZeroAndOtherwiseLevelOne) {
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // literal. 1001 is accepted although the table ends at 1000: the upper end is checked only
    // when a controller is asked for.
    const struct {
        std::optional<int> stored;
        int level;
    } cases[] = {{std::nullopt, 1},    {25, 25},     {1, 1},      {0, 1}, {-1, 1},
                 {-2147483647 - 1, 1}, {1000, 1000}, {1001, 1001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        Start(c.stored);
        // Start has just installed new settings; dropping the instance makes the next call build
        // one that reads them.
        LevelManager::ResetInstanceForTests();
        EXPECT_EQ(LevelManager::instace().GetLevelNum(), c.level);
        // Reading writes nothing.
        EXPECT_EQ(mEngine->Settings().HasKey("UnblockPuzzleEscape_levelNum"), c.stored.has_value());

        // The same values again through Init with a store of its own, independent of the running
        // engine.
        engine::StoredSettings store;
        if (c.stored) store.SetInt(LevelManager::Key("levelNum"), *c.stored);
        LevelManager::instace().Init(store);
        EXPECT_EQ(LevelManager::instace().GetLevelNum(), c.level);
    }
    // A string under the key reads as nothing stored.
    engine::StoredSettings store;
    // The text would be a valid number, yet it is not converted: the type of the stored value
    // counts.
    store.SetString(LevelManager::Key("levelNum"), "25");
    LevelManager::instace().Init(store);
    EXPECT_EQ(LevelManager::instace().GetLevelNum(), 1);
}

TEST_F(UnblockLevelManagerTest, AFreshInstallStartsAtLevelOneAndLogsItsString) {
    Start(std::nullopt);
    // Debug output must be on before the controller is made, since the level string is expected as
    // a debug line.
    engine::Log::SetDebug(true);
    engine::LogCapture log;
    LevelManager& levels = LevelManager::instace();
    ASSERT_EQ(levels.GetLevelNum(), 1);
    std::unique_ptr<LevelController> level = levels.GetLevelController(levels.GetLevelNum());
    ASSERT_NE(level, nullptr);
    // Levels count from 1 and the table from 0, so level 1 is entry 0.
    EXPECT_EQ(level->mLevelStr, LevelData::levels()[0]);
    EXPECT_TRUE(log.Contains("debug: " + LevelData::levels()[0])) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(UnblockLevelManagerTest, ALevelWithNoTableEntryIsOneErrorAndNoController) {
    Start(1001);
    // Both ends are tried: zero and below, the first number past the table, and the largest int.
    for (int n : {0, -5, 1001, 2147483647}) {
        // A new capture for each number, so exactly one error is counted per request.
        engine::LogCapture log;
        EXPECT_EQ(LevelManager::instace().GetLevelController(n), nullptr) << n;
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains("no sliding-block level " + std::to_string(n))) << log.Text();
    }
    engine::LogCapture log;
    // The last valid level, showing that the limit is not off by one.
    EXPECT_NE(LevelManager::instace().GetLevelController(1000), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST(UnblockLevelController, ReadsTheBoardCellByCell) {
    engine::LogCapture log;
    // The controller gets the whole entry, suffix included, and reads only the board from it.
    const LevelController level(LevelData::levels()[0]);
    // "22.X..", "...X22", "..22..", ".C....", ".C.22.", ".C....".
    EXPECT_EQ(level.CellAt(0, 0), Type::HH);
    EXPECT_EQ(level.CellAt(0, 2), Type::NONE);
    EXPECT_EQ(level.CellAt(0, 3), Type::BEE);
    EXPECT_EQ(level.CellAt(1, 3), Type::BEE);
    EXPECT_EQ(level.CellAt(3, 1), Type::VVV);
    EXPECT_EQ(level.CellAt(5, 1), Type::VVV);
    // A cell outside the board reads as empty and logs nothing, as the error count at the end
    // confirms. Callers can therefore probe past an edge.
    EXPECT_EQ(level.CellAt(-1, 0), Type::NONE);
    EXPECT_EQ(level.CellAt(0, 6), Type::NONE);
    const LevelController other(LevelData::levels()[1]);
    EXPECT_EQ(other.CellAt(1, 1), Type::VV);
    EXPECT_EQ(other.CellAt(3, 1), Type::HHH);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    // The codes are the glyphs' character codes.
    for (auto [glyph, type] : {std::pair{'X', Type::BEE},
                               {'2', Type::HH},
                               {'3', Type::HHH},
                               {'B', Type::VV},
                               {'C', Type::VVV},
                               {'.', Type::NONE}})
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(glyph));
}

TEST(UnblockLevelController, ABrokenBoardIsOneErrorAndReadsEmptyWhereBroken) {
    // A board that is too short, an empty one, one with a single unknown glyph at row 0, column 5,
    // and one where every cell is unknown.
    const struct {
        std::string level;
        int row, col;
    } cases[] = {{"22.X..|3d", 0, 4},
                 {"", 0, 0},
                 {"22.X.Q...X22..22...C.....C.22..C....|1r", 0, 5},
                 {std::string(36, '\xff') + "|1r", 2, 2}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        const LevelController level(c.level);
        EXPECT_EQ(level.CellAt(c.row, c.col), Type::NONE) << c.level;
        // One error per board, not per cell: the last case has 36 bad cells and still logs once.
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    }
}

TEST(UnblockLevelScreens, TheLevelLabelHasSpacesAroundTheNumber) {
    EXPECT_EQ(UnblockPuzzleEscape::UIManager::LevelLabel(1), "第 1 关");
    EXPECT_EQ(UnblockPuzzleEscape::UIManager::LevelLabel(25), "第 25 关");
}

// Off the dashboard's lists, but the program's --entry opens it; names are still exact.
TEST(UnblockCatalogue, TheGameIsUnlistedButAnEntryFindsIt) {
    using QuovaApp::GamesData;
    for (const QuovaApp::Game& g : GamesData::ChallengeGames())
        EXPECT_NE(g.GetName(), "UnblockPuzzleEscape");
    for (const QuovaApp::Game& g : GamesData::MiniGames())
        EXPECT_NE(g.GetName(), "UnblockPuzzleEscape");
    // The entry type and name are static and shared by the whole program, so they are saved here
    // and put back after the loop.
    const std::string type = GamesData::EntryType, name = GamesData::EntryName;
    const struct {
        const char* type;
        const char* name;
        bool found;
    } cases[] = {{"Challenge", "UnblockPuzzleEscape", true},
                 {"Mini", "UnblockPuzzleEscape", false},
                 {"Challenge", "unblockPuzzleEscape", false},
                 {"*", "UnblockPuzzleEscape", false},
                 {"Challenge", "RavedOdoDaded", true}};
    for (const auto& c : cases) {
        GamesData::EntryType = c.type;
        GamesData::EntryName = c.name;
        const QuovaApp::Game* g = GamesData::FindEntryGame();
        EXPECT_EQ(g != nullptr, c.found) << c.type << "/" << c.name;
        // EXPECT does not stop the test, so the pointer is checked again before it is used.
        if (g) {
            EXPECT_EQ(g->GetTypeName(), c.type);
            EXPECT_EQ(g->GetName(), c.name);
        }
    }
    GamesData::EntryType = type;
    GamesData::EntryName = name;
    // This test has no fixture to register the types, so it does so itself before looking up the
    // two names.
    game::RegisterGameTypes();
    EXPECT_NE(engine::TypeRegistry::Global().Find("UnblockPuzzleEscape.UIManager"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Global().Find("UnblockPuzzleEscape.GameManager"), nullptr);
}

}  // namespace
