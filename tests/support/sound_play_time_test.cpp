// The timed sound player: when its clip plays over simulated frames for each way it can be set,
// when it removes itself, and a repeat cutting a play that is still sounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "support/sound_play_time.h"
#include "tests/engine/temp_assets.h"

namespace {

using App::SoundPlayTime;
using engine::AudioSource;

// A mono 16-bit WAV of `seconds` of a quiet square wave at 8000 frames a second.
std::string Wav(float seconds) {
    const uint32_t frames = uint32_t(seconds * 8000);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    out += "RIFF";
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t((i / 20) % 2 ? 2000 : -2000));
    return out;
}

// A headless engine with a two-second clip at "Sounds/Tone".
class SoundPlayTimeTest : public ::testing::Test {
protected:
    SoundPlayTimeTest() {
        assets.Write("resources/Sounds/Tone.wav", Wav(2));
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        eng = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetRoot = assets.root.string()});
        clip = eng->GetResources().Load<engine::AudioClip>("Sounds/Tone");
    }

    // An object with an audio source (no clip of its own) and the player set as given, made
    // active once both are in place, as a scene file's object is.
    SoundPlayTime* Make(bool playOnAwake, bool loopCheck, float waitTime, float loopWaitTime) {
        object = eng->GetScene().CreateObject("Ambience");
        object->SetActive(false);
        source = object->AddComponent<AudioSource>();
        auto* p = object->AddComponent<SoundPlayTime>();
        p->playOnAwake = playOnAwake;
        p->loopCheck = loopCheck;
        p->waitTime = waitTime;
        p->loopWaitTime = loopWaitTime;
        p->sound01 = clip;
        object->SetActive(true);
        return p;
    }

    // Runs `frames` frames of `dt` scaled seconds; the frames (1 for the first) in which the
    // clip was started, and the first frame after which the player was gone (0: still there).
    struct Run {
        std::vector<int> plays;
        int removedAfter = 0;
    };
    Run Frames(int frames, float dt) {
        Run run;
        for (int f = 1; f <= frames; ++f) {
            const int before = Plays();
            eng->RunFrame(dt);
            if (Plays() > before) run.plays.push_back(f);
            EXPECT_LE(Plays(), before + 1) << "frame " << f;
            if (!run.removedAfter && !object->GetComponent<SoundPlayTime>()) run.removedAfter = f;
        }
        return run;
    }

    // Plays of the clip logged so far.
    int Plays() const {
        const std::string& text = log.Text();
        const std::string needle = "audio: play Sounds/Tone ";
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

    enginetest::TempAssetDir assets;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::AudioClip> clip;
    engine::SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SoundPlayTimeTest, EachWayOfSettingItPlaysOnItsSchedule) {
    ASSERT_NE(clip, nullptr);
    // Frames of a quarter second, so every time below is reached exactly in frame time x 4.
    const struct Case {
        const char* what;
        bool playOnAwake, loopCheck;
        float waitTime, loopWaitTime;
        int frames;
        std::vector<int> plays;
        int removedAfter;
    } cases[] = {
        {"at once, then removed", true, false, 1, 0.5f, 12, {1}, 1},
        {"at once with no waits at all, still once", true, false, 0, 0, 4, {1}, 1},
        {"at once, then when both the wait and the loop wait have passed",
         true,
         true,
         1,
         2,
         17,
         {1, 8, 16},
         0},
        {"at once, then after the longer wait, then every loop wait",
         true,
         true,
         2,
         1,
         17,
         {1, 8, 12, 16},
         0},
        {"once after the wait, then removed", false, false, 1, 0.5f, 12, {4}, 4},
        {"after 1 s, then every 5 s", false, true, 1, 5, 45, {4, 24, 44}, 0},
        {"with no loop wait, every frame once the wait has passed",
         false,
         true,
         1,
         0,
         8,
         {4, 5, 6, 7, 8},
         0},
        {"a wait of 0 without a loop plays in the first frame", false, false, 0, 3, 4, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundPlayTime* p = Make(c.playOnAwake, c.loopCheck, c.waitTime, c.loopWaitTime);
        const Run run = Frames(c.frames, 0.25f);
        EXPECT_EQ(run.plays, c.plays);
        EXPECT_EQ(run.removedAfter, c.removedAfter);
        // The source's own play-on-awake follows the player's; a removed player leaves its
        // sound playing when the clip has not ended.
        EXPECT_EQ(source->PlayOnAwake(), c.playOnAwake);
        EXPECT_EQ(source->Clip(), clip);
        if (c.removedAfter && (c.frames - c.removedAfter) * 0.25f < 2) {
            EXPECT_TRUE(source->IsPlaying());
        }
        if (!c.removedAfter) {
            EXPECT_EQ(p->timer, c.frames * 0.25f);
        }
        eng->GetScene().Destroy(object);
        eng->RunFrame(0.25f);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(SoundPlayTimeTest, ARepeatCutsAPlayStillSoundingInsteadOfOverlappingIt) {
    ASSERT_NE(clip, nullptr);
    Make(false, true, 0.5f, 0.5f);  // a two-second clip restarted every half second
    const Run run = Frames(9, 0.25f);
    EXPECT_EQ(run.plays, (std::vector<int>{2, 4, 6, 8}));
    // One voice at a time, and a restart is no stop.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(eng->GetSubsystem<engine::AudioSystem>().PlayingCount(), 1);
    EXPECT_FALSE(log.Contains("audio: stop"));
}

TEST_F(SoundPlayTimeTest, APausedGamePausesItsTimers) {
    ASSERT_NE(clip, nullptr);
    SoundPlayTime* p = Make(false, false, 1, 0);
    Frames(2, 0.25f);
    eng->GetTime().timeScale = 0;
    EXPECT_TRUE(Frames(40, 0.25f).plays.empty());
    EXPECT_EQ(p->timer, 0.5f);
    eng->GetTime().timeScale = 1;
    const Run run = Frames(3, 0.25f);
    EXPECT_EQ(run.plays, std::vector<int>{2});
    EXPECT_EQ(run.removedAfter, 2);
}

TEST_F(SoundPlayTimeTest, ATemplateSetsItsFieldsByName) {
    assets.Write("resources/Ambience.json", R"({"name": "Ambience", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "App.SoundPlayTime", "playOnAwake": false, "loopCheck": true, "waitTime": 0.5,
         "loopWaitTime": 0.75, "sound01": {"$clip": "Sounds/Tone"}}]})");
    auto t = eng->GetResources().Load<engine::Template>("Ambience");
    ASSERT_NE(t, nullptr);
    object = engine::Instantiate(*eng, *t, nullptr);
    ASSERT_NE(object, nullptr);
    const auto* p = object->GetComponent<SoundPlayTime>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sound01, clip);
    EXPECT_EQ(p->waitTime, 0.5f);
    EXPECT_TRUE(p->loopCheck);
    const Run run = Frames(8, 0.25f);
    EXPECT_EQ(run.plays, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(p->audioSource.Get(), object->GetComponent<AudioSource>());
}

TEST_F(SoundPlayTimeTest, WithoutAnAudioSourceItSaysSoOnceAndPlaysNothing) {
    object = eng->GetScene().CreateObject("Lonely");
    auto* p = object->AddComponent<SoundPlayTime>();
    p->loopCheck = true;
    p->loopWaitTime = 0.25f;
    p->sound01 = clip;
    const Run run = Frames(12, 0.25f);
    EXPECT_TRUE(run.plays.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(p->audioSource.Get(), nullptr);
}

}  // namespace
