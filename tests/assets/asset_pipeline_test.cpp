// Builds all generated assets into a fresh temporary asset root, the way a clean build does, and
// checks what the shell relies on: every sprite of the manifest and every catalogue icon exists
// and decodes at its size, every sound decodes without clipping or offset, the music loops
// without a jump, the output is the same on every run, and set-up faults fail with one line.

#include <cairo.h>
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
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The catalogue's icon paths: "Icons/" + type + name for the 2 challenge and 15 relaxation games.
const char* const kCatalogueIcons[] = {
    "Icons/ChallengeRavedOdoDaded", "Icons/ChallengeRavedOdoDaded_TV",
    "Icons/MiniWoodCube",           "Icons/MiniLotus",
    "Icons/MiniFirework",           "Icons/MiniXylophone",
    "Icons/MiniBubbleWrap",         "Icons/MiniBalance",
    "Icons/MiniPingPongCup",        "Icons/MiniBambooWindChimes",
    "Icons/MiniFidgetSpinner",      "Icons/MiniSwitchesAndButtons",
    "Icons/MiniSteelBall",          "Icons/MiniPea",
    "Icons/MiniPsychedelicSwing",   "Icons/MiniFindLoveLetters",
    "Icons/MiniSmileyBoomBoom",
};

// Written without an extension, in the form of the "path" entries in sounds.json that they are
// compared with.
const char* const kShellSounds[] = {"Sounds/UI/Tap", "Sounds/Music/Background"};

