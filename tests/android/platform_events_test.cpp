// What an Android phone or TV box sends, as SDL events pushed onto SDL's queue and read by the
// platform's event pump (SdlWindow on SDL's "dummy" video driver): the remote's keys and a pad's
// buttons moving the TV focus, confirming and going back, and the app going to the background
// and coming back.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/ui/ui_system.h"
#include "tests/store/store_files.h"
#include "tv/tv_focus_manager.h"

namespace {

namespace fs = std::filesystem;

const std::string kList = "/Canvas/Dashboard/Scroll/Content/List/";

class PlatformEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(mWindow.Open(engine::WindowConfig{.landscape = true}, error)) << error;
        mDir = fs::temp_directory_path() / ("quova-events-" + std::to_string(getpid()));
        fs::create_directories(mDir);
    }
    void TearDown() override {
        mEngine.reset();
        fs::remove_all(mDir);
    }

    // The shell of a TV build on its dashboard; sounds are logged.
    void StartShell(const char* device) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(game::ApplyEntryOverride(device, "*", error)) << error;
        engine::EngineConfig config{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                    .settingsPath = Store(),
                                    .seeded = true,
                                    .seed = 1,
                                    .language = "en_US"};
        mWindow.DrawableSize(config.screenWidth, config.screenHeight);
        mEngine = std::make_unique<engine::Engine>(config);
        ASSERT_TRUE(engine::LoadSceneFile(*mEngine, std::string(QUOVA_DEFAULT_ASSET_DIR) +
                                                        "/scenes/Shell.json"));
        Frames(60);  // past the launcher
    }

    std::string Store() const { return (mDir / "settings.sqlite").string(); }

    // Frames as the runner plays them: the event pump first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mOpen = mWindow.PumpEvents(*mEngine) && mOpen;
            mEngine->RunFrame(1.0f / 60.0f);
        }
    }

    // One event, then enough frames for the highlight to land and a game to open or close.
    void Push(SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frames(20);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        Push(e);
    }
    void Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = 0;
        e.cbutton.button = Uint8(button);
        e.cbutton.state = SDL_PRESSED;
        Push(e);
    }
    void AppEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }

    std::string Focused() const {
        return App::TVFocusManager::instance ? App::TVFocusManager::instance->FocusedPath() : "";
    }
    bool Active(const char* path) const {
        const engine::SceneObject* o = mEngine->GetScene().Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool GameOpen() const { return mEngine->GetScene().Find("/GameContainer/Game(Clone)"); }

    engine::SdlWindow mWindow;
    std::unique_ptr<engine::Engine> mEngine;
    fs::path mDir;
    bool mOpen = true;
};

