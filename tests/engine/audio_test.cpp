// Audio: decoding clips, sources playing them headless (logged), and the sound device.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_dump.h"
#include "engine/core/template.h"
#include "tests/engine/temp_assets.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SceneObject;

// Test sounds go under root/resources, which is where the Resources object looks, so a file
// written as "Sound/Click.wav" is loaded as "Sound/Click". The methods change only the disk, so
// they can be const.
struct AssetDir : enginetest::TempAssetDir {

    // Writes `frames` of a half-scale 440 Hz tone (both channels alike) in `format`.
    void Sound(const std::string& file, int format, int channels, int rate, int frames) const {
        // The asset path gains its folder here. Callers include the extension, because the format
        // argument does not add one.
        const fs::path path = root / "resources" / file;
        fs::create_directories(path.parent_path());
        // Zeroed first because libsndfile reads this struct when writing. Rate, channels and
        // format must be set before sf_open.
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* snd = sf_open(path.c_str(), SFM_WRITE, &info);
        // ASSERT_NE returns from Sound only. The calling test carries on and then fails when it
        // loads the clip.
        ASSERT_NE(snd, nullptr) << file << ": " << sf_strerror(nullptr);
        std::vector<float> samples(size_t(frames) * size_t(channels));
        // Samples are interleaved: frame f of a stereo file fills slots 2f and 2f + 1 with the
        // same value, so a mix-up of channel and frame counts shows in the sizes, not in the tone.
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples[size_t(f * channels + c)] = 0.5f * std::sin(6.2831853f * 440.f * f / rate);
        // sf_writef_float counts frames, not samples, so the expected result is `frames` for
        // stereo too.
        EXPECT_EQ(sf_writef_float(snd, samples.data(), frames), frames);
        // Closing completes the header and flushes the data, so it must happen before a test loads
        // the file.
        sf_close(snd);
    }
    void Bytes(const std::string& file, const std::string& bytes) const {
        const fs::path path = root / "resources" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// A libsndfile format is a container flag combined with an encoding flag.
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// The loudest absolute sample, or 0 for a clip without samples, as a streamed one is. Each sample
// is widened to int before abs, so -32768 gives 32768 rather than overflowing 16 bits.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.Samples()) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// --- Clips

struct AudioClipTest : ::testing::Test {
    // Declared before `resources`, which needs its root path. Being destroyed in reverse order,
    // the directory also outlasts the cache.
    AssetDir assets;
    engine::Resources resources{assets.root.string()};
};

TEST_F(AudioClipTest, DecodesWavAndOggIntoSixteenBitFrames) {
    struct Case {
        const char* file;
        const char* path;
        int format, channels, rate, frames;
        int peakTolerance;  // the tone's peak is 16383; Vorbis is lossy
    };
    // Half scale is 0.5 * 32767, about 16383. Even the lossless files need some tolerance, since
    // samples seldom land on the crest: at 22050 Hz they lie about 7 degrees of the wave apart.
    const Case cases[] = {
        {"Sound/Mono16.wav", "Sound/Mono16", kWav16, 1, 22050, 2205, 40},
        {"Sound/StereoFloat.wav", "Sound/StereoFloat", kWavFloat, 2, 44100, 4410, 40},
        {"Sound/Tone.ogg", "Sound/Tone", kOgg, 1, 48000, 4800, 2500},
        {"Sound/StereoTone.ogg", "Sound/StereoTone", kOgg, 2, 44100, 44100, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.Sound(c.file, c.format, c.channels, c.rate, c.frames);
        auto clip = resources.Load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_EQ(clip->Samples().size(), size_t(c.frames) * size_t(c.channels));
        // Equal capacity and size shows that the decoder's buffer was sized exactly and did not
        // keep growth slack.
        EXPECT_EQ(clip->Samples().capacity(), clip->Samples().size()) << "no memory to spare";
        EXPECT_NEAR(clip->Length(), double(c.frames) / c.rate, 1e-9);
        EXPECT_NEAR(Peak(*clip), 16383, c.peakTolerance) << "normalised, neither cut nor scaled";
        EXPECT_EQ(clip->Name(), c.path);
        // Compares pointers: a second load must hand back the same object, not an equal copy.
        EXPECT_EQ(resources.Load<AudioClip>(c.path), clip) << "cached";
    }
}

// The two "Both" files differ in channel count, so the count tells which one was opened: 1 for the
// .ogg, 2 for the .wav.
TEST_F(AudioClipTest, OggIsTriedBeforeWavAndAnExtensionNamesTheFile) {
    assets.Sound("Sound/Both.ogg", kOgg, 1, 44100, 441);
    assets.Sound("Sound/Both.wav", kWav16, 2, 44100, 441);
    assets.Sound("Sound/OnlyWav.wav", kWav16, 2, 8000, 80);
    EXPECT_EQ(resources.Load<AudioClip>("Sound/Both")->Channels(), 1);
    EXPECT_EQ(resources.Load<AudioClip>("Sound/Both.wav")->Channels(), 2);
    EXPECT_EQ(resources.Load<AudioClip>("Sound/OnlyWav")->SampleRate(), 8000);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveNullAndOneLineNamingThePath) {
    assets.Bytes("Sound/Garbage.ogg", std::string(2000, '\x5a'));
    assets.Bytes("Sound/Empty.wav", "");
    assets.Bytes("Sound/Truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    // A well-formed file, but with four channels. It is refused just as the unreadable ones are.
    assets.Sound("Sound/Quad.wav", kWav16, 4, 44100, 100);
    // A broken .ogg is not passed over for the .wav beside it.
    assets.Bytes("Sound/Shadowed.ogg", "not a sound");
    assets.Sound("Sound/Shadowed.wav", kWav16, 1, 44100, 100);
    for (const char* path : {"Sound/Missing", "Sound/Garbage", "Sound/Empty", "Sound/Truncated",
                             "Sound/Quad", "Sound/Shadowed", "Sound/Missing.wav"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the counts below belong to a single load.
        engine::LogCapture log;
        EXPECT_EQ(resources.Load<AudioClip>(path), nullptr);
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        // Counting line ends covers all levels, so an extra warning or info line would fail here
        // even though it is no error.
        EXPECT_EQ(Count(log.Text(), "\n"), 1) << log.Text();
        // Cuts any extension: "Sound/Missing.wav" becomes "Sound/Missing". Without a dot, find
        // gives npos and substr keeps the whole path.
        const std::string stem = std::string(path).substr(0, std::string(path).find('.'));
        EXPECT_TRUE(log.Contains(stem)) << log.Text();
    }
    // Failed loads leave nothing in the cache, not even a null entry.
    EXPECT_EQ(resources.CachedCount(), 0u);
}

// Reads the file unchanged, since stream buffer iterators skip no whitespace. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads `total` frames from `stream` in uneven parts, looping.
std::vector<int16_t> ReadInParts(engine::AudioStream& stream, int64_t total) {
    // Uneven sizes make reads straddle the loop point at odd offsets. For a 20000-frame clip, one
    // round of parts ends at 19887, the next 1 leads to 19888, and the 777 after it crosses the
    // end to 20665.
    const int64_t parts[] = {1, 777, 4096, 5000, 13, 10000};
    std::vector<int16_t> out(size_t(total) * size_t(stream.Channels()));
    int64_t done = 0;
    for (size_t i = 0; done < total; ++i) {
        // The last part is cut to what remains, so the reads add up to exactly `total` and never
        // run past `out`.
        const int64_t want = std::min(parts[i % std::size(parts)], total - done);
        // Read counts frames while the buffer counts samples, hence the offset times the channel
        // count.
        const int64_t got = stream.Read(out.data() + done * stream.Channels(), want, true);
        EXPECT_EQ(got, want) << "a looping stream fills every read";
        // Without this, a stream that returns 0 would keep the loop running for ever. The unread
        // rest of `out` stays zero.
        if (got != want) break;
        done += got;
    }
    return out;
}

// The decoded samples repeated, as a loop plays them, for `total` frames.
bool SameAsLooped(const std::vector<int16_t>& streamed, const std::vector<int16_t>& whole,
                  int channels, int64_t total) {
    // The period is in samples, not frames. It is a whole number of frames, so i % period stays on
    // the same channel after a wrap.
    const size_t period = whole.size();
    // An empty decode would make the modulo below divide by zero, and a short result must not pass
    // on its matching start.
    if (period == 0 || streamed.size() != size_t(total) * size_t(channels)) return false;
    for (size_t i = 0; i < streamed.size(); ++i)
        if (streamed[i] != whole[i % period]) {
            // Reports only the first difference, as one slip in position would otherwise give
            // thousands of failures.
            ADD_FAILURE() << "first difference at sample " << i << " (frame "
                          << i / size_t(channels) << ")";
            return false;
        }
    return true;
}

TEST_F(AudioClipTest, LongClipsKeepTheirFileAndLengthShortOnesAreDecoded) {
    struct Case {
        const char* file;
        const char* path;
        int format, channels, rate, frames;
        bool streamed;
    };
    // The last case pins the limit from below: 40000 / 8000 is exactly 5 s and is still decoded
    // whole, while 6 s is streamed.
    const Case cases[] = {
        {"Sound/Long.wav", "Sound/Long", kWav16, 1, 8000, 48000, true},             // 6 s
        {"Sound/LongLoop.ogg", "Sound/LongLoop", kOgg, 2, 22050, 132300, true},     // 6 s
        {"Sound/JustShort.wav", "Sound/JustShort", kWav16, 2, 8000, 40000, false},  // 5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.Sound(c.file, c.format, c.channels, c.rate, c.frames);
        auto clip = resources.Load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Streamed(), c.streamed);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_NEAR(clip->Length(), double(c.frames) / c.rate, 1e-9);
        // A clip holds one form of its sound, never both: a streamed one has its file's bytes and
        // no samples, a decoded one has samples and no bytes.
        EXPECT_EQ(clip->Samples().size(), c.streamed ? 0u : size_t(c.frames) * size_t(c.channels));
        EXPECT_EQ(clip->EncodedBytes().size(),
                  c.streamed ? fs::file_size(assets.root / "resources" / c.file) : 0u);
    }
}

TEST_F(AudioClipTest, StreamingInPartsGivesTheWholeDecodeAcrossLoopWraps) {
    struct Case {
        const char* file;
        int format, channels, rate, frames;
    };
    const Case cases[] = {
        {"Sound/Mono.wav", kWav16, 1, 8000, 20000},
        {"Sound/Stereo.wav", kWavFloat, 2, 11025, 15000},
        {"Sound/Stereo.ogg", kOgg, 2, 22050, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.Sound(c.file, c.format, c.channels, c.rate, c.frames);
        const std::string bytes = FileBytes(assets.root / "resources" / c.file);
        std::string error;
        // The whole decode is the reference that the streamed samples must match exactly, which
        // also covers the lossy Vorbis case.
        auto whole = AudioClip::Decode(bytes, c.file, error);
        ASSERT_TRUE(whole) << error;
        ASSERT_EQ(whole->Frames(), c.frames);

        engine::AudioStream stream;
        ASSERT_TRUE(stream.Open(bytes, c.file, error)) << error;
        EXPECT_EQ(stream.HeaderFrames(), c.frames);
        // Evaluated from the left, so it is two and a half passes: 20000 frames give 50000, with
        // wraps at 20000 and 40000.
        const int64_t total = c.frames * 5 / 2;  // wraps twice
        EXPECT_TRUE(SameAsLooped(ReadInParts(stream, total), whole->Samples(), c.channels, total));

        // Not looping, it ends exactly at the last frame, and again after a rewind.
        std::vector<int16_t> once(size_t(c.frames + 100) * size_t(c.channels));
        // The first pass rewinds from the middle of a looped read, the second from a stream that
        // has reached its end. Both must start again at frame 0.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(stream.Rewind());
            // Asks for 100 frames more than there are. Without looping, the short count is how the
            // end shows.
            EXPECT_EQ(stream.Read(once.data(), c.frames + 100, false), c.frames);
            EXPECT_EQ(stream.Read(once.data(), 10, false), 0);
        }
        EXPECT_EQ(stream.Error(), "");
    }
}

TEST_F(AudioClipTest, DamagedLongFilesPlayWhatDecodesAndNeverLoopOnNothing) {
    // Garbage in the middle of a long Vorbis file: the header still says 8 s, but decoding
    // skips the damaged pages. The stream gives what a whole decode gives, looping at its end.
    assets.Sound("Sound/Damaged.ogg", kOgg, 2, 22050, 22050 * 8);
    const fs::path file = assets.root / "resources/Sound/Damaged.ogg";
    std::string bytes = FileBytes(file);
    // Overwrites up to 2000 bytes starting 60% into the file, so the headers at the front stay
    // intact. The values depend only on the position, which makes the damage the same for equal
    // bytes.
    for (size_t i = bytes.size() * 6 / 10, end = i + 2000; i < end && i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    engine::LogCapture log;
    auto clip = resources.Load<AudioClip>("Sound/Damaged");
    ASSERT_TRUE(clip);
    // The choice to stream rests on the length in the header, which the damage did not touch.
    EXPECT_TRUE(clip->Streamed());
    std::string error;
    // Decode always yields samples here, even though Load streams a file of this length, so it can
    // serve as the reference.
    auto whole = AudioClip::Decode(bytes, "Damaged.ogg", error);
    ASSERT_TRUE(whole) << error;
    ASSERT_GT(whole->Frames(), 0);
    EXPECT_LT(whole->Frames(), clip->Frames()) << "the damage cost frames";
    engine::AudioStream stream;
    ASSERT_TRUE(stream.Open(clip->EncodedBytes(), clip->FileName(), error)) << error;
    // Two full passes and 999 frames of a third, counted by what really decodes. A loop point
    // taken from the header's length would put the second pass in the wrong place.
    const int64_t total = whole->Frames() * 2 + 999;
    EXPECT_TRUE(SameAsLooped(ReadInParts(stream, total), whole->Samples(), 2, total));

    // A header with no samples after it: a looping read ends at once instead of spinning.
    assets.Sound("Sound/Hollow.wav", kWav16, 1, 8000, 0);
    const std::string hollow = FileBytes(assets.root / "resources/Sound/Hollow.wav");
    engine::AudioStream empty;
    ASSERT_TRUE(empty.Open(hollow, "Hollow.wav", error)) << error;
    int16_t out[64];
    // Read twice, so that a stream already at its end is shown to return at once as well.
    EXPECT_EQ(empty.Read(out, 32, true), 0);
    EXPECT_EQ(empty.Read(out, 32, true), 0);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

// --- Sources, headless: silent, each play logged

struct AudioSourceTest : ::testing::Test {
    // The body runs after the members below are built, so the engine already exists here. The
    // files are still in time, because clips are read only when a test asks for them.
    AudioSourceTest() {
        engine::RegisterAudioTypes();
        assets.Sound("Sound/Click.wav", kWav16, 1, 8000, 800);  // 0.1 s
        assets.Sound("Sound/Music.ogg", kOgg, 2, 22050, 22050);  // 1 s
    }
    AssetDir assets;
    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    // Headless is left at its default, which gives the Logged output the tests read back. The
    // asset directory must be declared earlier, for its path.
    engine::Engine engine{engine::EngineConfig{.assetRoot = assets.root.string()}};
    // This and `audio` refer into the engine, so they must stay declared after it.
    engine::Scene& scene = engine.GetScene();
    AudioSystem& audio = engine.GetSubsystem<AudioSystem>();

    std::shared_ptr<AudioClip> Clip(const std::string& path) {
        return engine.GetResources().Load<AudioClip>(path);
    }
    // Makes a new object for each call, but sources given the same path share one cached clip.
    // Nothing plays yet.
    AudioSource* Source(const std::string& clip, SceneObject* parent = nullptr) {
        auto* s = scene.CreateObject("Speaker", parent)->AddComponent<AudioSource>();
        s->SetClip(Clip(clip));
        return s;
    }
    // Steps engine time by a fixed 1/60 s without waiting, so 60 frames stand for a second however
    // fast the test runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }
};

TEST_F(AudioSourceTest, EachPlayIsOneLineWithClampedVolumeAndPitch) {
    EXPECT_EQ(audio.GetOutput(), AudioSystem::Output::Logged);
    struct Case {
        float volume, pitch, keptVolume, keptPitch;
        const char* line;
    };
    // Volume is kept within 0 to 1 and pitch at no less than 0.01. NaN falls to the lower bound of
    // each, so it never reaches the output.
    const Case cases[] = {
        {-1, 1, 0, 1, "info: audio: play Sound/Click volume=0.00 pitch=1.00\n"},
        {0.5f, 1.5f, 0.5f, 1.5f, "info: audio: play Sound/Click volume=0.50 pitch=1.50\n"},
        {3, -2, 1, 0.01f, "info: audio: play Sound/Click volume=1.00 pitch=0.01\n"},
        {NAN, NAN, 0, 0.01f, "info: audio: play Sound/Click volume=0.00 pitch=0.01\n"},
    };
    AudioSource* s = Source("Sound/Click");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // With the log emptied, the exact match below also shows that restarting a playing clip
        // logs no stop line.
        log.Clear();
        s->SetVolume(c.volume);
        s->SetPitch(c.pitch);
        EXPECT_EQ(s->Volume(), c.keptVolume);
        EXPECT_EQ(s->Pitch(), c.keptPitch);
        s->Play();
        EXPECT_EQ(log.Text(), c.line);
        EXPECT_TRUE(s->IsPlaying());
    }
    EXPECT_EQ(audio.PlayingCount(), 1) << "Play restarts the one clip";

    log.Clear();
    // 4 is clamped to 1, which is already the master volume, so no change is logged.
    audio.SetMasterVolume(4);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_EQ(log.Text(), "") << "unchanged";
    audio.SetMasterVolume(0.25f);
    EXPECT_EQ(log.Text(), "info: audio: master volume=0.25\n");
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopSilencesThemAll) {
    AudioSource* s = Source("Sound/Music");
    s->SetLoop(true);
    s->SetVolume(0.8f);
    s->Play();
    s->PlayOneShot(Clip("Sound/Click"), 0.5f);
    s->PlayOneShot(Clip("Sound/Click"), 0.5f);
    // The source's volume times the scale is 0.8 * 3 = 2.4, clamped to 1.00. Clamping the scale
    // first would have given 0.80.
    s->PlayOneShot(Clip("Sound/Click"), 3);
    EXPECT_EQ(Count(log.Text(), "audio: play Sound/Click volume=0.40 pitch=1.00"), 2) << log.Text();
    EXPECT_EQ(Count(log.Text(), "audio: play Sound/Click volume=1.00 pitch=1.00"), 1) << log.Text();
    EXPECT_EQ(audio.PlayingCount(), 4);

    // One-shots end with their clip (0.1 s); the looping clip goes on.
    Frames(9);
    // Nine frames are 0.15 s, past the 0.1 s of the three clicks.
    EXPECT_EQ(audio.PlayingCount(), 1);
    EXPECT_TRUE(s->IsPlaying());

    s->PlayOneShot(Clip("Sound/Click"));
    // Cleared after the new one-shot, so the log holds only what Stop writes.
    log.Clear();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0);
    // Each line is looked for by itself, so the order in which voices stop does not matter.
    EXPECT_TRUE(log.Contains("info: audio: stop Sound/Music\n")) << log.Text();
    EXPECT_TRUE(log.Contains("info: audio: stop Sound/Click\n")) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AudioSourceTest, SilentPlaysEndWhenTheClipWouldInRealTime) {
    AudioSource* s = Source("Sound/Click");  // 0.1 s: six frames at pitch 1
    s->Play();
    // Five frames are 0.083 s and seven are 0.117 s. The checks keep a frame's distance from 0.1
    // s, so float rounding cannot decide them.
    Frames(5);
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0);
    EXPECT_FALSE(log.Contains("audio: stop")) << "an end is no stop";

    // Double pitch halves the clip to 0.05 s, or three frames: it still plays after two and has
    // ended after four.
    s->SetPitch(2);
    engine.GetTime().timeScale = 0;  // a paused game still hears its sounds end
    s->Play();
    Frames(2);
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());

    s->SetLoop(true);
    s->Play();
    // One second is ten passes of the click.
    Frames(60);
    EXPECT_TRUE(s->IsPlaying());
    s->SetLoop(false);  // reaches the playing clip
    Frames(60);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, AStreamedClipEndsByItsHeaderLengthAndLoopsWhenSilent) {
    assets.Sound("Sound/Long.wav", kWav16, 1, 8000, 48000);  // 6 s: 360 frames at 60 a second
    auto clip = Clip("Sound/Long");
    ASSERT_TRUE(clip && clip->Streamed());
    AudioSource* s = Source("Sound/Long");
    s->Play();
    // 358 frames are 5.97 s and 362 are 6.03 s, on either side of the 6 s that the header gives.
    Frames(358);
    EXPECT_TRUE(s->IsPlaying());
    Frames(4);
    EXPECT_FALSE(s->IsPlaying());

    s->SetLoop(true);
    s->Play();
    // About 16.7 s, so the 6 s clip wraps twice.
    Frames(1000);
    EXPECT_TRUE(s->IsPlaying()) << "a looping stream goes on past its end";
    s->Stop();
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsUntilShownAndHidingOrDestroyingStops) {
    auto tmpl = engine::Template::FromJson(R"({
        "name": "Panel", "active": false,
        "children": [
            {"name": "Music", "components": [{"type": "AudioSource",
                "clip": {"$clip": "Sound/Music"}, "loop": true, "volume": 0.8, "pitch": 1.25,
                "playOnAwake": true}]},
            {"name": "Quiet", "components": [{"type": "AudioSource",
                "clip": {"$clip": "Sound/Click"}, "playOnAwake": false}]}]
    })"_json, "panel.json");
    SceneObject* panel = engine::Instantiate(engine, *tmpl, nullptr);
    ASSERT_NE(panel, nullptr);
    auto* music = panel->FindChild("Music")->GetComponent<AudioSource>();
    Frames(3);
    EXPECT_EQ(log.Text(), "") << "nothing plays while hidden";

    // The music starts inside this call: the log is checked before another frame runs.
    panel->SetActive(true);
    EXPECT_EQ(log.Text(), "info: audio: play Sound/Music volume=0.80 pitch=1.25\n");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 1) << "the source without playOnAwake stays quiet";