// Within single quotes the shell leaves spaces, dollar signs and backslashes alone. A single quote
// in the text itself would end the quoting, so paths passed here must not contain one.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// A new, empty directory under the system's temporary directory; empty path on failure.
fs::path MakeTempDir(const std::string& prefix) {
    // mkdtemp fills in the six X characters in place and creates the directory, so parallel runs
    // get different ones.
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Only the regular CJK font is a parameter, so the fault test can name a missing file while the
// other font arguments stay valid. The text starts with a space, ready to be appended to a
// command.
std::string FontArgs(const std::string& cjk) {
    return " --font-cjk " + Quote(cjk) + " --font-cjk-bold " + Quote(QUOVA_TEST_FONT_CJK_BOLD) +
           " --cjk-family " + Quote(QUOVA_TEST_CJK_FAMILY) + " --font-emoji " +
           Quote(QUOVA_TEST_FONT_EMOJI);
}

// A code of -1 means that there was no normal exit, for example because a signal ended the
// process; it also counts as a failure.
struct ToolRun {
    int code = -1;
    std::string err;
};

// Runs a command with its stderr captured in a file next to `dir`.
ToolRun Execute(const std::string& command, const fs::path& errFile) {
    ToolRun r;
    const int status = std::system((command + " 2> " + Quote(errFile.string())).c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it,
    // and only when the process really exited.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

// The error file lies beside the output directory, as in first.art.err, so it is not part of the
// tree that the tests compare. It has a different name from the sound generator's, since the two
// run at the same time.
ToolRun GenerateArt(const fs::path& out) {
    return Execute(std::string(QUOVA_ARTGEN) + " --manifest " + Quote(QUOVA_ART_MANIFEST) +
                       FontArgs(QUOVA_TEST_FONT_CJK) + " --out " + Quote(out.string()),
                   out.string() + ".art.err");
}

ToolRun GenerateSound(const fs::path& out) {
    return Execute(std::string(QUOVA_SOUNDGEN) + " --recipes " + Quote(QUOVA_SOUND_DIR) +
                       " --out " + Quote(out.string()),
                   out.string() + ".sound.err");
}

// A missing or broken file makes the parser throw, which fails the test that asked for it.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An entry without a "format" is a wav file; one with "format" set to ogg gets that ending
// instead.
std::string SoundFile(const nlohmann::json& entry) {
    return entry["path"].get<std::string>() + "." + entry.value("format", "wav");
}

// `samples` holds one value per channel for each frame, so 88200 values in stereo are 44100
// frames. Before decoding there are 0 channels, and Frames() then returns 0 instead of dividing by
// zero.
struct Audio {
    int rate = 0, channels = 0;
    std::vector<float> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Sizes the buffer from the header, then cuts it to the frames actually read, so a short read
// leaves no zeros at the end to distort the measurements. True means at least one frame, which the
// callers rely on when they divide by the count or take the last sample.
bool Decode(const fs::path& file, Audio& a) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return false;
    a.rate = info.samplerate;
    a.channels = info.channels;
    a.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(sf, a.samples.data(), info.frames);
    sf_close(sf);
    a.samples.resize(static_cast<size_t>(got) * info.channels);
    return got > 0;
}

// The manifest with the sprites of its sprite files and picture sets added to its "sprites", as
// artgen reads them.
nlohmann::json WithEverySprite(nlohmann::json manifest) {
    // The file names inside the manifest are relative to its own directory, not to the working
    // directory.
    const fs::path dir = fs::path(QUOVA_ART_MANIFEST).parent_path();
    // A manifest without this list falls back to an empty array. The loop runs over a copy
    // returned by value(), so adding to the manifest inside it is harmless.
    for (const auto& file : manifest.value("spriteFiles", nlohmann::json::array())) {
        const nlohmann::json part = ReadJson(dir / file.get<std::string>());
        for (const auto& sprite : part["sprites"]) manifest["sprites"].push_back(sprite);
    }
    for (const auto& set : manifest.value("pictureSets", nlohmann::json::array())) {
        for (const auto& file : set["files"]) {
            const nlohmann::json part = ReadJson(dir / file.get<std::string>());
            for (const auto& picture : part["pictures"]) {
                // A picture has only an id of its own. Its path is the set's prefix plus that id,
                // and size and scale come from the set, with a scale of 1 if none is given.
                manifest["sprites"].push_back(
                    {{"path", set["prefix"].get<std::string>() + picture["id"].get<std::string>()},
                     {"size", set["size"]},
                     {"scale", set.value("scale", 1.0)}});
            }
        }
    }
    return manifest;
}

// The generated tree is built once for all tests of the suite, into a directory of its own.
class AssetPipeline : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sRoot = MakeTempDir("quova-assets-");
        ASSERT_FALSE(sRoot.empty());
        sOut = sRoot / "first";
        const auto start = std::chrono::steady_clock::now();
        // Art and sound are independent, as in the build: make them side by side.
        std::thread sound([] { sSoundRun = GenerateSound(sOut); });
        sArtRun = GenerateArt(sOut);
        // Joined before anything reads the results: until then the sound thread may still be
        // writing its run record and its files.
        sound.join();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assets generated in %.2f s\n", seconds);
        sManifest = WithEverySprite(ReadJson(QUOVA_ART_MANIFEST));
        sSounds = ReadJson(fs::path(QUOVA_SOUND_DIR) / "sounds.json");
    }

    static void TearDownTestSuite() {
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the suite.
        std::error_code ec;
        fs::remove_all(sRoot, ec);
    }

    // Runs before each test. If a generator failed, the test stops here with that tool's own
    // message instead of a long list of missing files.
    void SetUp() override {
        ASSERT_EQ(sArtRun.code, 0) << sArtRun.err;
        ASSERT_EQ(sSoundRun.code, 0) << sSoundRun.err;
    }

    // Pictures and sounds go under "resources", while sprites.json lies one level above, directly
    // in the output directory.
    static fs::path Resource(const std::string& rel) { return sOut / "resources" / rel; }

    static inline fs::path sRoot, sOut;
    static inline ToolRun sArtRun, sSoundRun;
    static inline nlohmann::json sManifest, sSounds;
};

TEST_F(AssetPipeline, EverySpriteExistsAndDecodesAtItsPixelSize) {
    size_t total = 0;
    for (const auto& s : sManifest["sprites"]) {
        const std::string path = s["path"];
        const fs::path file = Resource(path + ".png");
        ASSERT_TRUE(fs::is_regular_file(file)) << path;
        // The sizes are summed over the whole loop for the limit of 30 MB at the end of the test.
        total += fs::file_size(file);
        cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
        // For a bad file cairo returns a surface in an error state rather than null, so the status
        // must be checked before the size or the pixels are used.
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS) << path;
        const double scale = s.value("scale", 1.0);
        // The manifest gives the size in layout units, and the file has that size times the scale,
        // rounded to the nearest pixel: 101 at scale 0.5 is 50.5 and gives 51.
        EXPECT_EQ(cairo_image_surface_get_width(img),
                  std::lround(s["size"][0].get<double>() * scale))
            << path;
        EXPECT_EQ(cairo_image_surface_get_height(img),
                  std::lround(s["size"][1].get<double>() * scale))
            << path;
        // A sprite must show something: a share of visible pixels (soft shadows are faint).
        const unsigned char* data = cairo_image_surface_get_data(img);
        // Rows are stepped by the stride, which may be wider than four bytes per pixel. Each pixel
        // is a 32-bit value with its alpha in the top byte.
        const int stride = cairo_image_surface_get_stride(img);
        const int h = cairo_image_surface_get_height(img), w = cairo_image_surface_get_width(img);
        size_t opaque = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) opaque += (row[x] >> 24) > 8;
        }
        // A pixel counts when its alpha is above 8 of 255, and more than one in twenty must count:
        // over 500 pixels in a 100 by 100 sprite.
        EXPECT_GT(opaque, static_cast<size_t>(w) * h / 20) << path << " is nearly empty";
        cairo_surface_destroy(img);
    }
    std::printf("sprites: %zu files, %.2f MB\n", sManifest["sprites"].size(), total / 1048576.0);
    EXPECT_LT(total, 30u * 1024 * 1024) << "sprites, icons and level pictures exceed 30 MB";
}

