// Missing and damaged pictures, sounds and fonts: each is one error line naming its file, and a
// visible or audible stand-in (a magenta card, silence, the other font weight), never a failed
// scene or a line a frame.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/field_codecs.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_engine.h"
#include "tests/engine/temp_assets.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Gives an empty string for a file that cannot be opened, because the stream iterator then starts
// at its end. The font test relies on this to skip itself where a font file is absent.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, since an ofstream does not. Empty `bytes` still leave a file of
// length zero, which is how a "zero bytes" case differs from a "missing" one. The temporary stream
// is closed at the end of its statement, so a loader that runs next sees the whole file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A 16-bit WAV file of `frames` frames of a square wave.
std::string Wav(int channels, int frames) {
    std::string out;
    // WAV fields are little-endian, so the low byte goes out first: 22050 is 0x5622 and is written
    // as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    // Two bytes a sample: Wav(4, 100) holds 100 * 4 * 2 = 800 bytes of sound.
    const uint32_t data = uint32_t(frames * channels * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make the 36. The whole file is 44 + data bytes.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM. After the channels and the sample rate come the bytes a second and
    // the bytes a frame, which must agree with the channel count.
    u16(1);
    u16(uint16_t(channels));
    u32(22050);
    u32(22050u * uint32_t(channels) * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    out += "data";
    u32(data);
    // `i` counts samples, not frames, so the sign flips every 20 samples: 20 frames in mono, but 5
    // frames with four channels.
    for (int i = 0; i < frames * channels; ++i) u16((i / 20) % 2 ? 8000 : uint16_t(-8000));
    return out;
}

struct BadAssetsTest : ::testing::Test {
    BadAssetsTest() { engine::RegisterEngineTypes(); }

    // Uses EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    std::string GoodPng() const {
        auto image = engine::ImageData::Solid(6, 4, {0, 0.5f, 1, 1});
        const std::string file = (assets.root / "good.png").string();
        EXPECT_EQ(IMG_SavePNG(image->Surface(), file.c_str()), 0);
        return ReadBytes(file);
    }

    TempAssetDir assets;
};

// Each picture is named by two objects; it loads, draws as a magenta card and is said once.
TEST_F(BadAssetsTest, PicturesThatCannotBeReadAreOneLineAndAMagentaCard) {
    const std::string good = GoodPng();
    std::string damagedData = good;  // the header stands, the compressed pixels are noise
    // A PNG has an 8-byte signature and a 25-byte header chunk, then 8 bytes of length and type
    // for the next chunk. Byte 41 is therefore the first data byte of that chunk, and the
    // picture's size stays readable.
    for (size_t i = 41; i < damagedData.size(); ++i) damagedData[i] = char(i * 37);
    struct Case {
        const char* name;
        std::string bytes;  // nothing written when null
        // Needed beside `bytes`, which are empty both for a missing file and for a file of zero
        // bytes.
        bool write;
        const char* sprite;  // the metadata, or nullptr
        int width, height;
        const char* message;
    };
    const int side = engine::Sprite::kStandInSide;
    const Case cases[] = {
        {"missing", "", false, nullptr, side, side, "no sprite at 'Pic' ("},
        {"zero bytes", "", true, nullptr, side, side, "Pic.png: not a readable picture"},
        {"cut in its header", good.substr(0, 20), true, nullptr, side, side,
         "Pic.png: not a readable picture"},
        {"garbage", std::string(3000, '\x5a'), true, nullptr, side, side,
         "Pic.png: not a readable picture"},
        {"cut after its header", good.substr(0, 40), true, nullptr, 6, 4, "Pic.png: "},
        {"damaged pixels", damagedData, true, nullptr, 6, 4, "Pic.png: "},
        {"broken metadata", good, true, R"({"pivot": )", side, side,
         "Pic.sprite.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAssetDir dir;
        engine::Engine eng{engine::EngineConfig{.assetRoot = dir.root.string()}};
        if (c.write) WriteBytes(dir.root / "resources/Pic.png", c.bytes);
        if (c.sprite) WriteBytes(dir.root / "resources/Pic.sprite.json", c.sprite);
        // Opened before the template is read, so the single error allowed below covers the
        // parsing, both objects and the repeated pixel reads.
        engine::LogCapture log;
        auto tmpl = engine::Template::FromJson(Json::parse(R"({"name": "Toy", "components": [
            {"type": "SpriteRenderer", "sprite": {"$sprite": "Pic"}}], "children": [{"name": "B",
            "components": [{"type": "SpriteRenderer", "sprite": {"$sprite": "Pic"}}]}]})"),
                                               "toy.json");
        engine::SceneObject* toy = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(toy, nullptr) << log.Text();
        auto* renderer = toy->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(renderer && renderer->sprite);
        const engine::Sprite& sprite = *renderer->sprite;
        EXPECT_EQ(toy->FindChild("B")->GetComponent<engine::SpriteRenderer>()->sprite.get(),
                  &sprite);
        EXPECT_EQ(sprite.Rect().w, c.width);
        EXPECT_EQ(sprite.Rect().h, c.height);
        // Asking for the surface again must not log again: the error count is checked only after
        // these three uses.
        for (int use = 0; use < 3; ++use) {
            SDL_Surface* pixels = sprite.Image().Surface();
            ASSERT_NE(pixels, nullptr);
            Uint8 r = 0, g = 0, b = 0, a = 0;
            // The index counts 32-bit pixels, not bytes: in a 6 wide card, 7 is the second pixel
            // of the second row, provided the rows have no padding.
            SDL_GetRGBA(static_cast<const Uint32*>(pixels->pixels)[pixels->w + 1], pixels->format,
                        &r, &g, &b, &a);
            // Packed as RRGGBBAA, opaque magenta is 0xFF00FFFF. The left side is a negative int,
            // which the comparison with the unsigned literal turns back into the same bits.
            EXPECT_EQ(int(r) << 24 | int(g) << 16 | int(b) << 8 | int(a), 0xFF00FFFF);
        }
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(log.Contains(engine::Sprite::kStandInNote)) << log.Text();
        // Quiet look-ups still see no picture there.
        std::string error;
        // Tells the cases apart by size: those that kept the 6 by 4 of a readable header are not
        // checked here.
        if (c.width == side) {
            EXPECT_EQ(eng.GetResources().TryLoad<engine::Sprite>("Pic", error), nullptr);
        }
    }
}

