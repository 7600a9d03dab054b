// The settings panel: what each entry opens in each kind of build, the switches' stored values,
// and the flag following the region.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "app/games_data.h"
#include "app/setting.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "i18n/language_manager.h"

namespace {

// The Setting object starts inactive, so the managers beside it can have their first frame before
// the panel has its own. The privacy page and the language list are its siblings and also start
// hidden, so an active flag there shows what the panel opened.
const char* kPanel = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [{"type": "App.SaveManager"}, {"type": "App.LanguageManager"},
     {"type": "App.AudioManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Setting", "active": false, "components": [{"type": "RectTransform"},
       {"type": "App.Setting", "mMusicSwitch": {"$ref": "Canvas/Setting/Music"},
        "mSoundSwitch": {"$ref": "Canvas/Setting/Sound"},
        "mUserAgreement": {"$ref": "Canvas/Setting/UserAgreement"},
        "mTVPrivacy": {"$ref": "Canvas/TVPrivacy"}, "mLanguageSelect": {"$ref": "Canvas/Language"},
        "mRegion": {"$ref": "Canvas/Setting/Region"}}], "children": [
      {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "App.SwitchBtn"}]},
      {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "App.SwitchBtn"}]},
      {"name": "Region", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "UserAgreement", "components": [{"type": "RectTransform"}]}]},
    {"name": "TVPrivacy", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Language", "active": false, "components": [{"type": "RectTransform"}]}]}]})";

// The three values that describe a build, in the order in which Open() puts them into the static
// fields of GamesData.
struct Build {
    const char* device;
    const char* type;
    const char* name;
};

class SettingTest : public ::testing::Test {
protected:
    // A fresh engine with the panel shown once, in the build `b`.
    void Open(const Build& b, int storedSound = 1) {
        // Replaces the engine of any earlier Open(), so a test can go through several builds.
        // Pointers taken from the previous scene are invalid from here on; `root` and `setting`
        // are set again below.
        engineHolder = std::make_unique<engine::Engine>();
        engine::Engine& eng = *engineHolder;
        // Stored before start-up, so the save manager finds a sound value and keeps it. Music is
        // left out and gets its default, on.
        eng.Settings().SetInt("QuovaApp_Sound", storedSound);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // The build is set before the scene exists, so whatever reads it during creation or
        // start-up sees the right one.
        QuovaApp::GamesData::EntryDevice = b.device;
        QuovaApp::GamesData::EntryType = b.type;
        QuovaApp::GamesData::EntryName = b.name;
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kPanel), "Setting.json");
        root = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        // Two frames are needed: the first starts the managers while the panel is hidden, the
        // second runs the panel after it has been activated.
        eng.RunFrame(1.0f / 60.0f);
        Get("Canvas/Setting")->SetActive(true);
        eng.RunFrame(1.0f / 60.0f);
        setting = Get("Canvas/Setting")->GetComponent<App::Setting>();
    }
    // The build fields are static and outlive the test, so they are put back to the fixed values
    // in `mSaved`; otherwise the last build used here would carry over into later tests in the
    // same process.
    void TearDown() override {
        QuovaApp::GamesData::EntryDevice = mSaved.device;
        QuovaApp::GamesData::EntryType = mSaved.type;
        QuovaApp::GamesData::EntryName = mSaved.name;
    }
    engine::SceneObject* Get(const std::string& path) { return root->FindChild(path); }

    std::unique_ptr<engine::Engine> engineHolder = std::make_unique<engine::Engine>();
    engine::SceneObject* root = nullptr;
    App::Setting* setting = nullptr;
    engine::Engine& Eng() { return *engineHolder; }

private:
    const Build mSaved{"PhonePortrait", "Challenge", "RavedOdoDaded"};
};