TEST_F(AssetPipeline, EveryCatalogueIconIsADistinctSquarePicture) {
    std::set<std::string> seen;
    for (const char* icon : kCatalogueIcons) {
        const fs::path file = Resource(std::string(icon) + ".png");
        ASSERT_TRUE(fs::is_regular_file(file)) << icon;
        cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS) << icon;
        // Icons are checked by shape and least width only, so their exact size can change in the
        // manifest without an edit here.
        EXPECT_EQ(cairo_image_surface_get_width(img), cairo_image_surface_get_height(img)) << icon;
        EXPECT_GE(cairo_image_surface_get_width(img), 256) << icon;
        cairo_surface_destroy(img);
        // Two icons with the same bytes would mean a game shows another game's picture.
        EXPECT_TRUE(seen.insert(ReadBytes(file)).second) << icon << " repeats another icon";
    }
}

TEST_F(AssetPipeline, RuntimeSpriteTableDescribesEverySprite) {
    const nlohmann::json table = ReadJson(sOut / "sprites.json");
    ASSERT_TRUE(table.contains("sprites"));
    // Equal counts, together with the lookup of each path below, mean that the table has neither
    // gaps nor entries the manifest does not know.
    EXPECT_EQ(table["sprites"].size(), sManifest["sprites"].size());
    for (const auto& s : sManifest["sprites"]) {
        const std::string path = s["path"];
        ASSERT_TRUE(table["sprites"].contains(path)) << path;
        const auto& e = table["sprites"][path];
        EXPECT_EQ(e["size"], s["size"]) << path;
        // The slice is compared only for sprites that declare one in the manifest; the rest have
        // no border data to carry over.
        if (s.contains("slice")) {
            ASSERT_TRUE(e.contains("slice")) << path;
            EXPECT_EQ(e["slice"], s["slice"]) << path;
        }
    }
    // The panel frame is drawn as a nine-slice: its borders must be part of the data.
    ASSERT_TRUE(table["sprites"].contains("UI/Common/PanelFrame"));
    EXPECT_TRUE(table["sprites"]["UI/Common/PanelFrame"].contains("slice"));
}

