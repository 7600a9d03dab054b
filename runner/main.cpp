// The program `quova`: the game collection, in a window or headless.

#include "app/game_types.h"
#include "app/games_data.h"
#include "app/monkey_guide.h"
#include "runner/runner.h"

namespace {

// The game layer's guide to its screens, in the runner's terms.
runner::MonkeyHooks MonkeyHooks() {
    runner::MonkeyHooks h;
    h.places = [] {
        const game::MonkeyGuide g = game::GetMonkeyGuide();
        runner::MonkeyPlaces p{g.dashboard,  g.game,           g.home,         g.setting,
                               g.language,   g.privacy,        g.consent,      g.consentPrivacy,
                               g.consentAgree, {},             g.idiomStart,   g.idiomLevels,
                               g.idiomHint,  g.challenges};
        for (const game::MonkeyPanel& panel : g.panels)
            p.panels.push_back({panel.name, panel.path, panel.close});
        return p;
    };
    h.tiles = game::DashboardTiles;
    h.answer = [](engine::Scene& scene) {
        std::vector<runner::MonkeyTap> taps;
        for (const game::MonkeyTap& t : game::IdiomAnswerTaps(scene)) taps.push_back({t.path, t.label});
        return taps;
    };
    h.openGame = game::OpenGameName;
    h.language = game::CurrentLanguage;
    h.focused = game::FocusedItemCount;
    h.focusKey = game::FocusKeyToward;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const runner::GameHooks hooks{.registerTypes = game::RegisterGameTypes,
                                  .applyEntry = game::ApplyEntryOverride,
                                  .landscape = game::IsLandscapeBuild,
                                  .monkey = MonkeyHooks(),
                                  .tv = [] { return QuovaApp::GamesData::isTV(); }};
    return runner::RunMain(argc, argv, hooks);
}
