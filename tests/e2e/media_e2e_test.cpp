// The program drawing real scenes headless: screenshots checked at known pixels, dumps checked
// against what the screenshots show.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Owns one decoded screenshot and frees it at the end of the test. It is handed to Load by
// reference, as a copy would hold the same surface.
struct Shot {
    SDL_Surface* surface = nullptr;
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Gives red, green, blue and alpha at a pixel counted from the top left. The point must lie
    // inside the picture, and the surface must have 32-bit pixels, which Load sees to.
    std::array<int, 4> At(int x, int y) const {
        // The pitch is in bytes and may include padding, so the row is found with byte arithmetic
        // before the pointer is read as 32-bit pixels.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
};

struct Player {
    // The process id separates test programs running at the same time, and the counter separates
    // players within one program, so no two share scripts, saved data or screenshots.
    fs::path dir = fs::temp_directory_path() / ("quova-media-" + std::to_string(getpid()) + "-" +
                                                std::to_string(counter++));
    static inline int counter = 0;
    Player() { fs::create_directories(dir); }
    // The screenshots and dumps go with the folder, so they have to be loaded while the Player
    // still exists.
    ~Player() { fs::remove_all(dir); }

    // Runs the program on a fixture scene and waits for it to end. The result is its exit code, or
    // -1 if it did not exit normally, for instance when a signal ended it.
    int Play(const std::string& scene, const std::string& script, const std::string& extra = "") {
        const fs::path s = dir / "script.txt";
        std::ofstream(s) << script;
        const std::string cmd = std::string(QUOVA_BIN) + " --headless --scene " + QUOVA_FIXTURES +
                                "/scenes/" + scene + " --data-dir " + dir.string() + " --script " +
                                s.string() + " " + extra + " > " + (dir / "out.txt").string() +
                                " 2>&1";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code itself: on Linux an exit code of 3
        // arrives as 768 and has to be unpacked.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string File(const char* name) const { return (dir / name).string(); }
    // Returns nothing because ASSERT_NE can only be used in a void function; the picture is handed
    // back through `shot`.
    void Load(Shot& shot, const char* name) const {
        shot.surface = IMG_Load(File(name).c_str());
        ASSERT_NE(shot.surface, nullptr) << name;
        // A PNG may decode to another pixel layout, so it is converted to the 32-bit one that At
        // reads. The decoded surface is freed here and the Shot keeps the converted one.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(shot.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(shot.surface);
        shot.surface = converted;
    }
    json Json(const char* name) const {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
};

// Searches depth first and returns the first object with the name, a parent before its children.
// The pointer leads into `list`, so the dump must be kept as long as the result is used.
const json* FindObject(const json& list, const std::string& name) {
    for (const json& o : list) {
        if (o["name"] == name) return &o;
        if (const json* found = FindObject(o["children"], name)) return found;
    }
    return nullptr;
}

// Compares each colour channel on its own, with the tolerance included, and ignores alpha.
bool Near(const std::array<int, 4>& c, int r, int g, int b, int tol = 8) {
    return std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol;
}

TEST(MediaE2E, GalleryImageTextClippingAndDisabledButton) {
    Player run;
    ASSERT_EQ(run.Play("Gallery.json", "wait 2\nscreenshot " + run.File("g.png") +
                                           "\ndump-scene " + run.File("g.json") + "\n"),
              0);
    Shot shot;
    run.Load(shot, "g.png");
    // The sample points below are fixed pixel positions, so they only hold at exactly this size.
    ASSERT_EQ(shot.surface->w, 750);
    ASSERT_EQ(shot.surface->h, 1334);
    // The swatch: 200 x 120 at (40, 40) from the top left, #FF6F61.
    EXPECT_TRUE(Near(shot.At(45, 45), 0xFF, 0x6F, 0x61));
    // The swatch covers x 40 to 239 and y 40 to 159. The first two points lie about five pixels
    // inside opposite corners, and x 245 lies just past the right edge.
    EXPECT_TRUE(Near(shot.At(235, 155), 0xFF, 0x6F, 0x61));
    EXPECT_FALSE(Near(shot.At(245, 100), 0xFF, 0x6F, 0x61));

    // The strip is 200 high but its window shows only 60 (y 912..972 from the top).
    const int stripX = 375;
    // The points bracket the window closely: 942 is its middle, 970 is two pixels inside the lower
    // edge, while 976 and 908 are four pixels outside the lower and upper edges.
    EXPECT_TRUE(Near(shot.At(stripX, 942), 0x5B, 0xD3, 0xA0));
    EXPECT_TRUE(Near(shot.At(stripX, 970), 0x5B, 0xD3, 0xA0));
    EXPECT_FALSE(Near(shot.At(stripX, 976), 0x5B, 0xD3, 0xA0)) << "clipped below the window";
    EXPECT_FALSE(Near(shot.At(stripX, 908), 0x5B, 0xD3, 0xA0)) << "clipped above the window";

    // Disabled button: the same picture as the enabled one, visibly greyer.
    const auto enabled = shot.At(375, 667 + 60 - 40);
    const auto disabled = shot.At(375, 667 + 60 + 100);
    // Green minus red measures how coloured the button is, since grey has nearly equal channels.
    // The disabled button's difference must be over 30 smaller: with 60 for the enabled one, it
    // has to stay below 30.
    EXPECT_GT(enabled[1] - enabled[0], 40) << "green button";
    EXPECT_LT(std::abs(disabled[1] - disabled[0]), enabled[1] - enabled[0] - 30) << "greyed";

    // The title's drawn ink spans its preferred width (the dump says what it is).
    int first = -1, last = -1;
    // Looks for the leftmost and rightmost columns with a title-coloured pixel between y 240 and
    // 280. One hit settles a column, and the wide tolerance of 60 lets in the blended edges of the
    // letters.
    for (int x = 0; x < 750; ++x)
        for (int y = 260 - 20; y <= 260 + 20; ++y)
            if (Near(shot.At(x, y), 0x4B, 0x3A, 0x5A, 60)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    // `first` is still -1 if no ink was found, and the width computed from it would mean nothing.
    ASSERT_GE(first, 0);
    const json dump = run.Json("g.json");
    const json* title = FindObject(dump, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["components"][1]["text"], "答案: 画龙点睛");
    // Both end columns count, hence the + 1: ink from 300 to 449 is 150 pixels wide.
    const float width = float(last - first + 1);
    // One canvas unit is one pixel at 750 x 1334.
    EXPECT_NEAR(width, (*title)["components"][1]["preferredWidth"].get<float>(), 2);
    EXPECT_NEAR(first + width / 2, 375, 2) << "centred";
}

TEST(MediaE2E, DraggingTheScrollViewBringsItsLastRowIntoTheClippedWindow) {
    Player run;
    // The drag starts at y 960, inside the window's 912 to 972, and moves 100 pixels up, which
    // pulls lower rows into view.
    ASSERT_EQ(run.Play("Gallery.json", "wait 2\ndrag 375 960 375 860 10\nwait 40\nscreenshot " +
                                           run.File("s.png") + "\ndump-scene " +
                                           run.File("s.json") + "\n"),
              0);
    Shot shot;
    run.Load(shot, "s.png");
    EXPECT_TRUE(Near(shot.At(375, 942), 0x8B, 0x6C, 0xF0)) << "the last row shows in the window";
    EXPECT_FALSE(Near(shot.At(375, 880), 0x8B, 0x6C, 0xF0)) << "and stays clipped above it";
    const json dump = run.Json("s.json");
    const json* window = FindObject(dump, "Window");
    ASSERT_NE(window, nullptr);
    // A normalized position of 0 is the bottom of the content and 1 the top, so this confirms that
    // the view scrolled all the way down.
    EXPECT_NEAR((*window)["components"][2]["fields"]["verticalNormalizedPosition"].get<float>(), 0, 0.01f);
}

TEST(MediaE2E, ClickingTheSwitchPlaysItsClip) {
    Player run;
    ASSERT_EQ(run.Play("Gallery.json", "wait 2\nscreenshot " + run.File("off.png") +
                                           "\nclick /Canvas/Switch\nwait 12\nscreenshot " +
                                           run.File("on.png") + "\ndump-scene " +
                                           run.File("on.json") + "\n"),
              0);
    Shot off, on;
    run.Load(off, "off.png");
    run.Load(on, "on.png");
    // The switch sits 120 units in from the right and 100 down: its track's centre is at
    // (630, 100); the ball moves 58 units to the right and the track turns green.
    const auto offTrack = off.At(655, 100), onTrack = on.At(600, 100);
    // Green minus blue tells the two tracks apart: large on the green one, near zero on the grey
    // one.
    EXPECT_GT(onTrack[1] - onTrack[2], 40) << "green track";
    EXPECT_LT(std::abs(offTrack[1] - offTrack[2]), 30) << "grey track";
    const json dump = run.Json("on.json");
    const json* ball = FindObject(dump, "Ball");
    ASSERT_NE(ball, nullptr);
    // The position is relative to the track's centre, so a travel of 58 units runs from -29 to 29.
    EXPECT_NEAR((*ball)["components"][0]["position"][0].get<float>(), 29, 0.01f);
}

TEST(MediaE2E, WorldRotatedSpriteBoundsMatchThePicture) {
    Player run;
    ASSERT_EQ(run.Play("World.json", "wait 30\nscreenshot " + run.File("w.png") + "\ndump-scene " +
                                         run.File("w.json") + "\n"),
              0);
    Shot shot;
    run.Load(shot, "w.png");
    const json dump = run.Json("w.json");
    const json* tilted = FindObject(dump, "Tilted");
    ASSERT_NE(tilted, nullptr);
    const json& bounds = (*tilted)["components"][0]["bounds"];
    // 124 pixels at 100 a unit, turned 30 degrees: 1.24 (cos 30 + sin 30) = 1.694 units.
    EXPECT_NEAR(bounds["size"][0].get<float>(), 1.694f, 0.01f);
    EXPECT_NEAR(bounds["size"][1].get<float>(), 1.694f, 0.01f);
    // 100 pixels a unit: the box spans 169 pixels around the centre; its corners are sky, its
    // middle is the orange tile, which also covers the turned point (0.5, 0.5) of the tile.
    const auto sky = shot.At(5, 5);
    // The box reaches about 85 pixels from the centre, so a point 80 out both ways is inside it
    // but beyond the turned tile. Seeing sky there shows that the tile is really drawn rotated.
    EXPECT_TRUE(Near(shot.At(375 - 80, 667 - 80), sky[0], sky[1], sky[2])) << "bounding corner";
    const auto centre = shot.At(375, 667);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 120) << "orange";
    // Turned 30 degrees counter-clockwise, (0.5, 0.5) lands at (0.183, 0.683), which is 18 pixels
    // right and 68 up. The next check mirrors that point, so a tile turned the other way would
    // fail both.
    EXPECT_FALSE(Near(shot.At(375 + 18, 667 - 68), sky[0], sky[1], sky[2])) << "turned corner";
    EXPECT_TRUE(Near(shot.At(375 + 68, 667 - 18), sky[0], sky[1], sky[2])) << "outside the turn";

    // The burst of sparkles around (-2, -3): 40 alive, and golden pixels near where they fly.
    const json* sparkles = FindObject(dump, "Sparkles");
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ((*sparkles)["components"][0]["particles"], 40);
    int golden = 0;
    // At 100 pixels a unit from the middle (375, 667), with y pointing up in the world and down in
    // the picture, (-2, -3) is pixel (175, 967).
    for (int y = 967 - 60; y <= 967 + 60; ++y)
        for (int x = 175 - 60; x <= 175 + 60; ++x) {
            const auto c = shot.At(x, y);
            // The condition adds 1 for each golden pixel: strong red and green with weaker blue.
            golden += c[0] > 200 && c[1] > 150 && c[2] < 150;
        }
    EXPECT_GT(golden, 50);
}

}  // namespace