// The measurements run over the interleaved samples of all channels together, so one limit for
// each serves mono and stereo files alike.
TEST_F(AssetPipeline, EverySoundDecodesCleanly) {
    std::set<std::string> paths;
    for (const auto& e : sSounds["sounds"]) {
        const std::string path = e["path"];
        paths.insert(path);
        Audio a;
        ASSERT_TRUE(Decode(Resource(SoundFile(e)), a)) << path;
        EXPECT_EQ(a.rate, 44100) << path;
        double peak = 0, sum = 0, sumSq = 0;
        for (float s : a.samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            sum += s;
            sumSq += static_cast<double>(s) * s;
        }
        const double n = static_cast<double>(a.samples.size());
        EXPECT_LT(peak, 0.99) << path << " clips";
        EXPECT_LT(std::fabs(sum / n), 0.005) << path << " has a DC offset";
        // Ten times the logarithm of the mean square is the RMS level in dB; -45 is an RMS of
        // about 0.0056. Pure silence gives minus infinity and fails as well.
        EXPECT_GT(10 * std::log10(sumSq / n), -45.0) << path << " is nearly silent";
        // Loops are left out because they may stop anywhere on the wave, as long as it meets the
        // start again; LoopsJoinWithoutAJump checks that.
        if (!e.value("loop", false)) {
            // A one-shot must end at rest, or it ends with a click.
            EXPECT_LT(std::fabs(a.samples.back()), 0.01) << path << " ends on a step";
        }
    }
    for (const char* needed : kShellSounds) EXPECT_TRUE(paths.count(needed)) << needed;
    int notes = 0;
    // rfind from position 0 returns 0 only for paths with this prefix, and each match adds 1.
    for (const auto& p : paths) notes += p.rfind("Sounds/Toys/Xylophone/Note", 0) == 0;
    EXPECT_GE(notes, 8) << "the xylophone needs a scale of at least 8 notes";
}

// The largest step from one sample to the next inside the file (99.9th percentile) and the
// step from the last sample back to the first, per channel.
struct Join {
    double typical = 0, join = 0;
};
// Each channel is measured by itself, since a jump in one could be hidden by the other. The audio
// must come from a successful Decode(), so there is a last frame to read.
std::vector<Join> Joins(const Audio& a) {
    std::vector<Join> out;
    for (int c = 0; c < a.channels; ++c) {
        std::vector<double> steps;
        for (size_t i = 1; i < a.Frames(); ++i) {
            steps.push_back(
                std::fabs(a.samples[i * a.channels + c] - a.samples[(i - 1) * a.channels + c]));
        }
        std::sort(steps.begin(), steps.end());
        const double last = a.samples[(a.Frames() - 1) * a.channels + c];
        // The steps are sorted, so the index picks the 99.9th percentile: 9990 out of 10000.
        // Leaving out the top few keeps a handful of sharp attacks from raising the limit that the
        // join is held to.
        out.push_back({steps[steps.size() * 999 / 1000], std::fabs(a.samples[c] - last)});
    }
    return out;
}

TEST_F(AssetPipeline, LoopsJoinWithoutAJump) {
    int loops = 0;
    for (const auto& e : sSounds["sounds"]) {
        if (!e.value("loop", false)) continue;
        ++loops;
        Audio a;
        ASSERT_TRUE(Decode(Resource(SoundFile(e)), a)) << e["path"];
        for (const Join& j : Joins(a)) {
            // The limit comes from the sound itself: going from the last sample back to the first
            // may be no larger than the steps that already occur inside it.
            EXPECT_LE(j.join, j.typical) << e["path"] << ": the loop point jumps";
        }
    }
    // Without a minimum the test would pass with nothing checked if no entry were marked as a
    // loop.
    EXPECT_GE(loops, 2);
}

