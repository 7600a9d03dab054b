// The language manager: the string tables, lookups by region, the region chosen at start-up, the
// stored choice, flags set from a scene file and the listener chain.

#include "i18n/language_manager.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "i18n/language.h"
#include "i18n/language_cn.h"
#include "i18n/language_us.h"
#include "i18n/register_i18n.h"
#include "tests/engine/temp_assets.h"

namespace {

using App::LanguageManager;

// Tests the language manager from its string tables up to a click on a region button, mostly
// through Shell, which builds an engine, can store a region beforehand and adds the manager. In
// its first frame the manager takes the stored region, or else the one mapped from the system
// language, and sets LanguageManager::instance. After that SetRegion drives everything: it stores
// and flushes the code under the key below and calls the listeners in the order they were added,
// while text and flag lookups follow the current code. The key has to match the one the manager
// reads.
const std::string kKey = "QuovaApp_LanguageRegion_Select";

// An engine with the manager on "/Managers", started by one frame.
struct Shell {
    explicit Shell(std::string language = "en_US", const char* stored = nullptr)
        : eng(engine::EngineConfig{.language = std::move(language)}) {
        engine::RegisterEngineTypes();
        game::RegisterI18nTypes();
        // A stored region is flushed as well as set, so no write is pending when the manager
        // starts and a test can tell whether start-up wrote anything. It has to be in place before
        // the first frame, where the region is chosen.
        if (stored) {
            eng.Settings().SetString(kKey, stored);
            eng.Settings().Flush();
        }
        manager = eng.GetScene().CreateObject("Managers")->AddComponent<LanguageManager>();
    }
    void Frame() { eng.RunFrame(1.0f / 60.0f); }

