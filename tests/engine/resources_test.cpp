/*
 * Checks how files reach the engine through Resources, using real files in a temporary folder and
 * a few system devices. ReadFile comes in two forms, one handing its error text back and one
 * logging it, and MapFile must refuse the same files with the same words. A file has to be a
 * regular one and within the size limit of its kind, while a missing file is reported by a false
 * result with an empty error. The last test goes through the typed loaders, where a refused file
 * must lead to one logged error and no asset.
 */
#include "engine/core/resources.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "temp_assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using enginetest::TempAssetDir;

// Reads to the end of the stream without asking for a size, which makes it an independent
// yardstick for ReadFile. A file that cannot be opened gives an empty string.
std::string ReadWithStream(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts newline characters, so a one-line message without a closing newline gives 0.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(ResourcesReadFile, RefusesWhatIsNotARegularFileWithOneLine) {
    TempAssetDir dir;
    fs::create_directories(dir.root / "folder.json");
    // A folder reports an absurd size; the devices would read as nothing or without end.
    for (const std::string& file : {(dir.root / "folder.json").string(), std::string("/dev/null"),
                                    std::string("/dev/zero")}) {
        std::string error;
        // This form returns the reason to the caller. The check has to come before any reading,
        // since a read of /dev/zero never reaches an end.
        EXPECT_FALSE(Resources::ReadFile(file, error)) << file;
        EXPECT_EQ(error, "cannot read '" + file + "': not a regular file");

        // Started after the first call, so the single error counted belongs to the form that logs
        // for itself.
        LogCapture log;
        EXPECT_FALSE(Resources::ReadFile(file)) << file;
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(file)) << log.Text();
    }
}