    // The path leads from the first root object, Panel, to its first child, Music, and that
    // child's first component.
    engine::Json dump = engine::DumpScene(scene)[0]["children"][0]["components"][0];
    EXPECT_EQ(dump["type"], "AudioSource");
    EXPECT_EQ(dump["clip"], "Sound/Music");
    EXPECT_FLOAT_EQ(dump["volume"].get<float>(), 0.8f);
    EXPECT_FLOAT_EQ(dump["pitch"].get<float>(), 1.25f);
    EXPECT_EQ(dump["loop"], true);
    EXPECT_EQ(dump["playing"], true);
    // The top-level "clip" is the plain path, while "fields" keeps the "$clip" form that a
    // template uses.
    EXPECT_EQ(dump["fields"]["clip"], engine::Json({{"$clip", "Sound/Music"}}));

    music->PlayOneShot(Clip("Sound/Click"));
    log.Clear();
    panel->SetActive(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0) << "one-shots stop with their source";
    EXPECT_TRUE(log.Contains("info: audio: stop Sound/Music\n")) << log.Text();
    // Both calls on a hidden source do nothing, and are not remembered for when it is shown.
    music->Play();
    music->PlayOneShot(Clip("Sound/Click"));
    EXPECT_EQ(audio.PlayingCount(), 0) << "a hidden source does not play";
    EXPECT_FALSE(log.Contains("audio: play"));