TEST_F(PlatformEvents, TheRemoteAndAPadMoveTheFocusConfirmAndGoBack) {
    ASSERT_NO_FATAL_FAILURE(StartShell("TV"));
    ASSERT_TRUE(Active("/Canvas/Dashboard"));
    EXPECT_EQ(Focused(), "/Canvas/RTBtnGroup/Setting");

    // Arrow keys and the d-pad walk the tiles.
    const struct {
        const char* how;
        SDL_Keycode key;
        SDL_GameControllerButton pad;
        std::string focused;
    } walk[] = {
        {"Down", SDLK_DOWN, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row0/RavedOdoDaded"},
        {"pad right", 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kList + "Row0/RavedOdoDaded_TV"},
        {"pad down", 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, kList + "Row1/Lotus"},
        {"Left", SDLK_LEFT, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row1/WoodCube"},
        {"Right", SDLK_RIGHT, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row1/Lotus"},
        {"pad left", 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, kList + "Row1/WoodCube"},
        {"Up", SDLK_UP, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row0/RavedOdoDaded"},
        {"pad up", 0, SDL_CONTROLLER_BUTTON_DPAD_UP, "/Canvas/RTBtnGroup/Setting"},
        {"Down", SDLK_DOWN, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row0/RavedOdoDaded"},
        {"Down", SDLK_DOWN, SDL_CONTROLLER_BUTTON_INVALID, kList + "Row1/WoodCube"},
    };
    for (const auto& step : walk) {
        if (step.key)
            Key(step.key);
        else
            Pad(step.pad);
        EXPECT_EQ(Focused(), step.focused) << step.how;
    }

    // The remote's centre key (Select) opens the focused toy; the system Back leaves it.
    Key(SDLK_SELECT);
    EXPECT_TRUE(GameOpen()) << "confirm opened the focused tile";
    EXPECT_FALSE(Active("/Canvas/Dashboard"));
    Key(SDLK_AC_BACK);
    EXPECT_FALSE(GameOpen()) << "back left the toy";
    EXPECT_TRUE(Active("/Canvas/Dashboard"));
    EXPECT_FALSE(mEngine->QuitRequested()) << "the press that left the toy stays in the app";

    // Home again, the focus starts from the top; a pad's A and B do the same, Return confirms.
    EXPECT_EQ(Focused(), "/Canvas/RTBtnGroup/Setting");
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), kList + "Row1/WoodCube");
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(GameOpen());
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(GameOpen());
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), kList + "Row1/WoodCube");
    Key(SDLK_RETURN);
    EXPECT_TRUE(GameOpen());
    Key(SDLK_AC_BACK);
    EXPECT_FALSE(GameOpen());

    // Back at the dashboard leaves the app.
    EXPECT_FALSE(mEngine->QuitRequested());
    Key(SDLK_AC_BACK);
    EXPECT_TRUE(mEngine->QuitRequested());
    EXPECT_TRUE(mOpen) << "leaving is the game's quit, not a closed window";
}

TEST_F(PlatformEvents, BackAtThePhoneDashboardLeavesButNotUnderAPanel) {
    ASSERT_NO_FATAL_FAILURE(StartShell("PhoneLandscape"));
    ASSERT_TRUE(Active("/Canvas/Dashboard"));
    auto& ui = mEngine->GetSubsystem<engine::UISystem>();
    std::string error;
    // The settings panel over the dashboard takes the back key's press from the dashboard.
    ASSERT_TRUE(ui.Click("/Canvas/RTBtnGroup/Setting", error)) << error;
    Frames(5);
    ASSERT_TRUE(Active("/Canvas/Setting"));
    Key(SDLK_AC_BACK);
    EXPECT_FALSE(mEngine->QuitRequested());
    ASSERT_TRUE(ui.Click("/Canvas/Setting/Panel/Close", error)) << error;
    Frames(5);
    ASSERT_FALSE(Active("/Canvas/Setting"));
    Key(SDLK_AC_BACK);
    EXPECT_TRUE(mEngine->QuitRequested());
}

TEST_F(PlatformEvents, TheBackgroundFlushesTheSettingsAndHoldsTheSoundUntilTheForeground) {
    ASSERT_NO_FATAL_FAILURE(StartShell("TV"));
    auto* audio = mEngine->FindSubsystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    const int playing = audio->PlayingCount();
    ASSERT_GT(playing, 0) << "the dashboard's music plays";

    mEngine->Settings().SetInt("Probe", 41);
    engine::LogCapture log;
    AppEvent(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_FALSE(mEngine->Settings().HasPendingWrites());
    // Read as another program would: the running store holds the file for itself.
    engine::test::RawDb disk(Store());
    EXPECT_EQ(disk.Text("SELECT value FROM settings WHERE key = 'Probe'"), "41")
        << "on disk before the system may end the app";
    EXPECT_TRUE(audio->Paused());
    EXPECT_TRUE(log.Contains("info: audio: paused")) << log.Text();
    Frames(600);  // ten seconds in the background: nothing ends meanwhile
    EXPECT_EQ(audio->PlayingCount(), playing);

    AppEvent(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(audio->Paused());
    EXPECT_TRUE(log.Contains("info: audio: resumed")) << log.Text();
    EXPECT_EQ(audio->PlayingCount(), playing);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

}  // namespace