TEST_F(AssetPipeline, MusicIsAQuietLoopOfHalfAMinuteOrMore) {
    Audio a;
    ASSERT_TRUE(Decode(Resource("Sounds/Music/Background.ogg"), a));
    const double seconds = static_cast<double>(a.Frames()) / a.rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    double peak = 0;
    for (float s : a.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    // In linear terms -5 dB is a peak of about 0.56, which leaves a little room above the -6 dBFS
    // aimed at.
    EXPECT_LT(20 * std::log10(peak), -5.0) << "background music should stay near -6 dBFS";
    // A fixed limit on top of the relative one above: in loud, busy music the usual steps are
    // large, and a join could stay within them and still be heard.
    for (const Join& j : Joins(a)) EXPECT_LT(j.join, 0.02);
}

TEST_F(AssetPipeline, OutputIsTheSameOnEveryRun) {
    // Placed beside the first tree in the suite's directory, so it is removed with it at the end.
    const fs::path again = sRoot / "second";
    std::thread sound([&] { EXPECT_EQ(GenerateSound(again).code, 0); });
    ASSERT_EQ(GenerateArt(again).code, 0);
    sound.join();
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sOut)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the first tree is used to find the matching file in the second one,
        // and both are then compared byte for byte.
        const fs::path rel = fs::relative(entry.path(), sOut);
        ASSERT_TRUE(fs::exists(again / rel)) << rel;
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(again / rel)) << rel << " differs";
        ++compared;
    }
    // There are 17 catalogue icons, so the comparison has to have covered more than those, and an
    // empty tree cannot pass.
    EXPECT_GT(compared, 17u);
}

// Set-up faults end the generator with a non-zero status and one line that says what to fix.
TEST(AssetGenerators, SetUpFaultsFailWithOneClearLine) {
    const fs::path dir = MakeTempDir("quova-assets-bad-");
    ASSERT_FALSE(dir.empty());
    {
        // The block closes both streams, so the manifests are completely written before a
        // generator reads them. The first names an unknown recipe; the second has a known one but
        // a path that includes the extension.
        std::ofstream bad(dir / "manifest.json");
        bad << R"({"palette": {"ink": "#000000"}, "sprites": [)"
               R"({"path": "UI/X", "recipe": "no_such_recipe", "size": [10, 10]}]})";
        std::ofstream ext(dir / "ext.json");
        ext << R"({"palette": {}, "sprites": [)"
               R"({"path": "UI/X.png", "recipe": "coin", "size": [8, 8]}]})";
    }
    struct Case {
        std::string command, mustSay;
    };
    const std::string art = std::string(QUOVA_ARTGEN) + " --out " + Quote((dir / "out").string());
    // Each command has one fault, and the message must contain the word that leads to it: the font
    // setting, the recipe, the sprite path or the missing recipe file. The last case needs no
    // preparation, because the directory holds no sounds.json.
    const Case cases[] = {
        {art + " --manifest " + Quote(QUOVA_ART_MANIFEST) + FontArgs("/nonexistent/cjk.ttc"),
         "QUOVA_FONT_CJK"},
        {art + " --manifest " + Quote((dir / "manifest.json").string()) +
             FontArgs(QUOVA_TEST_FONT_CJK),
         "no_such_recipe"},
        {art + " --manifest " + Quote((dir / "ext.json").string()) + FontArgs(QUOVA_TEST_FONT_CJK),
         "UI/X.png"},
        {std::string(QUOVA_SOUNDGEN) + " --recipes " + Quote(dir.string()) + " --out " +
             Quote((dir / "out").string()),
         "sounds.json"},
    };
    for (const Case& c : cases) {
        // The error file is shared by all cases; the shell empties it for each command, so a
        // message cannot come from the case before.
        const ToolRun r = Execute(c.command, dir / "err.txt");
        EXPECT_NE(r.code, 0) << c.command;
        EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << r.err;
        // Exactly one line break means one complete line, with no stack of follow-on messages
        // after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // All cases write to the same output directory, so this one check after the loop covers every
    // failed run.
    EXPECT_FALSE(fs::exists(dir / "out" / "resources")) << "a failed run left files behind";
    fs::remove_all(dir);
}

}  // namespace
