// The save manager: start-up defaults, gold, switches and per-game progress in the stored
// settings, and which of them reach the disk.

#include "app/save_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/stored_settings.h"

namespace {

namespace fs = std::filesystem;
using App::SaveManager;
using Store = std::map<std::string, int>;
// nullopt: the key must be absent.
using Expected = std::map<std::string, std::optional<int>>;
using Results = std::vector<int>;

// The prefix of the per-game keys; the tests append _LevelNum, _StarTotal, _BonusTotal or
// _StarLevel_ with a level number to it.
const std::string kGame = "ChallengeRavedOdoDaded";

// A store that has been through a start-up before, so the start-up itself writes nothing.
Store Started(int gold, int music = 1, int sound = 1, Store more = {}) {
    // `more` is a copy, so the caller's map is untouched. The three arguments are written last and
    // win over equal keys in it. With all three present, start-up finds no default to add.
    more[SaveManager::KeyGold] = gold;
    more[SaveManager::KeyMusic] = music;
    more[SaveManager::KeySound] = sound;
    return more;
}

// Flattens one play into four numbers: stars, total before, total after, bonus. Two plays give
// eight in a row, so {1, 5, 6, 0, 3, 6, 8, 0} reads as 1 star taking 5 to 6, then 3 stars taking 6
// to 8.
void Append(Results& r, const App::LevelOutcome& o) {
    r.insert(r.end(), {o.stars, o.totalBefore, o.totalAfter, o.bonus});
}

// One row of the table: the settings before start-up, the calls to make, the values they return
// and the settings afterwards. Only keys listed in `after` are checked, so a row names just those
// that matter to it.
struct SaveCase {
    const char* name;
    Store before;  // flushed before the first frame
    std::function<Results(SaveManager&)> play;
    Results results;
    Expected after;
    // Left unflushed: only defaults of missing keys may be.
    bool pending = false;
};

// The table is built once, on the first call, and then shared by reference. Its lambdas capture
// nothing and get the save manager as an argument, so each row can run in an engine of its own.
const std::vector<SaveCase>& Cases() {
    static const std::vector<SaveCase> cases = {
        {"first start stores gold 0, music on, sound on without flushing",
         {},
         [](SaveManager& s) {
             return Results{s.GetGold(), s.GetMusic(), s.GetSound()};
         },
         {0, 1, 1},
         {{SaveManager::KeyGold, 0}, {SaveManager::KeyMusic, 1}, {SaveManager::KeySound, 1}},
         true},
        {"only a stored 1 is on",
         Started(7, 2, 0),
         [](SaveManager& s) {
             // The music value 2 reads as off, and it also stays 2 in the store: reading does not
             // tidy it to 0 or 1.
             return Results{s.GetMusic(), s.GetSound(), s.GetGold()};
         },
         {0, 0, 7},
         {{SaveManager::KeyMusic, 2}, {SaveManager::KeySound, 0}}},
        {"switches store 1 and 0 and flush",
         Started(0, 2, 1),
         [](SaveManager& s) {
             // The stored 2 becomes a proper 1. Nothing may be pending at the end of this row, so
             // the switches must flush without a separate call.
             s.SetMusic(true);
             s.SetSound(false);
             return Results{s.GetMusic(), s.GetSound()};
         },
         {1, 0},
         {{SaveManager::KeyMusic, 1}, {SaveManager::KeySound, 0}}},
        {"spending more than the balance is refused",
         Started(49),
         [](SaveManager& s) {
             // A braced list is evaluated from left to right, so GetGold() reads the balance after
             // the attempt. The other rows rely on this order too. The 0 is the refusal, and the
             // gold stays at 49.
             return Results{s.ChangeGold(-50), s.GetGold()};
         },
         {0, 49},
         {{SaveManager::KeyGold, 49}}},
        {"spending the whole balance",
         Started(50),
         [](SaveManager& s) {
             // The limit is inclusive: 50 - 50 = 0 is allowed, where the row above fails for being
             // one short.
             return Results{s.ChangeGold(-50), s.GetGold()};
         },
         {1, 0},
         {{SaveManager::KeyGold, 0}}},
        {"earning",
         Started(0),
         [](SaveManager& s) {
             return Results{s.ChangeGold(10), s.GetGold()};
         },
         {1, 10},
         {{SaveManager::KeyGold, 10}}},
        // Nothing written and nothing flushed: the start-up defaults stay pending.
        {"a change of 0 writes nothing",
         {},
         [](SaveManager& s) {
             // A change of 0 counts as a success, yet must not flush. On an empty store the
             // defaults from start-up are then still pending, which is how this row can tell.
             return Results{s.ChangeGold(0), s.GetGold()};
         },
         {1, 0},
         {{SaveManager::KeyGold, 0}},
         true},
        {"earning past the largest int stops there",
         Started(INT_MAX - 5),
         [](SaveManager& s) {
             // Adding 10 to INT_MAX - 5 would overflow an int, so the sum is capped at INT_MAX.
             // Both calls still report success, including the second, which can add nothing.
             return Results{s.ChangeGold(10), s.GetGold(), s.ChangeGold(INT_MAX), s.GetGold()};
         },
         {1, INT_MAX, 1, INT_MAX},
         {{SaveManager::KeyGold, INT_MAX}}},
        {"a fresh game key: reads create the level and bonus keys, not the stars",
         Started(0),
         [](SaveManager& s) {
             // Reading the level or bonus number stores its default, 1 or 0, and leaves it
             // unflushed. Reading a level's stars returns 0 without creating a key, so only the
             // first two keys exist afterwards.
             return Results{s.GetGameLevelNum(kGame), s.GetGameStarCount(kGame, 1),
                            s.GetGameBonusNum(kGame)};
         },
         {1, 0, 0},
         {{kGame + "_LevelNum", 1},
          {kGame + "_BonusTotal", 0},
          {kGame + "_StarLevel_1", std::nullopt},
          {kGame + "_StarTotal", std::nullopt}},
         true},
        {"next level on a fresh key",
         Started(0),
         [](SaveManager& s) {
             // A game with no stored number counts as being at level 1, so the first call returns
             // 2 and the second 3. Each call returns the new number.
             return Results{s.SetGameNextLevel(kGame), s.SetGameNextLevel(kGame),
                            s.GetGameLevelNum(kGame)};
         },
         {2, 3, 3},
         {{kGame + "_LevelNum", 3}}},
        {"total 17 plus a new 3-star level reaches 20 without a bonus",
         Started(0, 1, 1, {{kGame + "_StarTotal", 17}}),
         [](SaveManager& s) {
             // 17 + 3 = 20 only reaches the limit. A bonus needs a total above 20, so the total
             // stays at 20 and the bonus count is stored as 0.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 12, 3));
             r.push_back(s.GetGameStarCount(kGame, 12));
             return r;
         },
         {3, 17, 20, 0, 3},
         {{kGame + "_StarTotal", 20},
          {kGame + "_BonusTotal", 0},
          {kGame + "_StarLevel_12", 3},
          {"Other_StarTotal", std::nullopt}}},
        {"total 18 passes 20: a bonus, restarting from the excess",
         Started(0, 1, 1, {{kGame + "_StarTotal", 18}, {kGame + "_BonusTotal", 2}}),
         [](SaveManager& s) {
             // 18 + 3 = 21 is above 20, so the total restarts at 21 - 20 = 1 and the stored bonus
             // count goes from 2 to 3. The bonus field of the result is 1, this play's gain, not
             // the new count.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 7, 3));
             return r;
         },
         {3, 18, 1, 1},
         {{kGame + "_StarTotal", 1}, {kGame + "_BonusTotal", 3}, {kGame + "_StarLevel_7", 3}}},
        {"total 20 passes 20 with the next star",
         Started(0, 1, 1, {{kGame + "_StarTotal", 20}}),
         [](SaveManager& s) {
             // A total resting at exactly 20 pays out on the next gain: 20 + 3 = 23 becomes 3 with
             // one bonus.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 7, 3));
             return r;
         },
         {3, 20, 3, 1},
         {{kGame + "_StarTotal", 3}, {kGame + "_BonusTotal", 1}}},
        {"replaying a 3-star level at 3 adds nothing",
         Started(
             0, 1, 1,
             {{kGame + "_StarTotal", 9}, {kGame + "_StarLevel_4", 3}, {kGame + "_BonusTotal", 1}}),
         [](SaveManager& s) {
             // Only the improvement over the stored best counts. The level already has 3 stars, so
             // the gain is 0 and the total stays at 9.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 4, 3));
             return r;
         },
         {3, 9, 9, 0},
         {{kGame + "_StarTotal", 9}, {kGame + "_BonusTotal", 1}, {kGame + "_StarLevel_4", 3}}},
        {"1 star, then 3: the second play gains 2",
         Started(0, 1, 1, {{kGame + "_StarTotal", 5}}),
         [](SaveManager& s) {
             // The first play adds 1, 5 to 6. The second improves the best from 1 to 3 and adds
             // just the difference of 2, 6 to 8.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 2, 1));
             Append(r, s.SetGameLevelStarBonus(kGame, 2, 3));
             return r;
         },
         {1, 5, 6, 0, 3, 6, 8, 0},
         {{kGame + "_StarTotal", 8}, {kGame + "_StarLevel_2", 3}}},
        {"3 stars, then 2: no gain, the best stays, the play's stars are reported",
         Started(0),
         [](SaveManager& s) {
             // The second play reports its own 2 stars but takes nothing away: the stored best
             // stays 3 and the total stays 3.
             Results r;
             Append(r, s.SetGameLevelStarBonus(kGame, 3, 3));
             Append(r, s.SetGameLevelStarBonus(kGame, 3, 2));
             return r;
         },
         {3, 0, 3, 0, 2, 3, 3, 0},
         {{kGame + "_StarTotal", 3}, {kGame + "_StarLevel_3", 3}}},
    };
    return cases;
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterGameTypes(); }
};