    // Built before the engine and destroyed after it, so it also catches what is logged while the
    // engine starts and quits.
    engine::LogCapture log;
    engine::Engine eng;
    // Belongs to its scene object, so the pointer is good only while that object and the engine
    // live.
    LanguageManager* manager;
};

TEST(LanguageTables, BothTablesHoldTheSameUniqueKeysInTheSameOrder) {
    const QuovaApp::StringGrid& us = QuovaApp::LanguageUS::data();
    const QuovaApp::StringGrid& cn = QuovaApp::LanguageCN::data();
    // The dashboard's and the scenes' rows come first, in this order.
    const std::vector<std::string> first = {"ChallengeTitle",   "MiniTitle",
                                            "Setting",          "PrivacyPolice",
                                            "UserAgreement",    "RavedOdoDaded",
                                            "WoodCube",         "Lotus",
                                            "Firework",         "Xylophone",
                                            "BubbleWrap",       "Balance",
                                            "PingPongCup",      "BambooWindChimes",
                                            "FidgetSpinner",    "SwitchesAndButtons",
                                            "SteelBall",        "Pea",
                                            "PsychedelicSwing", "FindLoveLetters",
                                            "SmileyBoomBoom",   "FindLetterAndGetBonus"};
    ASSERT_EQ(us.size(), cn.size());
    ASSERT_GE(us.size(), first.size());
    std::set<std::string> keys;
    for (size_t i = 0; i < us.size(); ++i) {
        // Only the 22 leading rows have a fixed place. Rows after them may be added or moved as
        // long as both tables change alike.
        if (i < first.size()) {
            EXPECT_EQ(us[i][0], first[i]) << "row " << i;
        }
        EXPECT_EQ(us[i][0], cn[i][0]) << "row " << i;
        // The second member of insert's result is false when the key is already in the set, so a
        // repeated key fails here by name.
        EXPECT_TRUE(keys.insert(us[i][0]).second) << "duplicate key " << us[i][0];
        EXPECT_FALSE(us[i][1].empty()) << us[i][0];
        EXPECT_FALSE(cn[i][1].empty()) << cn[i][0];
    }
    // These keys lie outside the fixed rows: they must exist, but may stand anywhere after them.
    for (const char* key : {"ResultTitle", "ConsentBody", "PrivacyText", "Region_KR"})
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST(LanguageManager, AnswersTheTextOfTheCurrentRegion) {
    struct Case {
        const char* region;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"US", "ChallengeTitle", "Challenge Game"},
        {"US", "RavedOdoDaded", "Guess\nThe Idiom"},
        {"UK", "RavedOdoDaded", "Guess\nThe Idiom"},
        {"UK", "FindLetterAndGetBonus", "Find The Letter To Get The Reward"},
        {"CN", "ChallengeTitle", "挑战游戏"},
        {"CN", "SmileyBoomBoom", "笑脸弹弹弹"},
        {"CN", "ConsentLink", "《隐私政策》"},
        {"CN", "Region_US", "English (US)"},
        {"US", "Region_CN", "简体中文"},
        // Regions without a table, and codes that are not regions, answer in English.
        {"FR", "Setting", "Setting"},
        {"JP", "MiniTitle", "Antistress&Relaxation"},
        {"KR", "Region_KR", "한국어"},
        {"cn", "Lotus", "Lotus"},
        {"", "Pea", "Pea"},
        // A key with no row answers itself; an empty key answers "".
        {"CN", "RavedOdoDaded_TV", "RavedOdoDaded_TV"},
        {"US", "ravedododaded", "ravedododaded"},
        {"RU", "NoSuchKey", "NoSuchKey"},
        {"US", "", ""},
        {"CN", "", ""},
    };
    // One shell serves all the cases, so a row also shows that nothing of the region before it
    // sticks.
    Shell shell;
    shell.Frame();
    for (const Case& c : cases) {
        shell.manager->SetRegion(c.region);
        // The code comes back exactly as it was given, even "cn" or an empty one: the fall back to
        // English happens in the lookup and does not rewrite the region.
        EXPECT_EQ(shell.manager->GetRegion(), c.region);
        EXPECT_EQ(shell.manager->GetTransText(c.key), c.text) << c.region << " " << c.key;
    }
    shell.manager->SetRegion("US");
    // An argument list passed along with the key leaves this text as it is.
    EXPECT_EQ(shell.manager->GetTransText("Pea", {"ignored"}), "Pea");
}

TEST(LanguageManager, MapsTheSystemLanguageByItsLanguagePart) {
    struct Case {
        const char* language;
        const char* region;
    };
    // The part before "_" or "-" decides, compared whole and without regard to case: "ZH_cn" gives
    // CN, but "zhx" is not "zh" and falls to US. The country is ignored, so "zh_TW" gives CN and
    // "en_GB" gives US, not UK.
    const Case cases[] = {
        {"zh_CN", "CN"}, {"zh", "CN"},    {"zh_TW", "CN"}, {"zh-Hant", "CN"}, {"zh_Hans_CN", "CN"},
        {"ZH_cn", "CN"}, {"fr_FR", "FR"}, {"fr", "FR"},    {"it_IT", "IT"},   {"ja_JP", "JP"},
        {"ko_KR", "KR"}, {"ru_RU", "RU"}, {"es_ES", "ES"}, {"es-419", "ES"},  {"en_US", "US"},
        {"en_GB", "US"}, {"de_DE", "US"}, {"pt_BR", "US"}, {"zhx", "US"},     {"", "US"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageManager::RegionForSystemLanguage(c.language), c.region) << c.language;
}

TEST(LanguageManager, FirstStartTakesTheSystemLanguageAndStoresItWithoutFlushing) {
    // Each pass has a new shell with no stored region. Since a stored region wins over the system
    // language, a code carried over from the pass before would make the next one fail.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN", "CN"}, {"en_US", "US"}, {"fr_FR", "FR"}};
    for (const auto& [language, region] : cases) {
        Shell shell(language);
        // Creating the component is not enough, as instance is set in the first frame. From the
        // second pass on, this also needs the previous shell's destruction to have cleared it.
        EXPECT_EQ(LanguageManager::instance, nullptr);
        shell.Frame();
        EXPECT_EQ(LanguageManager::instance, shell.manager);
        EXPECT_EQ(shell.manager->GetRegion(), region);
        EXPECT_EQ(shell.eng.Settings().GetString(kKey), region);
        // Start-up leaves its write pending, unlike SetRegion, which flushes.
        EXPECT_TRUE(shell.eng.Settings().HasPendingWrites()) << language;
        EXPECT_TRUE(shell.log.Contains(std::string("LanguageManager.Region = ") + region))
            << shell.log.Text();
    }
    EXPECT_EQ(LanguageManager::instance, nullptr) << "cleared when the manager is destroyed";
}

TEST(LanguageManager, TheStoredRegionWinsOverTheSystemLanguage) {
    // The two disagree on purpose: zh_CN alone would give CN, so UK can come only from the stored
    // value.
    Shell shell("zh_CN", "UK");
    shell.Frame();
    EXPECT_EQ(shell.manager->GetRegion(), "UK");
    EXPECT_EQ(shell.manager->GetTransText("ChallengeTitle"), "Challenge Game");
    // Shell has already flushed the stored region, so a pending write here would mean that
    // start-up had written again.
    EXPECT_FALSE(shell.eng.Settings().HasPendingWrites());
    EXPECT_TRUE(shell.log.Contains("LanguageManager.Region = UK")) << shell.log.Text();
}

TEST(LanguageManager, SetRegionStoresFlushesAndCallsTheListenersInOrder) {
    Shell shell;
    shell.Frame();
    std::vector<std::string> calls;
    // Makes a listener that notes its name and the region it reads when called, which shows that
    // the region has already changed by the time the listeners run. The name is captured by value
    // because the parameter is gone by then.
    auto record = [&](const char* name) {
        return [&calls, name, &shell] {
            calls.push_back(std::string(name) + ":" + shell.manager->GetRegion());
        };
    };
    shell.manager->AddListener(record("a"), true);
    shell.manager->AddListener(record("b"), false);
    shell.manager->AddListener(record("c"), true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:US", "c:US"}))
        << "autoExec calls the new listener alone; without it, it waits for the next change";
    calls.clear();
    shell.manager->SetRegion("CN");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:CN", "b:CN", "c:CN"}));
    EXPECT_EQ(shell.eng.Settings().GetString(kKey), "CN");
    EXPECT_FALSE(shell.eng.Settings().HasPendingWrites());
    EXPECT_EQ(shell.manager->ListenerCount(), 4u) << "the manager's own listener comes first";
}

TEST(LanguageManager, NeverCallsAListenerWhoseOwnerWasDestroyed) {
    Shell shell;
    shell.Frame();
    engine::Scene& scene = shell.eng.GetScene();
    std::vector<std::string> calls;
    auto owner = [&](const char* name) {
        return scene.CreateObject(name)->AddComponent<App::Language>();
    };
    App::Language* gone = owner("Gone");
    App::Language* later = owner("Later");
    App::Language* kept = owner("Kept");
    // The chain becomes the manager's own listener, gone, kept, later. The order matters: later
    // stands behind kept, so its turn is still to come when kept destroys its owner.
    shell.manager->AddListener(
        gone->GetHandle(), [&] { calls.push_back("gone"); }, false);
    // Destroys a later listener's owner and adds a listener while the chain runs.
    shell.manager->AddListener(
        kept->GetHandle(),
        [&] {
            calls.push_back("kept");
            scene.DestroyNow(later->GetObject());
            shell.manager->AddListener([&] { calls.push_back("added"); }, false);
        },
        false);
    shell.manager->AddListener(
        later->GetHandle(), [&] { calls.push_back("later"); }, false);
    // This owner dies before the change and the one of later dies during it, so both ways of
    // losing an owner are covered by one walk.
    scene.Destroy(gone->GetObject());
    shell.Frame();

    shell.manager->SetRegion("CN");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
    calls.clear();
    // The dead ones are dropped; the one added mid-change runs from the next change on.
    shell.manager->SetRegion("US");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "added"}));
    // The manager's own, kept and two added ones: kept ran in both changes and added one each
    // time. The second of them has not been called yet.
    EXPECT_EQ(shell.manager->ListenerCount(), 4u);
    shell.manager->RemoveListeners(kept->GetHandle());
    calls.clear();
    shell.manager->SetRegion("CN");
    // With kept removed by its handle, nothing adds a third one, and both added listeners now run.
    EXPECT_EQ(calls, (std::vector<std::string>{"added", "added"}));
}

