// The shell's lists and the entry configuration: which game comes first, the device questions and
// the launch options that replace the compiled entry; and that the game catalogue, the shell's
// lists and the type registration agree.

#include "app/games_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "games/catalog.h"

namespace {

using QuovaApp::Game;
using QuovaApp::GamesData;

// The entry is process-wide: each test puts the compiled values back.
class GamesDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        GamesData::EntryDevice = mDevice;
        GamesData::EntryType = mType;
        GamesData::EntryName = mName;
    }
    void Set(const std::string& device, const std::string& type, const std::string& name) {
        GamesData::EntryDevice = device;
        GamesData::EntryType = type;
        GamesData::EntryName = name;
    }

private:
    std::string mDevice = GamesData::EntryDevice;
    std::string mType = GamesData::EntryType;
    std::string mName = GamesData::EntryName;
};

TEST_F(GamesDataTest, ThisBuildOpensTheIdiomGameOnAPortraitPhone) {
    EXPECT_EQ(GamesData::FindEntryGame(), &GamesData::ChallengeGames()[0]);
    EXPECT_EQ(GamesData::FindEntryGame()->GetTypeName(), "Challenge");
    EXPECT_EQ(GamesData::FindEntryGame()->GetName(), "RavedOdoDaded");
    EXPECT_FALSE(GamesData::isLandscape());
    EXPECT_FALSE(GamesData::isTV());
}

// A record of the wrong kind could never be found as an entry nor opened from its folder.
TEST_F(GamesDataTest, EveryRecordIsOfItsListsKindAndFree) {
    for (const Game& g : GamesData::ChallengeGames()) {
        EXPECT_EQ(g.GetTypeName(), "Challenge") << g.GetName();
        EXPECT_TRUE(g.mIsFree) << g.GetName();
    }
    for (const Game& g : GamesData::MiniGames()) {
        EXPECT_EQ(g.GetTypeName(), "Mini") << g.GetName();
        EXPECT_TRUE(g.mIsFree) << g.GetName();
    }
}

TEST_F(GamesDataTest, EntryAndDeviceCases) {
    struct Case {
        const char* device;
        const char* type;
        const char* name;
        const Game* entry;
        bool landscape;
        bool tv;
    };
    const Case cases[] = {
        {"PhonePortrait", "*", "RavedOdoDaded", nullptr, false, false},
        {"TV", "Challenge", "RavedOdoDaded", &GamesData::ChallengeGames()[0], true, true},
        {"PhoneLandscape", "Challenge", "RavedOdoDaded_TV", &GamesData::ChallengeGames()[1], true,
         false},
        {"Tablet", "Mini", "Pea", &GamesData::MiniGames()[11], false, false},
        {"tv", "Mini", "SmileyBoomBoom", &GamesData::MiniGames()[14], false, false},
        // Names are looked for in the list of the entry's kind only, and case-sensitively.
        {"PhonePortrait", "Mini", "RavedOdoDaded", nullptr, false, false},
        {"PhonePortrait", "Challenge", "Pea", nullptr, false, false},
        {"PhonePortrait", "Challenge", "ravedododaded", nullptr, false, false},
        {"PhonePortrait", "mini", "Pea", nullptr, false, false},
        {"PhonePortrait", "", "", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.type + "/" + c.name);
        Set(c.device, c.type, c.name);
        EXPECT_EQ(GamesData::FindEntryGame(), c.entry);
        EXPECT_EQ(GamesData::isLandscape(), c.landscape);
        EXPECT_EQ(GamesData::isTV(), c.tv);
    }
}

TEST_F(GamesDataTest, LaunchOptionsReplaceTheCompiledEntry) {
    struct Case {
        const char* deviceOption;
        const char* entryOption;
        bool accepted;
        const char* device;
        const char* type;
        const char* name;
    };
    // Each case starts from a portrait build with the entry Challenge/RavedOdoDaded.
    const Case cases[] = {
        {"", "", true, "PhonePortrait", "Challenge", "RavedOdoDaded"},
        {"TV", "", true, "TV", "Challenge", "RavedOdoDaded"},
        {"", "*", true, "PhonePortrait", "*", "RavedOdoDaded"},
        {"PhoneLandscape", "Mini/Pea", true, "PhoneLandscape", "Mini", "Pea"},
        // Not checked against the catalogue here: the shell reports it when nothing is found.
        {"", "Mini/Nothing", true, "PhonePortrait", "Mini", "Nothing"},
        {"TV", "Mini", false, "PhonePortrait", "Challenge", "RavedOdoDaded"},
        {"", "Mini/", false, "PhonePortrait", "Challenge", "RavedOdoDaded"},
        {"", "/Pea", false, "PhonePortrait", "Challenge", "RavedOdoDaded"},
        {"", "Mini/Pea/x", false, "PhonePortrait", "Challenge", "RavedOdoDaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--entry-device '") + c.deviceOption + "' --entry '" +
                     c.entryOption + "'");
        Set("PhonePortrait", "Challenge", "RavedOdoDaded");
        engine::LogCapture log;
        EXPECT_EQ(GamesData::ApplyLaunchOverride(c.deviceOption, c.entryOption), c.accepted);
        EXPECT_EQ(GamesData::EntryDevice, c.device);
        EXPECT_EQ(GamesData::EntryType, c.type);
        EXPECT_EQ(GamesData::EntryName, c.name);
        EXPECT_EQ(log.ErrorCount(), c.accepted ? 0 : 1) << log.Text();
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains(c.entryOption)) << log.Text();
        }
    }
}