// Each build is opened afresh and asked for the same things, so a difference in the outcome comes
// from the three build values alone.
TEST_F(SettingTest, EntriesOpenWhatEachBuildOffers) {
    struct Case {
        Build build;
        bool agreementShown;
        bool readerOpens;  // else the privacy page opens in the browser
        bool languageOpens;
    };
    // The phone build for a single game shows the agreement but no language list, the phone build
    // with type * has both, and the TV build hides the agreement and reads the privacy page inside
    // the app.
    const Case cases[] = {
        {{"PhonePortrait", "Challenge", "RavedOdoDaded"}, true, false, false},
        {{"PhonePortrait", "*", ""}, true, false, true},
        {{"TV", "Challenge", "RavedOdoDaded_TV"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build.device) + " " + c.build.type + "/" + c.build.name);
        Open(c.build);
        // Created after Open(), so it holds only what the panel logs from here on and nothing from
        // start-up.
        engine::LogCapture log;
        EXPECT_EQ(Get("Canvas/Setting/UserAgreement")->ActiveSelf(), c.agreementShown);
        setting->OpenPrivacyPolicy();
        EXPECT_EQ(Get("Canvas/TVPrivacy")->ActiveSelf(), c.readerOpens);
        // A page sent to the browser leaves no trace in the scene, so the log line stands in for
        // it. The reader and the browser exclude each other: exactly one of them must react.
        EXPECT_EQ(log.Contains("open url https://"), !c.readerOpens) << log.Text();
        EXPECT_EQ(log.Contains("/policy/privacy_zhs.html"), !c.readerOpens);
        setting->OpenLanguageSelect();
        EXPECT_EQ(Get("Canvas/Language")->ActiveSelf(), c.languageOpens);
    }
    EXPECT_EQ(App::Setting::UserAgreementLink().rfind("https://", 0), 0u);
    EXPECT_NE(App::Setting::UserAgreementLink().find("/policy/agreement_zhs.html"),
              std::string::npos);
}

TEST_F(SettingTest, SwitchesShowTheStoredValuesAndStoreFlips) {
    Open({"PhonePortrait", "*", ""}, 0);
    auto* music = setting->mMusicSwitch.Get();
    auto* sound = setting->mSoundSwitch.Get();
    // Music shows the start-up default and sound the 0 stored before start-up, so the two switches
    // must read separate keys.
    EXPECT_TRUE(music->mOn);
    EXPECT_FALSE(sound->mOn);
    music->SwitchValue();
    EXPECT_EQ(Eng().Settings().GetInt("QuovaApp_Music"), 0);
    // The flip has to be on its way to disk at once. That also writes the defaults left over from
    // start-up, so nothing may stay pending.
    EXPECT_FALSE(Eng().Settings().HasPendingWrites());
    sound->SwitchValue();
    EXPECT_EQ(Eng().Settings().GetInt("QuovaApp_Sound"), 1);
    // Set from code: shown, not reported.
    music->SetValue(true);
    EXPECT_EQ(Eng().Settings().GetInt("QuovaApp_Music"), 0);
}

TEST_F(SettingTest, TheFlagFollowsTheRegion) {
    Open({"PhonePortrait", "*", ""});
    App::LanguageManager* lm = App::LanguageManager::instance;
    ASSERT_NE(lm, nullptr);
    auto* flag = setting->mRegion.Get();
    // An empty sprite is enough, as only the pointer is compared. It is assigned before
    // SetRegion(), which makes the listening panel fetch the flag.
    lm->mLangJP = std::make_shared<engine::Sprite>();
    lm->SetRegion("JP");
    EXPECT_EQ(flag->GetSprite(), lm->mLangJP);
    // Destroyed with its panel, the panel no longer listens.
    const size_t listeners = lm->ListenerCount();
    Eng().GetScene().DestroyNow(Get("Canvas/Setting"));
    EXPECT_EQ(lm->ListenerCount(), listeners - 1);
    // Nothing is checked after this call. It would reach into the destroyed panel if that were
    // still registered, so getting through it is the test.
    lm->SetRegion("US");
}

}  // namespace