    panel->SetActive(true);
    EXPECT_TRUE(music->IsPlaying()) << "shown again, it plays on awake again";
    music->SetEnabled(false);
    EXPECT_FALSE(music->IsPlaying());
    // Enabling counts as waking, so the music plays again. The stop line expected after Destroy
    // depends on it.
    music->SetEnabled(true);

    log.Clear();
    // After the frame below, `panel` and `music` must not be used any more.
    scene.Destroy(panel);
    Frames(1);
    EXPECT_EQ(audio.PlayingCount(), 0);
    EXPECT_EQ(log.Text(), "info: audio: stop Sound/Music\n");
    // The two are Music and Click. A voice still holding a clip would keep it in use and lower the
    // count.
    EXPECT_EQ(engine.GetResources().UnloadUnused(), 2u) << "no voice holds a clip any more";
}

TEST_F(AudioSourceTest, MethodsCalledByName) {
    AudioSource* s = Source("Sound/Music");
    const engine::TypeInfo* type = s->Type();
    ASSERT_NE(type, nullptr);
    // The second argument is a JSON value. A one-shot takes its clip as a path and loads it, while
    // Play and Stop are given null.
    type->FindMethod("PlayOneShot")->call(*s, "Sound/Click");
    type->FindMethod("Play")->call(*s, nullptr);
    EXPECT_EQ(log.Text(),
              "info: audio: play Sound/Click volume=1.00 pitch=1.00\n"
              "info: audio: play Sound/Music volume=1.00 pitch=1.00\n");
    type->FindMethod("Stop")->call(*s, nullptr);
    EXPECT_EQ(audio.PlayingCount(), 0);

    log.Clear();
    // A path that does not load gives one error naming it, and no voice is taken.
    type->FindMethod("PlayOneShot")->call(*s, "Sound/Nowhere");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Sound/Nowhere"));
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, AFullPoolGivesUpTheOldestOneShotButNeverAClip) {
    AudioSource* music = Source("Sound/Music");
    music->SetLoop(true);
    music->Play();
    AudioSource* sfx = Source("Sound/Click");
    // Music holds one voice, so the clicks share the other kAudioVoices - 1. Once these are full,
    // each further click replaces an older one without an error.
    for (int i = 0; i < 3 * engine::kAudioVoices; ++i) sfx->PlayOneShot(sfx->Clip());
    EXPECT_EQ(audio.PlayingCount(), engine::kAudioVoices);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(log.ErrorCount(), 0);

    // Frees every voice but the music's, leaving room for the loops below.
    sfx->Stop();
    std::vector<AudioSource*> loops;
    // With the first music source, these fill the pool with looping clips, leaving no one-shot to
    // give up.
    for (int i = 0; i < engine::kAudioVoices - 1; ++i) {
        loops.push_back(Source("Sound/Music"));
        loops.back()->SetLoop(true);
        loops.back()->Play();
    }
    EXPECT_EQ(audio.PlayingCount(), engine::kAudioVoices);
    log.Clear();
    sfx->PlayOneShot(sfx->Clip());
    EXPECT_EQ(log.ErrorCount(), 1) << "dropped, with one line";
    EXPECT_TRUE(log.Contains("Sound/Click"));
    EXPECT_TRUE(music->IsPlaying());
}

