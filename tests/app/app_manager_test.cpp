// The app manager's rules that need no scene file.

#include <gtest/gtest.h>

#include "app/app_manager.h"
#include "app/game_types.h"
#include "app/games_data.h"
#include "engine/core/engine.h"
#include "engine/engine_types.h"

namespace {

// Runs TryShowTVFirst over a table of privacy flags and stored "TVFirst" values, each on a new
// engine with an inactive panel, and checks whether the panel became active. With the flag on, a
// missing value, 0 or 1 still shows it and 2 does not; with the flag off it stays hidden.
TEST(AppManager, TryShowTVFirstShowsTheConsentUnlessGivenOrNotWanted) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    struct Case {
        bool showPrivacy;
        int stored;  // -1: missing
        bool shown;
    };
    const Case cases[] = {{true, -1, true}, {true, 0, true}, {true, 1, true},
                          {true, 2, false}, {false, -1, false}};
    // ShowPrivacy is static and outlives the engines, so its old value is put back after the loop.
    const bool saved = QuovaApp::GamesData::ShowPrivacy;
    for (const Case& c : cases) {
        engine::Engine eng;
        engine::SceneObject* panel = eng.GetScene().CreateObject("TVFirst");
        panel->SetActive(false);
        auto* app = eng.GetScene().CreateObject("Managers")->AddComponent<App::AppManager>();
        app->mTVFirst = panel;
        if (c.stored >= 0) eng.Settings().SetInt("TVFirst", c.stored);
        QuovaApp::GamesData::ShowPrivacy = c.showPrivacy;
        app->TryShowTVFirst();
        EXPECT_EQ(panel->ActiveSelf(), c.shown) << c.showPrivacy << " " << c.stored;
    }
    QuovaApp::GamesData::ShowPrivacy = saved;
}

}  // namespace