TEST(LanguageManager, AListenerMayChangeTheRegionOrDestroyItsOwnOwnerWhileCalled) {
    Shell shell;
    shell.Frame();
    engine::Scene& scene = shell.eng.GetScene();
    auto* self = scene.CreateObject("Self")->AddComponent<App::Language>();
    std::vector<std::string> calls;
    // Stands ahead of the other two, so the walk has to go on after a listener has destroyed its
    // own owner in the middle of its call.
    shell.manager->AddListener(
        self->GetHandle(),
        [&] {
            calls.push_back("self:" + shell.manager->GetRegion());
            scene.DestroyNow(self->GetObject());
        },
        false);
    shell.manager->AddListener(
        [&] {
            calls.push_back("switch:" + shell.manager->GetRegion());
            // The check for CN ends the recursion: the nested call arrives here with UK and
            // switches no further.
            if (shell.manager->GetRegion() == "CN") shell.manager->SetRegion("UK");
        },
        false);
    shell.manager->AddListener([&] { calls.push_back("last:" + shell.manager->GetRegion()); },
                               false);
    shell.manager->SetRegion("CN");
    // The nested change runs the whole chain (without the destroyed owner), then the outer walk
    // finishes with the region the nested change left.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:CN", "switch:CN", "switch:UK", "last:UK",
                                               "last:UK"}));
    // The nested choice must be the one that stays stored, although the outer SetRegion returns
    // after it.
    EXPECT_EQ(shell.eng.Settings().GetString(kKey), "UK");
    // The manager's own, the switching one and the last one; the entry of the destroyed owner has
    // been dropped.
    EXPECT_EQ(shell.manager->ListenerCount(), 3u);
}