// --- A real device

TEST(AudioDeviceTest, NullDeviceOpensPlaysAndKeepsOneBufferPerClip) {
    // OpenAL's null backend mixes into nothing, in real time, on machines without a card. It
    // is chosen before OpenAL's first call in this process (no earlier test opens a device).
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::RegisterAudioTypes();
    AssetDir assets;
    assets.Sound("Sound/Click.wav", kWav16, 1, 8000, 400);  // 0.05 s
    assets.Sound("Sound/Music.ogg", kOgg, 2, 22050, 22050);
    // Outside the inner block, so that anything logged while the engine closes is captured too.
    engine::LogCapture log;
    {
        engine::Engine engine{
            engine::EngineConfig{.assetRoot = assets.root.string(), .headless = false}};
        auto& audio = engine.GetSubsystem<AudioSystem>();
        if (!audio.HasDevice()) {
            // GTEST_SKIP returns from the test, so the variable has to be cleared before it.
            unsetenv("ALSOFT_DRIVERS");
            GTEST_SKIP() << "OpenAL's null backend is not available here";
        }
        auto* s = engine.GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
        auto click = engine.GetResources().Load<AudioClip>("Sound/Click");
        s->SetClip(click);
        s->Play();
        s->PlayOneShot(click, 0.5f);
        s->PlayOneShot(engine.GetResources().Load<AudioClip>("Sound/Music"));
        EXPECT_TRUE(s->IsPlaying());
        // The click plays twice and the music once: three voices, two buffers.
        EXPECT_EQ(audio.BufferCount(), 2u) << "one buffer per clip, however often it plays";
        audio.SetMasterVolume(0.5f);

        // The device plays the 0.05 s click to its end by itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The device runs on the real clock, so the loop sleeps as well as running frames. The
        // deadline keeps a sound that never ends from hanging the test.
        while (s->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.RunFrame(1.0f / 60.0f);
        }
        EXPECT_FALSE(s->IsPlaying());
        // The 1 s music one-shot may still be playing, and its voice would keep the clip in use.
        s->Stop();

        // Buffers go with their clips.
        s->SetClip(nullptr);
        // The source and this pointer both held the click. With both gone, only the cache is left
        // and the clip can be unloaded.
        click.reset();
        EXPECT_EQ(engine.GetResources().UnloadUnused(), 2u);
        EXPECT_EQ(audio.BufferCount(), 0u);

        // A clip still held when the engine closes is released with the device.
        s->SetClip(engine.GetResources().Load<AudioClip>("Sound/Click"));
        s->Play();
        // The block ends with the clip playing and its buffer alive, so closing the engine has to
        // release both.
        EXPECT_EQ(audio.BufferCount(), 1u);
    }
    EXPECT_EQ(log.Text(), "") << "a device plays without log lines";
    unsetenv("ALSOFT_DRIVERS");
}