TEST_F(SaveManagerTest, Cases) {
    for (const SaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps settings and the save manager from leaking into the next
        // one.
        engine::Engine engine;
        engine::StoredSettings& store = engine.Settings();
        for (const auto& [key, value] : c.before) store.SetInt(key, value);
        // Flushed before start-up, so whatever is pending at the end comes from the start-up or
        // the row's own calls.
        store.Flush();

        auto* save = engine.GetScene().CreateObject("SaveManager")->AddComponent<SaveManager>();
        // The first frame runs the save manager's start-up, which fills in missing defaults and
        // sets the static instance.
        engine.RunFrame(1.0f / 60.0f);
        ASSERT_EQ(SaveManager::instance, save);

        EXPECT_EQ(c.play(*save), c.results);
        for (const auto& [key, value] : c.after) {
            // For a key that must exist, INT_MIN is the fallback, so a missing key cannot pass for
            // an expected 0. An empty optional asks for the opposite, that the key was never
            // created.
            if (value)
                EXPECT_EQ(store.GetInt(key, INT_MIN), *value) << key;
            else
                EXPECT_FALSE(store.HasKey(key)) << key;
        }
        EXPECT_EQ(store.HasPendingWrites(), c.pending);
    }
}

// Reads the save manager on its first frame, as the app manager does.
class FirstFrameReader : public engine::Behaviour {
public:
    // Stays at -1 if no save manager was ready on the reader's first frame, which no balance in
    // this test can be mistaken for.
    int mGoldSeen = -1;
    void OnStart() override {
        if (SaveManager::instance) mGoldSeen = SaveManager::instance->GetGold();
    }
};