// A game missing from the shell's lists has no tile; one listed twice or under another kind opens
// the wrong template folder; a duplicated name shares a label key and a save key.
TEST(Catalog, TheShellsListsAreTheCatalogueInOrder) {
    std::vector<const Game*> challenge, mini;
    for (const Game& g : GamesData::ChallengeGames()) challenge.push_back(&g);
    for (const Game& g : GamesData::MiniGames()) mini.push_back(&g);

    std::set<std::string> names;
    size_t c = 0, m = 0;
    for (const game::CatalogEntry& e : game::Catalog()) {
        const std::string name(e.name);
        SCOPED_TRACE(std::string(e.kind) + "/" + name);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        ASSERT_TRUE(e.kind == "Challenge" || e.kind == "Mini") << "unknown kind";
        std::vector<const Game*>& list = e.kind == "Challenge" ? challenge : mini;
        size_t& at = e.kind == "Challenge" ? c : m;
        ASSERT_LT(at, list.size());
        EXPECT_EQ(list[at]->GetTypeName(), e.kind);
        EXPECT_EQ(list[at]->GetName(), name);
        ++at;
    }
    EXPECT_EQ(c, challenge.size());
    EXPECT_EQ(m, mini.size());

    // The toys in the dashboard's order: its rows of two are read from this list.
    const std::vector<std::string> toys = {
        "WoodCube", "Lotus",   "Firework",         "Xylophone",        "BubbleWrap",
        "Balance",  "PingPongCup", "BambooWindChimes", "FidgetSpinner", "SwitchesAndButtons",
        "SteelBall", "Pea",    "PsychedelicSwing", "FindLoveLetters",  "SmileyBoomBoom"};
    ASSERT_EQ(mini.size(), toys.size());
    for (size_t i = 0; i < toys.size(); ++i) EXPECT_EQ(mini[i]->GetName(), toys[i]) << i;

    // Built once: the dashboard's and the app manager's pointers stay valid.
    EXPECT_EQ(&GamesData::ChallengeGames()[0], challenge[0]);
    EXPECT_EQ(&GamesData::MiniGames()[14], mini[14]);
}

// Two lines sharing a register function would register one game for the other, and a game whose
// function is skipped has types that no template can name.
int gCalls[3];
std::vector<int> gOrder;
template <int I>
void CountRegistration() {
    ++gCalls[I];
    gOrder.push_back(I);
}

TEST(Catalog, RegistrationRunsEveryGamesFunctionOnceInOrder) {
    const game::CatalogEntry table[] = {
        {"Challenge", "A", CountRegistration<2>},
        {"Mini", "B", nullptr},
        {"Mini", "C", CountRegistration<0>},
        {"Mini", "D", CountRegistration<1>},
    };
    gCalls[0] = gCalls[1] = gCalls[2] = 0;
    gOrder.clear();
    game::RegisterCatalog(table);
    EXPECT_EQ(gCalls[0], 1);
    EXPECT_EQ(gCalls[1], 1);
    EXPECT_EQ(gCalls[2], 1);
    EXPECT_EQ(gOrder, (std::vector<int>{2, 0, 1}));

    std::set<void (*)()> functions;
    for (const game::CatalogEntry& e : game::Catalog()) {
        if (e.registerTypes) {
            EXPECT_TRUE(functions.insert(e.registerTypes).second) << e.name << " shares a function";
        }
    }

    // The shell's own types come with the games', and a second call changes nothing.
    game::RegisterGameTypes();
    const engine::TypeInfo* app = engine::TypeRegistry::Global().Find("App.AppManager");
    game::RegisterGameTypes();
    for (const char* type : {"App.SaveManager", "App.Utils", "App.AudioManager", "App.AppManager"})
        EXPECT_NE(engine::TypeRegistry::Global().Find(type), nullptr) << type;
    EXPECT_EQ(engine::TypeRegistry::Global().Find("App.AppManager"), app);
}

}  // namespace