TEST(AudioDeviceTest, NullDeviceStreamsLongClipsToTheirEndOrOnInALoop) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::RegisterAudioTypes();
    AssetDir assets;
    // 6 s at 4000 frames a second; at pitch 8 a pass takes 0.75 s of real time and 24 refills.
    assets.Sound("Sound/Long.wav", kWav16, 1, 4000, 24000);
    engine::LogCapture log;
    {
        engine::Engine engine{
            engine::EngineConfig{.assetRoot = assets.root.string(), .headless = false}};
        auto& audio = engine.GetSubsystem<AudioSystem>();
        if (!audio.HasDevice()) {
            unsetenv("ALSOFT_DRIVERS");
            GTEST_SKIP() << "OpenAL's null backend is not available here";
        }
        auto* s = engine.GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(engine.GetResources().Load<AudioClip>("Sound/Long"));
        ASSERT_TRUE(s->Clip()->Streamed());
        s->SetPitch(8);
        // Returns when the source ends or the time is up, whichever comes first. The IsPlaying
        // check after each call tells which it was.
        auto runFor = [&](std::chrono::milliseconds span) {
            const auto until = std::chrono::steady_clock::now() + span;
            while (s->IsPlaying() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                engine.RunFrame(1.0f / 60.0f);
            }
        };
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(audio.BufferCount(), 0u) << "a streamed clip has no whole-clip buffer";
        // The 20 s are only an upper limit for slow machines, as one pass takes 0.75 s.
        runFor(std::chrono::seconds(20));
        EXPECT_FALSE(s->IsPlaying()) << "refilled to the end, then ended";

        s->SetLoop(true);
        s->Play();
        runFor(std::chrono::milliseconds(2000));  // over two passes
        EXPECT_TRUE(s->IsPlaying()) << "wrapped to its start";
        // Changed while the stream plays, so it has to reach data already queued for the next pass
        // as well as later refills.
        s->SetLoop(false);
        runFor(std::chrono::seconds(20));
        EXPECT_FALSE(s->IsPlaying()) << "looping turned off ends it at the next end";
        // Stops a stream right after it starts, with its refills still ahead.
        s->SetLoop(true);
        s->Play();
        s->Stop();
        EXPECT_FALSE(s->IsPlaying());
    }
    EXPECT_EQ(log.Text(), "") << "streaming plays without log lines";
    unsetenv("ALSOFT_DRIVERS");
}

