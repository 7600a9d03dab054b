// The catalogue and the entry configuration: which game comes first, the device questions and
// the launch options that replace the compiled entry.

#include "app/games_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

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
    EXPECT_EQ(GamesData::FindEntryGame(), &GamesData::ChallengeGames[0]);
    EXPECT_EQ(GamesData::FindEntryGame()->GetTypeName(), "Challenge");
    EXPECT_EQ(GamesData::FindEntryGame()->GetName(), "RavedOdoDaded");
    EXPECT_FALSE(GamesData::isLandscape());
    EXPECT_FALSE(GamesData::isTV());
}

// A record of the wrong kind could never be found as an entry nor opened from its folder.
TEST_F(GamesDataTest, EveryRecordIsOfItsListsKindAndFree) {
    for (const Game& g : GamesData::ChallengeGames) {
        EXPECT_EQ(g.GetTypeName(), "Challenge") << g.GetName();
        EXPECT_TRUE(g.mIsFree) << g.GetName();
    }
    for (const Game& g : GamesData::MiniGames) {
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
        {"TV", "Challenge", "RavedOdoDaded", &GamesData::ChallengeGames[0], true, true},
        {"PhoneLandscape", "Challenge", "RavedOdoDaded_TV", &GamesData::ChallengeGames[1], true,
         false},
        {"Tablet", "Mini", "Pea", &GamesData::MiniGames[11], false, false},
        {"tv", "Mini", "SmileyBoomBoom", &GamesData::MiniGames[14], false, false},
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

}  // namespace