TEST_F(BadAssetsTest, SoundsThatCannotBeDecodedAreOneLineAndPlayAsSilence) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: missing
        std::string bytes;
        const char* message;
    };
    // Thirty bytes end inside the fmt chunk, which runs from byte 12 to 36. The four-channel file
    // is well formed and is refused for its channel count alone, so its message differs.
    const Case cases[] = {
        {"missing", nullptr, "", "audio clip 'Snd' not found (looked for "},
        {"zero bytes", "Snd.wav", "", "Snd.wav cannot be decoded"},
        {"cut in its header", "Snd.wav", Wav(1, 100).substr(0, 30), "Snd.wav cannot be decoded"},
        {"garbage", "Snd.ogg", std::string(3000, '\x33'), "Snd.ogg cannot be decoded"},
        {"four channels", "Snd.wav", Wav(4, 100), "Snd.wav has 4 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAssetDir dir;
        engine::Engine eng{engine::EngineConfig{.assetRoot = dir.root.string()}};
        if (c.file) WriteBytes(dir.root / "resources" / c.file, c.bytes);
        engine::LogCapture log;
        auto tmpl = engine::Template::FromJson(Json::parse(R"({"name": "Toy", "components": [
            {"type": "AudioSource", "clip": {"$clip": "Snd"}, "playOnAwake": true}]})"),
                                               "toy.json");
        engine::SceneObject* toy = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(toy, nullptr) << log.Text();
        auto* source = toy->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        // The clip is wanted once by playOnAwake and three times by name, with a frame run after
        // each, and all of it may add up to only one error line.
        for (int play = 0; play < 3; ++play) {
            source->PlayOneShot(std::string("Snd"));
            eng.RunFrame(1 / 60.0f);
        }
        const std::shared_ptr<engine::AudioClip> clip =
            eng.GetResources().LoadOrStandIn<engine::AudioClip>("Snd");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frames(), engine::AudioClip::kStandInFrames);
        // ASSERT stops at the first sample that is not silent, instead of reporting thousands.
        for (int16_t sample : clip->Samples()) ASSERT_EQ(sample, 0);
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(log.Contains(engine::AudioClip::kStandInNote)) << log.Text();
        EXPECT_FALSE(log.Contains("audio: play Snd")) << "silence takes no voice: " << log.Text();
        EXPECT_FALSE(source->IsPlaying());
    }
}