TEST(AudioDeviceDeathTest, WithoutADeviceOneLineThenSilence) {
    // In a fresh process of its own, since OpenAL picks its drivers once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This runs in the child process, where a failed EXPECT would not reach the parent. Results
    // are gathered in `ok` and handed back as the exit code.
    auto run = [] {
        // Naming a driver that does not exist leaves OpenAL without a device, even on a machine
        // with a sound card.
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        engine::RegisterAudioTypes();
        AssetDir assets;
        assets.Sound("Sound/Click.wav", kWav16, 1, 8000, 800);
        engine::LogCapture log;
        bool ok = true;
        {
            engine::Engine engine{
                engine::EngineConfig{.assetRoot = assets.root.string(), .headless = false}};
            auto* s = engine.GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
            s->SetClip(engine.GetResources().Load<AudioClip>("Sound/Click"));
            s->Play();
            s->PlayOneShot(s->Clip());
            // Silent differs from the headless Logged output: sounds are timed in the same way,
            // but plays and stops write no lines.
            ok = ok && engine.GetSubsystem<AudioSystem>().GetOutput() ==
                           AudioSystem::Output::Silent;
            ok = ok && s->IsPlaying();
            // Eight frames are 0.133 s, enough for the 0.1 s click to end without a device.
            for (int i = 0; i < 8; ++i) engine.RunFrame(1.0f / 60.0f);
            ok = ok && !s->IsPlaying();
        }
        // Compared after the engine has closed, and exactly, so a line for a play, a stop or the
        // shutdown would fail it.
        ok = ok && log.Text() == "info: audio: no sound device; playing silently\n";
        // Prints the child's log, so that a failing run shows what was written.
        std::fprintf(stderr, "%s", log.Text().c_str());
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace enginetest
