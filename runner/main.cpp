// The program `quova`: the game collection, in a window or headless. On Android the same entry
// point is SDL_main in the shared library "main" that SDL's activity loads (SDL_main.h renames
// it there; elsewhere it stays main).

#include <SDL_main.h>

#include "app/game_types.h"
#include "app/games_data.h"
#include "app/monkey_guide.h"
#include "runner/runner.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include <string>
#include <vector>

#include "support/jni/jni_host_bridge.h"
#endif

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
#ifdef __ANDROID__
    // One package serves phones and TV boxes: the device kind is the system's, and the remote's
    // focus navigation comes with the TV. The activity's callNative answers the host calls.
    App::JniHostBridge bridge({[] { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); },
                               [] { return static_cast<jobject>(SDL_AndroidGetActivity()); }});
    App::HostBridge::SetCurrent(&bridge);
    std::vector<std::string> args(argv, argv + (argc > 0 ? argc : 0));
    if (args.empty()) args.emplace_back("quova");
    args.insert(args.end(), {"--entry-device", SDL_IsAndroidTV() ? "TV" : "PhoneLandscape"});
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const int code = runner::RunMain(int(args.size()), pointers.data(), hooks);
    App::HostBridge::SetCurrent(nullptr);
    return code;
#else
    return runner::RunMain(argc, argv, hooks);
#endif
}