// Pixels with any coverage in a rendered text.
int Inked(const SDL_Surface* s) {
    // A render that gave no surface counts as no ink, so the caller's check fails with a number
    // instead of crashing.
    if (!s) return 0;
    int inked = 0;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) inked += (row[x] & s->format->Amask) != 0;
    }
    return inked;
}

// One weight's file missing or damaged: the other weight draws its text, after one line.
TEST(BadFonts, AFontThatCannotBeOpenedFallsBackToTheOtherWeight) {
    const std::string regular = engine::text::FontLibraryConfig::DefaultRegularPath();
    const std::string bold = engine::text::FontLibraryConfig::DefaultBoldPath();
    const std::string whole = ReadBytes(regular);
    // With one file for both weights there would be no other weight to fall back to, and an
    // unreadable bold file has size 0 here.
    if (whole.empty() || regular == bold || ReadBytes(bold).size() < 4096)
        GTEST_SKIP() << "needs both Noto Sans CJK files: " << regular << ", " << bold;
    // The names (near the end) stay, the glyph tables become noise: the names read, a size will
    // not open.
    std::string noisyGlyphs = whole;
    // The first 4096 bytes and the second half of the file keep their contents; only what lies
    // between is overwritten.
    for (size_t i = 4096; i < noisyGlyphs.size() / 2; ++i) noisyGlyphs[i] = char((i * 7919) >> 5);
    const fs::path dir = fs::path(testing::TempDir()) / "quova-bad-fonts";
    struct Case {
        const char* name;
        const std::string* bytes;  // nullptr: missing
        bool damageBold;           // else the regular file is the damaged one
        int errors;                // a missing bold file is an information line
    };
    const std::string empty, cut = whole.substr(0, 4096), garbage(5000, '\x21');
    const Case cases[] = {
        {"regular missing", nullptr, false, 1},
        {"regular empty", &empty, false, 1},
        {"regular cut", &cut, false, 1},
        {"regular garbage", &garbage, false, 1},
        {"regular glyphs noise", &noisyGlyphs, false, 1},
        {"bold missing", nullptr, true, 0},
        {"bold garbage", &garbage, true, 1},
        {"bold glyphs noise", &noisyGlyphs, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so a missing font cannot be found as the leftover of an
        // earlier case.
        const fs::path damaged = dir / (std::string(c.name) + ".ttc");
        if (c.bytes) WriteBytes(damaged, *c.bytes);
        engine::LogCapture log;
        engine::text::TextEngine text(engine::text::FontLibraryConfig{
            .regularPath = c.damageBold ? regular : damaged.string(),
            .boldPath = c.damageBold ? damaged.string() : bold});
        for (int frame = 0; frame < 3; ++frame) {
            // Two sizes and three frames give a font that fails on opening a size several chances
            // to log again.
            for (float size : {20.f, 31.f}) {
                EXPECT_GT(Inked(text.Render("文字", {.fontSize = size}, {}).surface), 20);
                EXPECT_GT(Inked(text.Render("<b>粗</b>", {.fontSize = size}, {}).surface), 20);
            }
            text.EndFrame();
        }
        EXPECT_EQ(log.ErrorCount(), c.errors) << log.Text();
        EXPECT_TRUE(log.Contains(damaged.string())) << log.Text();
        // Counts every line, not just errors, so the information line for a missing bold file may
        // not repeat either.
        EXPECT_LE(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace enginetest