// Nine one-colour flags written as resources, and a manager loaded from a template naming them.
TEST(LanguageManager, ShowsTheFlagOfTheRegionSetFromTheSceneFile) {
    const char* codes[] = {"US", "UK", "IT", "FR", "ES", "RU", "CN", "JP", "KR"};
    // Declared ahead of the engine that loads from it, so it is destroyed after that engine.
    enginetest::TempAssetDir assets;
    std::string fields;
    for (const char* code : codes) {
        const auto file = assets.root / "resources/UI/Flags" / (std::string(code) + ".png");
        std::filesystem::create_directories(file.parent_path());
        auto image = engine::ImageData::Solid(4, 3, {1, 0, 0, 1});
        ASSERT_EQ(IMG_SavePNG(image->Surface(), file.c_str()), 0);
        // Adds a field such as "mLangUS": {"$sprite": "UI/Flags/US"}. The leading comma joins it
        // to the "type" entry in the JSON below, and the resource path leaves out the resources
        // folder and the .png ending.
        fields += std::string(", \"mLang") + code + "\": {\"$sprite\": \"UI/Flags/" + code + "\"}";
    }
    engine::RegisterEngineTypes();
    game::RegisterI18nTypes();
    engine::LogCapture log;
    engine::Engine eng{engine::EngineConfig{.assetRoot = assets.root.string()}};
    auto tmpl = engine::Template::FromJson(
        engine::Json::parse(
            R"({"name": "Managers", "components": [{"type": "App.LanguageManager")" + fields +
            "}]}"),
        "managers.json");
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* root = engine::Instantiate(eng, *tmpl, nullptr);
    ASSERT_NE(root, nullptr);
    // The manager starts in this frame, so instance can be read only after it.
    eng.RunFrame(1.0f / 60.0f);
    LanguageManager* manager = LanguageManager::instance;
    ASSERT_NE(manager, nullptr);
    for (const char* code : codes) {
        manager->SetRegion(code);
        ASSERT_NE(manager->GetRegionSprite(), nullptr) << code;
        EXPECT_EQ(manager->GetRegionSprite()->ResourcePath(), std::string("UI/Flags/") + code);
    }
    // Codes without a flag of their own show the US one: "GB" because the region's code is "UK",
    // and "us" because case counts here.
    for (const char* other : {"", "GB", "us"}) {
        manager->SetRegion(other);
        EXPECT_EQ(manager->GetRegionSprite(), manager->mLangUS) << other;
    }
}

TEST(LanguagePanel, ARegionButtonSetsItsRegionAndClosesThePanel) {
    Shell shell;
    // The button is wired by data alone: onClick names the target object by path, then the
    // component, the method and its argument, so a click ends in OnSelectRegion with "JP".
    auto tmpl = engine::Template::FromJson(engine::Json::parse(R"({
        "name": "Language", "components": [{"type": "App.Language"}],
        "children": [{"name": "JP", "components": [{"type": "Button", "onClick": [
            {"target": {"$ref": "/Language"}, "component": "App.Language",
             "method": "OnSelectRegion", "argument": "JP"}]}]}]})"),
                                           "language.json");
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* panel = engine::Instantiate(shell.eng, *tmpl, nullptr);
    ASSERT_NE(panel, nullptr);
    shell.Frame();
    int calls = 0;
    // Added without autoExec, so the count starts at 0 and the single call expected below is the
    // change made by the click.
    shell.manager->AddListener([&] { ++calls; }, false);
    panel->FindChild("JP")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(shell.manager->GetRegion(), "JP");
    EXPECT_EQ(shell.eng.Settings().GetString(kKey), "JP");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