TEST_F(SaveManagerTest, InstanceIsReadyForLaterManagersOnTheFirstFrameAndGoesWithIt) {
    // The reader starts at order 0 and sees the stored 42 only if the save manager has started
    // ahead of it within the same frame.
    engine::TypeRegistry::Global().Add<FirstFrameReader>("AppTest.FirstFrameReader").RunOrder(0);
    engine::Engine engine;
    engine.Settings().SetInt(SaveManager::KeyGold, 42);
    // Made first, so only the run order can put the save manager ahead of it.
    auto* reader = engine.GetScene().CreateObject("Reader")->AddComponent<FirstFrameReader>();
    engine::SceneObject* object = engine.GetScene().CreateObject("SaveManager");
    object->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::instance, nullptr) << "set on the first frame, not at creation";

    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(reader->mGoldSeen, 42);

    engine.GetScene().Destroy(object);
    // Destroy() is followed by a frame before the check, so the instance is expected to be cleared
    // once that frame has run, not inside the call.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(SaveManager::instance, nullptr);
}

// The integer the settings file holds for `key`, read with a connection of its own.
std::optional<int64_t> FileInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    sqlite3_stmt* stmt = nullptr;
    // The && skips the query when the file cannot be opened, and `stmt` then stays null, which
    // sqlite3_finalize accepts. An unreadable file, a missing table and a missing row all give an
    // empty result.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

TEST_F(SaveManagerTest, StartUpDefaultsReachTheDiskOnlyWithThePlayersNextChange) {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "save_manager-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "settings.db").string();
    {
        // The inner scope destroys the engine, and with it the store on this file, before the
        // directory is removed below.
        engine::Engine engine(engine::EngineConfig{.settingsPath = path});
        auto* save = engine.GetScene().CreateObject("SaveManager")->AddComponent<SaveManager>();
        engine.RunFrame(1.0f / 60.0f);
        // Read past the store: the engine's holds the file while it runs.
        EXPECT_EQ(FileInt(path, SaveManager::KeyGold), std::nullopt);
        EXPECT_EQ(FileInt(path, SaveManager::KeyMusic), std::nullopt);
        EXPECT_EQ(FileInt(path, SaveManager::KeySound), std::nullopt);
        // The one explicit change here. Its flush writes everything pending, so gold 0 and sound 1
        // appear in the file beside music 0.
        save->SetMusic(false);
        EXPECT_EQ(FileInt(path, SaveManager::KeyMusic), 0);
        // The defaults went with that flush.
        EXPECT_EQ(FileInt(path, SaveManager::KeyGold), 0);
        EXPECT_EQ(FileInt(path, SaveManager::KeySound), 1);
    }
    fs::remove_all(dir);
}

}  // namespace