TEST(ResourcesReadFile, MissingFileLeavesTheWordingToTheCaller) {
    LogCapture log;
    // The old text shows that the call clears the string. False together with an empty error is
    // how a caller tells a missing file from a refused one.
    std::string error = "stale";
    EXPECT_FALSE(Resources::ReadFile("/nonexistent/quova/a.json", error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(Resources::ReadFile("/nonexistent/quova/a.json"));
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST(ResourcesReadFile, RefusesFilesAboveTheLimitOfTheirKind) {
    struct Case {
        const char* name;
        size_t limit;
    };
    // The extension decides the limit whatever its case, as A.PNG and a.Wav show; a name without
    // an extension gets the 16 MB of data files. 16u << 20 is 16777216 bytes.
    const Case kinds[] = {
        {"a.json", 16u << 20},      {"a.anim.json", 16u << 20}, {"script.txt", 16u << 20},
        {"noextension", 16u << 20}, {"a.png", 64u << 20},       {"A.PNG", 64u << 20},
        {"a.ttc", 64u << 20},       {"a.ogg", 256u << 20},      {"a.Wav", 256u << 20},
    };
    for (const Case& c : kinds) EXPECT_EQ(Resources::MaxFileBytes(c.name), c.limit) << c.name;

    // At the limit it reads whole; one byte more is refused, naming the file and the limit.
    TempAssetDir dir;
    const std::string file = (dir.root / "big.json").string();
    const size_t limit = Resources::MaxFileBytes(file);
    {
        // The inner scope closes the stream, so the whole file is written out before it is read
        // back.
        std::ofstream out(file, std::ios::binary);
        out << std::string(limit, ' ');
    }
    std::string error;
    std::optional<std::string> whole = Resources::ReadFile(file, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->size(), limit);
    // Releases the 16 MB copy, which is no longer needed.
    whole.reset();
    // The temporary stream is closed at the end of the statement, so the file is one byte over the
    // limit when ReadFile sees it.
    std::ofstream(file, std::ios::binary | std::ios::app) << ' ';
    EXPECT_FALSE(Resources::ReadFile(file, error));
    EXPECT_EQ(error, "cannot read '" + file +
                         "': larger than the 16 MB limit for data and script "
                         "files");
    EXPECT_EQ(Lines(error), 0);
}

TEST(ResourcesReadFile, TheSizeAFileReportsIsOnlyAHint) {
    // The system's own files: one says 4096 bytes and holds a few, one says 0 and holds more.
    int checked = 0;
    for (const char* file : {"/sys/devices/system/cpu/online", "/proc/self/cmdline"}) {
        const std::string expected = ReadWithStream(file);
        // Empty means that the file is absent or unreadable on this system, so there is nothing to
        // compare.
        if (expected.empty()) continue;
        std::string error;
        const std::optional<std::string> data = Resources::ReadFile(file, error);
        ASSERT_TRUE(data) << file << ": " << error;
        // Trusting the reported size would fail here: 0 would give no data, and 4096 would give
        // padding or a short-read error.
        EXPECT_EQ(*data, expected) << file;
        ++checked;
    }
    // One comparable file is enough to run the test; it is skipped only when neither could be
    // read.
    if (checked == 0) GTEST_SKIP() << "neither /sys nor /proc is mounted";
}

TEST(ResourcesMapFile, HoldsWhatReadFileReadsWithItsChecks) {
    TempAssetDir dir;
    struct Case {
        std::string name, bytes;
        bool mapped;  // an empty file has nothing to map and is read instead
    };
    // The first file has 100003 bytes, an odd number, so it cannot fill whole memory pages, and
    // its end must still be exact.
    const Case cases[] = {
        {"font.ttc", std::string(100000, 'x') + "end", true},
        {"tiny.ogg", "OggS", true},
        {"empty.wav", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir.root / c.name).string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error = "stale";
        std::shared_ptr<const MappedFile> mapped = Resources::MapFile(file, error);
        ASSERT_TRUE(mapped) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(mapped->View(), c.bytes);
        // The empty file succeeds too, but through the reading path: a mapping of length 0 is not
        // allowed by mmap.
        EXPECT_EQ(mapped->Mapped(), c.mapped);
        // The mapping outlives the file's name.
        fs::remove(file);
        // Removing a file takes away its name; the contents stay reachable through the mapping for
        // as long as that exists.
        EXPECT_EQ(mapped->View(), c.bytes);
    }

    // Refused as ReadFile refuses: the same error lines.
    fs::create_directories(dir.root / "folder.ttc");
    const std::string big = (dir.root / "big.json").string();
    std::ofstream(big, std::ios::binary) << std::string(Resources::MaxFileBytes(big) + 1, ' ');
    // One file for each way to fail: a folder, a device, one byte too many and a missing file.
    for (const std::string& file : {(dir.root / "folder.ttc").string(), std::string("/dev/null"),
                                    big, std::string("/nonexistent/quova/a.ttc")}) {
        SCOPED_TRACE(file);
        std::string mapError, readError;
        EXPECT_FALSE(Resources::MapFile(file, mapError));
        EXPECT_FALSE(Resources::ReadFile(file, readError));
        // For the missing file the two texts agree by both being empty.
        EXPECT_EQ(mapError, readError);
    }
}

TEST(ResourcesReadFile, EveryLoaderReportsARefusedFileInOneLine) {
    struct Case {
        const char* file;  // under resources/, made a folder
        // Wraps the typed Load call, so loaders of different asset types fit in one table; true
        // means that an asset came back.
        std::function<bool(Resources&)> load;
    };
    const Case cases[] = {
        {"T.json", [](Resources& r) { return r.Load<Template>("T") != nullptr; }},
        {"A.anim.json", [](Resources& r) { return r.Load<AnimationClip>("A") != nullptr; }},
        {"S.png", [](Resources& r) { return r.Load<Sprite>("S") != nullptr; }},
        {"M.material.json", [](Resources& r) { return r.Load<Material>("M") != nullptr; }},
        {"C.ogg", [](Resources& r) { return r.Load<AudioClip>("C") != nullptr; }},
    };
    for (const Case& c : cases) {
        TempAssetDir dir;
        // A folder with the asset's file name exists but is no regular file, so the loader meets a
        // refusal and not a missing asset.
        fs::create_directories(dir.root / "resources" / c.file);
        Resources resources(dir.root.string());
        LogCapture log;
        EXPECT_FALSE(c.load(resources)) << c.file;
        // Exactly one, so the reading code and the loader must not both log the same failure.
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(std::string(c.file) + "': not a regular file")) << log.Text();
    }
    // Beside a good image, a sprite's metadata that cannot be read is the sprite's error.
    TempAssetDir dir;
    // This also creates the resources folder that the PNG is saved into below.
    fs::create_directories(dir.root / "resources/S.sprite.json");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(IMG_SavePNG(picture, (dir.root / "resources/S.png").c_str()), 0);
    SDL_FreeSurface(picture);
    Resources resources(dir.root.string());
    LogCapture log;
    // The image alone would load, so the failure must come from the metadata, as the logged name
    // confirms.
    EXPECT_FALSE(resources.Load<Sprite>("S"));
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("S.sprite.json': not a regular file")) << log.Text();
}

}  // namespace
}  // namespace engine
