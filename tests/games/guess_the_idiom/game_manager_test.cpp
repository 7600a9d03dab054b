// The idiom game's rules: progress from and to the save manager, the character grids, the check
// of the picks, the advance after a solved level and what happens at the end of the table.

#include "games/guess_the_idiom/game_manager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/stored_settings.h"
#include "engine/render/sprite.h"

namespace {

namespace fs = std::filesystem;
using RavedOdoDaded::GameManager;
using Chars = std::vector<std::string>;
using Store = std::map<std::string, int>;

// The save key of the frontier level, the highest one unlocked: "ChallengeRavedOdoDaded_LevelNum",
// going by the value FreshInstallStartsAtLevelOne expects of mKey. Tests seed it through Start and
// read it back from the store.
const std::string kLevelKey = GameManager::mKey + "_LevelNum";

// GameManager is a single instance shared by the whole process, so a level left behind by one test
// would leak into the next; the reset before and after a test prevents that. Calling Start is
// optional: a test that leaves it out runs without an engine of its own, which
// WithoutASaveManagerPlayIsInMemory depends on.
class IdiomGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        GameManager::ResetInstanceForTests();
    }
    // mEngine is a fixture member and is destroyed after TearDown returns, so the game instance
    // goes before the engine.
    void TearDown() override { GameManager::ResetInstanceForTests(); }

    // A running engine whose save manager has started over `before`, nothing pending.
    engine::StoredSettings& Start(const Store& before = {}, std::optional<uint64_t> seed = {},
                                  std::vector<std::string> overlays = {}) {
        // Start may run several times in one test, once per table case. No new game instance is
        // made here: the first Game() call afterwards creates it and reads the level, which leaves
        // room to begin a LogCapture in between.
        GameManager::ResetInstanceForTests();
        // Assigning alone would build the new engine before destroying the old one; resetting
        // first keeps two engines from existing at the same time.
        mEngine.reset();
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.overlayRoots = std::move(overlays),
                                 .seeded = seed.has_value(),
                                 .seed = seed.value_or(0)});
        engine::StoredSettings& store = mEngine->Settings();
        // The values go in before the SaveManager component exists, so its start-up finds them as
        // it would find an earlier session's progress.
        for (const auto& [key, value] : before) store.SetInt(key, value);
        store.Flush();
        mEngine->GetScene().CreateObject("SaveManager")->AddComponent<App::SaveManager>();
        mEngine->RunFrame(1.0f / 60.0f);
        EXPECT_NE(App::SaveManager::instance, nullptr);
        // The start-up defaults, so that what is pending later is the game's own.
        store.Flush();
        // The reference comes from the engine just created, so a test that calls Start again has
        // to take the new one.
        return store;
    }

    // The first call after a reset creates the instance, so where a test first calls this decides
    // when the stored level is read.
    static GameManager& Game() { return GameManager::GetInstance(); }

    std::unique_ptr<engine::Engine> mEngine;
};

// Compares grids as multisets: order is ignored, but a character that occurs twice must occur
// twice on both sides. The argument is a copy, so the caller's grid keeps its order.
Chars Sorted(Chars c) {
    std::sort(c.begin(), c.end());
    return c;
}

TEST_F(IdiomGameTest, FreshInstallStartsAtLevelOne) {
    engine::StoredSettings& store = Start();
    EXPECT_EQ(Game().GetLevelNum(), 1);
    EXPECT_EQ(Game().GetLevelNumMax(), 1);
    EXPECT_EQ(Game().GetLevelCount(), 134);
    EXPECT_EQ(Game().GetBonusNum(), 0);
    EXPECT_EQ(GameManager::mKey, "ChallengeRavedOdoDaded");
    // The fallback -1 is no valid level, so a key that was never written fails here instead of
    // passing for level 1.
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 1);
    EXPECT_FALSE(Game().AllSolved());
}

TEST_F(IdiomGameTest, StoredLevelIsReadOnceAtCreationAndKeptInsideTheTable) {
    struct Case {
        int stored;
        int level;
        int errors;
    };
    // Stored values from 1 to 134 are taken as they are without an error; others move to the
    // nearer end and log one error, so 0 and -7 give 1, and 135 and 1000 give 134.
    const Case cases[] = {{40, 40, 0}, {134, 134, 0}, {0, 1, 1},
                          {-7, 1, 1},  {135, 134, 1}, {1000, 134, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        engine::StoredSettings& store = Start({{kLevelKey, c.stored}});
        // The capture begins after Start and before the first Game() call, so the count covers the
        // reading of the stored level and not the engine's start-up.
        engine::LogCapture log;
        GameManager& game = Game();
        EXPECT_EQ(game.GetLevelNum(), c.level);
        EXPECT_EQ(game.GetLevelNumMax(), c.level);
        EXPECT_EQ(log.ErrorCount(), c.errors) << log.Text();
        // Not read again: the same instance keeps its levels.
        store.SetInt(kLevelKey, 77);
        EXPECT_EQ(&Game(), &game);
        EXPECT_EQ(Game().GetLevelNumMax(), c.level);
    }
}

// BuildLevelChars is static and works from the table, so no engine is started. The grid is the
// answer, then the row's own candidates, then candidates of the next level until the size is
// reached. A candidate equal to an answer character is skipped, while repeats among the candidates
// stay.
TEST_F(IdiomGameTest, GridsBeforeShuffling) {
    struct Case {
        int level;
        Chars grid;
    };
    // Level 12 shows every rule: 4 answer characters and 20 candidates less 亲 and 不 make 22, so 10
    // more come from level 13 to reach 32. Level 1 has 4 + 20 = 24 and needs nothing from level 2.
    const Case cases[] = {
        // Its own row alone, nothing skipped.
        {1, {"一", "刀", "两", "断", "剑", "切", "割", "分", "炳", "把", "快", "斩",
             "乱", "麻", "借", "杀", "人", "宝", "不", "老", "双", "面", "三", "砍"}},
        // 十 twice, both from the answer; nothing from level 3.
        {2, {"十", "全", "十", "美", "完", "成", "型", "字", "多", "少", "和", "平",
             "爱", "花", "好", "月", "圆", "不", "胜", "收", "双", "喜", "临", "门"}},
        // Level 7 gives 多 怪 物 佛: 手 is an answer character, the second 怪 is kept.
        {6, {"七", "手", "八", "脚", "急", "躁", "焦", "虑", "挥", "腿", "嘴", "报", "以", "谊",
             "意", "舌", "妖", "魔", "鬼", "怪", "上", "下", "领", "要", "多", "怪", "物", "佛"}},
        // 亲 and 不 skipped, 至 twice, then ten of level 13.
        {12, {"六", "亲", "不", "认", "兄", "弟", "子", "女", "孝", "顺", "骨",
              "肉", "至", "远", "近", "邻", "至", "好", "友", "通", "人", "情",
              "射", "开", "心", "胆", "略", "斑", "倾", "轻", "箭", "爱"}},
        // The last level is complete without a next row.
        {134, {"乳", "臭", "未", "干", "酪", "烟", "熏", "洞", "发", "酵", "满", "春",
               "风", "拂", "袖", "而", "去", "黄", "口", "孺", "年", "幼", "无", "知"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::BuildLevelChars(c.level), c.grid) << "level " << c.level;
    }
}

TEST_F(IdiomGameTest, EveryLevelBuildsItsFullGridAroundTheAnswer) {
    // A seed makes the shuffles in this loop the same on every run, so a failing level fails
    // again.
    Start({}, 7);
    const std::map<std::string, size_t> sizes = {{"简单", 24}, {"一般", 28}, {"困难", 32}};
    for (int level = 1; level <= Game().GetLevelCount(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game().ForceSetLevelNum(level);
        // Stops the test on an unknown label, since sizes.at() below would throw for it.
        ASSERT_TRUE(sizes.contains(Game().GetLevelDiffLabel()));
        const size_t size = sizes.at(Game().GetLevelDiffLabel());
        // The difficulty number sets the size: 1 gives 4 * 1 + 20 = 24, 2 gives 28 and 3 gives 32.
        EXPECT_EQ(4 * Game().GetLevelDiffNumber() + 20, static_cast<int>(size));

        const Chars grid = GameManager::BuildLevelChars(level);
        ASSERT_EQ(grid.size(), size);
        // Before shuffling, the answer stands in the first four places, so joining them must give
        // the idiom. The size check above has to stop the test first, or these indexes could run
        // past a short grid.
        const std::string answer = grid[0] + grid[1] + grid[2] + grid[3];
        EXPECT_EQ(answer, Game().GetIdiomResult());
        EXPECT_TRUE(Game().CheckPass({grid[0], grid[1], grid[2], grid[3]}));
        EXPECT_EQ(Sorted(Game().GetLevelChars()), Sorted(grid));
    }
}

// The shuffle must leave no entry where it was, which is stricter than a plain random order, where
// entries may stay put by chance.
TEST(IdiomShuffleTest, EveryEntryLeavesItsPlace) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random random(seed);
        // Size 2 is the tightest case, as swapping the two entries is the one order allowed. 24,
        // 28 and 32 are the sizes of the real grids. One generator serves all sizes of a seed, so
        // later sizes start further along its sequence.
        for (int size : {2, 3, 5, 24, 28, 32}) {
            Chars chars;
            // The entries are all different, so an equal value at an index can only mean that the
            // entry did not move.
            for (int i = 0; i < size; ++i) chars.push_back(std::to_string(i));
            const Chars before = chars;
            GameManager::ShuffleLevelChars(chars, random);
            EXPECT_EQ(Sorted(chars), Sorted(before));
            for (int i = 0; i < size; ++i) {
                EXPECT_NE(chars[static_cast<size_t>(i)], before[static_cast<size_t>(i)])
                    << "seed " << seed << ", size " << size << ", index " << i;
            }
        }
    }
    // A single entry has nowhere to go and an empty list has nothing to move; both must come back
    // unchanged, without an endless search for another place.
    engine::Random random(1);
    Chars one = {"一"}, none;
    GameManager::ShuffleLevelChars(one, random);
    GameManager::ShuffleLevelChars(none, random);
    EXPECT_EQ(one, Chars{"一"});
    EXPECT_TRUE(none.empty());
}

TEST_F(IdiomGameTest, GridsShuffleFromTheEnginesSeededGenerator) {
    const Chars built = GameManager::BuildLevelChars(1);
    std::vector<Chars> firstRun;
    for (int run = 0; run < 2; ++run) {
        // A new engine with the same seed starts its generator afresh, so the second run must
        // repeat both draws of the first, in the same order.
        Start({}, 42);
        const Chars first = Game().GetLevelChars();
        const Chars second = Game().GetLevelChars();
        EXPECT_NE(first, second) << "two draws of one level";
        for (const Chars& grid : {first, second}) {
            EXPECT_EQ(Sorted(grid), Sorted(built));
            // Comparing by value works because level 1 has no character twice; on a grid with
            // repeats, a moved entry could land where an equal one stood.
            for (size_t i = 0; i < grid.size(); ++i) EXPECT_NE(grid[i], built[i]) << i;
        }
        if (run == 0)
            firstRun = {first, second};
        else
            EXPECT_EQ(firstRun, (std::vector<Chars>{first, second})) << "same seed, same grids";
    }
}

// One Start serves all cases, because ForceSetLevelNum picks the level for each and CheckPass is
// asked about the boxes handed to it, not about any kept between calls.
TEST_F(IdiomGameTest, CheckPassComparesTheBoxesInOrder) {
    Start();
    struct Case {
        int level;
        Chars boxes;
        bool pass;
    };
    // The boxes must be exactly four and match one by one. {"十全十美"} would equal the answer once
    // joined, yet fails by its count, as do three or five boxes. The right characters in another
    // order fail too.
    const Case cases[] = {
        {2, {"十", "全", "十", "美"}, true},
        {2, {"", "全", "十", "美"}, false},
        {2, {"十", "", "十", "美"}, false},
        {2, {"十", "全", "", "美"}, false},
        {2, {"十", "全", "十", ""}, false},
        {2, {"", "", "", ""}, false},
        {2, {"全", "十", "十", "美"}, false},
        {2, {"美", "十", "全", "十"}, false},
        {2, {"一", "刀", "两", "断"}, false},
        {2, {"十全十美"}, false},
        {2, {"十", "全", "十"}, false},
        {2, {"十", "全", "十", "美", "美"}, false},
        {2, {}, false},
        {1, {"一", "刀", "两", "断"}, true},
        {12, {"六", "亲", "不", "认"}, true},
        {12, {"六", "亲", "不", "人"}, false},
    };
    for (const Case& c : cases) {
        Game().ForceSetLevelNum(c.level);
        std::string shown;
        // Brackets keep an empty box visible in the failure text: 十 followed by an empty box reads
        // [十][].
        for (const std::string& b : c.boxes) shown += "[" + b + "]";
        EXPECT_EQ(Game().CheckPass(c.boxes), c.pass) << "level " << c.level << " " << shown;
    }
}

// Three numbers are followed separately: the level being played, the frontier, and the stored
// value. NextLevel moves the first, and raises the other two only when the level played was the
// frontier itself.
TEST_F(IdiomGameTest, AdvancingRaisesTheStoredLevelOnlyFromTheFrontier) {
    struct Case {
        const char* name;
        int stored;
        std::function<void(GameManager&)> play;
        int level, levelMax, storedAfter;
    };
    const Case cases[] = {
        {"the frontier level unlocks the next", 5, [](GameManager& g) { g.NextLevel(); }, 6, 6, 6},
        {"a replayed level moves on and stores nothing", 5,
         [](GameManager& g) {
             // From 2 the game moves to 3, while the frontier and the store stay at 5.
             g.ForceSetLevelNum(2);
             g.NextLevel();
         },
         3, 5, 5},
        {"the level below the frontier reaches it", 5,
         [](GameManager& g) {
             // Moving from 4 to 5 arrives at the frontier without passing it, so 6 stays locked.
             g.ForceSetLevelNum(4);
             g.NextLevel();
         },
         5, 5, 5},
        {"two frontier levels in a row", 1,
         [](GameManager& g) {
             g.NextLevel();
             g.NextLevel();
         },
         3, 3, 3},
        {"the test skip stores nothing; start goes back to the frontier", 5,
         [](GameManager& g) {
             // TestNextLevel changes the current level alone, 5 to 7 here, and ForceResetLevelNum
             // then returns it to the untouched frontier.
             g.TestNextLevel();
             g.TestNextLevel();
             EXPECT_EQ(g.GetLevelNum(), 7);
             g.ForceResetLevelNum();
         },
         5, 5, 5},
        {"level 133 unlocks the last", 133, [](GameManager& g) { g.NextLevel(); }, 134, 134, 134},
        {"the last level stays current and nothing is stored", 134,
         [](GameManager& g) {
             g.NextLevel();
             g.NextLevel();
         },
         134, 134, 134},
        {"the test skip stops at the last level", 133,
         [](GameManager& g) {
             g.TestNextLevel();
             g.TestNextLevel();
         },
         134, 133, 133},
        {"a level forced past the table comes back to the last", 10,
         [](GameManager& g) {
             g.ForceSetLevelNum(500);
             g.NextLevel();
         },
         134, 10, 10},
        {"the largest level does not overflow", 10,
         [](GameManager& g) {
             // INT_MAX + 1 is undefined in signed arithmetic, so the level has to be limited
             // before it is raised.
             g.ForceSetLevelNum(INT_MAX);
             g.TestNextLevel();
         },
         134, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StoredSettings& store = Start({{kLevelKey, c.stored}});
        c.play(Game());
        EXPECT_EQ(Game().GetLevelNum(), c.level);
        EXPECT_EQ(Game().GetLevelNumMax(), c.levelMax);
        EXPECT_EQ(store.GetInt(kLevelKey, -1), c.storedAfter);
        // Start flushed the start-up defaults, so a write pending here would come from the game: a
        // raised level must already be flushed.
        EXPECT_FALSE(store.HasPendingWrites());
    }
}

TEST_F(IdiomGameTest, SolvingTheLastLevelIsReportedAndLastsAcrossRestarts) {
    engine::StoredSettings& store = Start({{kLevelKey, 134}});
    // Having 134 as the frontier is not enough, since it only means the level is open; BonusStar
    // has to record the solve first.
    EXPECT_FALSE(Game().AllSolved());
    EXPECT_EQ(Game().BonusStar().stars, 3);
    EXPECT_TRUE(Game().AllSolved());
    Game().NextLevel();
    EXPECT_EQ(Game().GetLevelNum(), 134);
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 134);

    // Resetting just the game instance stands in for a restart: the new one has to work out
    // AllSolved from what the save manager still holds.
    GameManager::ResetInstanceForTests();
    EXPECT_TRUE(Game().AllSolved());
    EXPECT_EQ(Game().GetLevelNum(), 134);

    // Skipped to the last level and solved it, with earlier levels still locked.
    Start({{kLevelKey, 120}});
    // The last level now has its stars, but the frontier is still 120, so AllSolved must ask for
    // both.
    Game().ForceSetLevelNum(134);
    Game().BonusStar();
    EXPECT_FALSE(Game().AllSolved());
}

TEST_F(IdiomGameTest, BonusStarRecordsThreeStarsForTheCurrentLevel) {
    engine::StoredSettings& store = Start({{GameManager::mKey + "_StarTotal", 18},
                                           {GameManager::mKey + "_BonusTotal", 2},
                                           {kLevelKey, 9}});
    // The current level is set below the frontier of 9 to show that the stars go to the level
    // played, hence the key _StarLevel_7.
    Game().ForceSetLevelNum(7);
    // The outcome holds 3 stars, the total before, the total after and the bonus gained: 18 + 3 =
    // 21 pays one bonus for 20 and leaves 1. The bonus count goes from 2 to 3.
    EXPECT_EQ(Game().BonusStar(), (App::LevelOutcome{3, 18, 1, 1}));
    EXPECT_EQ(store.GetInt(GameManager::mKey + "_StarLevel_7", -1), 3);
    EXPECT_EQ(Game().GetBonusNum(), 3);
    // Replayed: no stars to gain.
    EXPECT_EQ(Game().BonusStar(), (App::LevelOutcome{3, 1, 1, 0}));
}

// Labels must match exactly; the empty, the unknown and the one with a trailing space all fall to
// 3, the hardest.
TEST(IdiomDifficultyTest, LabelToNumber) {
    const std::pair<const char*, int> cases[] = {{"简单", 1}, {"一般", 2}, {"困难", 3},
                                                 {"", 3},     {"普通", 3}, {"简单 ", 3}};
    for (const auto& [label, number] : cases)
        EXPECT_EQ(GameManager::DiffNumberOfLabel(label), number) << "'" << label << "'";
}

TEST_F(IdiomGameTest, LevelsOutsideTheTableReadTheNearestRow) {
    Start();
    // The extreme values are there for sums such as level - 1 and level + 1, which would overflow
    // if done before limiting the level.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {INT_MIN, 1}, {135, 134}, {INT_MAX, 134}};
    for (const auto& [forced, read] : cases) {
        SCOPED_TRACE("level " + std::to_string(forced));
        // The expected values are read from the nearest real level first, then compared with what
        // the forced level gives.
        Game().ForceSetLevelNum(read);
        const std::string answer = Game().GetIdiomResult();
        const std::string label = Game().GetLevelDiffLabel();
        const std::string hint = Game().GetLevelHint();
        const Chars grid = GameManager::BuildLevelChars(read);

        Game().ForceSetLevelNum(forced);
        // The level number itself is reported as forced; the limit applies when a row is read.
        EXPECT_EQ(Game().GetLevelNum(), forced);
        EXPECT_EQ(Game().GetIdiomResult(), answer);
        EXPECT_EQ(Game().GetLevelDiffLabel(), label);
        EXPECT_EQ(Game().GetLevelHint(), hint);
        EXPECT_EQ(GameManager::BuildLevelChars(forced), grid);
        EXPECT_EQ(Sorted(Game().GetLevelChars()), Sorted(grid));
        EXPECT_TRUE(Game().CheckPass({grid[0], grid[1], grid[2], grid[3]}));
    }
}

TEST_F(IdiomGameTest, LevelPictureLoadsByIdAndAMissingOneIsNull) {
    std::string pattern = (fs::temp_directory_path() / "idiom_pictures-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own buffer,
    // and `pattern` holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path folder = root / "resources" / GameManager::kImagePath;
    fs::create_directories(folder);
    // The unusual 4 by 3 size lets the width check below tell that this very picture was loaded.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SavePNG(surface, (folder / "026.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    Start({}, {}, {root.string()});
    Game().ForceSetLevelNum(2);
    std::shared_ptr<engine::Sprite> picture = Game().GetLevelImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ResourcePath(), GameManager::kImagePath + "026");
    EXPECT_EQ(picture->Rect().w, 4);

    // Begun after the successful load, so the single error counted belongs to the missing picture
    // of level 1.
    engine::LogCapture log;
    Game().ForceSetLevelNum(1);
    EXPECT_EQ(Game().GetLevelImage(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("idiomsImages/001")) << log.Text();
    fs::remove_all(root);
}

TEST_F(IdiomGameTest, WithoutASaveManagerPlayIsInMemory) {
    // States the precondition: with a save manager left over from elsewhere, the checks below
    // would test the stored path instead.
    ASSERT_EQ(App::SaveManager::instance, nullptr);
    engine::LogCapture log;
    EXPECT_EQ(Game().GetLevelNum(), 1);
    Game().NextLevel();
    EXPECT_EQ(Game().GetLevelNum(), 2);
    EXPECT_EQ(Game().GetLevelNumMax(), 2);
    EXPECT_EQ(Game().BonusStar(), App::LevelOutcome{});
    EXPECT_EQ(Game().GetBonusNum(), 0);
    // The shuffle has to work here too, although there is no running engine to lend its generator.
    EXPECT_EQ(Sorted(Game().GetLevelChars()), Sorted(GameManager::BuildLevelChars(2)));
    EXPECT_EQ(Game().GetLevelImage(), nullptr);
    // Counts over all the calls above: playing without a save manager and a picture gives one
    // error in total, not one per call.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(Game().AllSolved());
}

}  // namespace
