// Legibility of the shell's labels as a player sees them: the contrast (WCAG relative luminance)
// between a label's fill and the pixels just around its glyphs, measured in headless screenshots
// of the settings panel on a phone and of the consent panel on a TV.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// Loads a screenshot and the scene dump taken beside it, finds each label's rectangle in the dump,
// and compares the brightness of the glyph cores in it with that of the pixels around them.
// ExpectLegible drives this: for each path Contrast asks RectOf for the rectangle, samples the
// picture, and reduces both groups of pixels to median luminances whose ratio must reach 3. The
// dump and the picture must show the same moment, so the scripts write them back to back. What
// can't be measured keeps a ratio of 0 and so fails the check.
struct Shot {
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // At reads whole 32-bit words, so the picture is brought to one known layout whatever
            // the PNG's own format; a failed load leaves surface null, which ExpectLegible checks
            // before any pixel is read.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // The destructor frees the surface, so a copy would free it a second time.
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    // Channels 0..255 of (x, y).
    std::array<int, 3> At(int x, int y) const {
        // pitch counts bytes, so the row offset is added to a byte pointer before the cast to
        // pixels. Nothing here checks x and y; callers must stay inside the surface.
        const Uint32 p = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }
};

// Each channel is scaled to 0..1, made linear and weighted, so black gives 0, white 1 and a grey
// of 128 about 0.216.
double Luminance(const std::array<int, 3>& c) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const double v = c[i] / 255.0;
        // Channels up to 10 take the straight part of the curve (10 / 255 is 0.039), higher ones
        // the power.
        l[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

// Takes its own copy because nth_element reorders it. The vector must not be empty; with an even
// count the upper middle value is returned, so 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The largest difference in one channel, not a sum: (250, 250, 250) and (255, 240, 250) are 10
// apart.
int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

struct Measured {
    double ratio = 0;
    size_t fill = 0, ring = 0;
};

// Here y runs down from the top, as in the screenshot. The default, with no width or height, is
// also the answer for a path that is not in the dump.
struct ScreenRect {
    double left = 0, top = 0, w = 0, h = 0;
};

// The object's rectangle in screen pixels, composed down its path from the canvas's (the whole
// screen, one canvas unit a pixel in both shapes, y up from the bottom) with each rectangle's
// anchors, pivot, anchored position and size as dumped.
ScreenRect RectOf(const json& dump, const std::string& path, int screenW, int screenH) {
    double x = 0, y = 0, w = screenW, h = screenH;
    // The first name on the path is skipped, since the starting rectangle stands for it:
    // "/Canvas/GoldGroup/Amount" looks up "/Canvas/GoldGroup" and then the whole path.
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const json* o = Find(dump, path.substr(0, path.find('/', end + 1)));
        if (!o) return {};
        const json& rt = Component(*o, "RectTransform");
        if (rt.is_null()) continue;  // a holder above a game's canvas, which fills the screen
        auto lerp = [&](int axis) {
            const double a = rt["anchorMin"][axis], b = rt["anchorMax"][axis];
            return a + (b - a) * double(rt["pivot"][axis]);
        };
        // The pivot point is placed while x, y, w and h are still the parent's; only then may they
        // be overwritten. In a parent 750 wide, anchors 0 and 1 with pivot 0.5 and position 0 put
        // it at 375, and a width of 700 then starts at 25.
        const double px = x + w * lerp(0) + double(rt["position"][0]);
        const double py = y + h * lerp(1) + double(rt["position"][1]);
        w = rt["size"][0];
        h = rt["size"][1];
        x = px - w * double(rt["pivot"][0]);
        y = py - h * double(rt["pivot"][1]);
    }
    // Turns the bottom-up y into a top edge: on a screen 1334 high, y 1200 and height 100 give 34.
    return {x, screenH - (y + h), w, h};
}

// Fill pixels are the label's colour with four neighbours of it (the glyphs' cores) inside its
// rectangle; the ring is what lies 2 to 3 pixels from them and is not near that colour: what is
// just behind the glyphs (the outline, where there is one).
Measured Contrast(const Shot& shot, const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    if (!o) return {};
    const json& text = Component(*o, "Text");
    const ScreenRect r = RectOf(dump, path, shot.surface->w, shot.surface->h);
    const double left = r.left, top = r.top, w = r.w, h = r.h;
    // The dump holds colours as 0..1, so 0.5 becomes 128 after rounding.
    const std::array<int, 3> fill{int(std::lround(double(text["color"][0]) * 255)),
                                  int(std::lround(double(text["color"][1]) * 255)),
                                  int(std::lround(double(text["color"][2]) * 255))};
    // The rectangle is clipped to the picture, so a label partly off screen is measured on its
    // visible part and one wholly outside returns with a ratio of 0.
    const int x0 = std::max(0, int(left)), y0 = std::max(0, int(top));
    const int x1 = std::min(shot.surface->w, int(left + w)),
              y1 = std::min(shot.surface->h, int(top + h));
    const int cols = x1 - x0, rows = y1 - y0;
    if (cols <= 0 || rows <= 0) return {};
    // The bounds are tested before At is called, so asking for a neighbour past the edge is just
    // false. A pixel on the rectangle's border therefore never counts as a core.
    auto fillLike = [&](int x, int y, int tol) {
        return x >= x0 && y >= y0 && x < x1 && y < y1 && Distance(shot.At(x, y), fill) <= tol;
    };
    // One distance per pixel of the rectangle, row by row. The starting 99 lies beyond the ring's
    // limit of 3, so pixels no core reaches stay out of it.
    std::vector<double> nearest(size_t(cols) * rows, 99);
    std::vector<double> fills;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!fillLike(x, y, 10) || !fillLike(x - 1, y, 10) || !fillLike(x + 1, y, 10) ||
                !fillLike(x, y - 1, 10) || !fillLike(x, y + 1, 10))
                continue;
            fills.push_back(Luminance(shot.At(x, y)));
            // Each core stamps its distance on the 7 by 7 square around it and the smallest wins,
            // so a pixel between two strokes is judged by the nearer one.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int tx = x + dx, ty = y + dy;
                    if (tx < x0 || ty < y0 || tx >= x1 || ty >= y1) continue;
                    double& d = nearest[size_t(ty - y0) * cols + (tx - x0)];
                    d = std::min(d, std::sqrt(double(dx * dx + dy * dy)));
                }
        }
    std::vector<double> ring;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double d = nearest[size_t(y - y0) * cols + (x - x0)];
            // An offset of (2, 2) is 2.83 away and counts, (3, 1) is 3.16 and does not. The wide
            // tolerance of 60 drops blended glyph edges, which would pull the ring towards the
            // fill.
            if (d >= 2 && d <= 3 && !fillLike(x, y, 60)) ring.push_back(Luminance(shot.At(x, y)));
        }
    // Too few pixels give a ratio of 0 instead of a median of noise, and the counts still reach
    // the failure message. This also keeps Median from an empty vector.
    if (fills.size() < 20 || ring.size() < 20) return {0, fills.size(), ring.size()};
    const double a = Median(fills), b = Median(ring);
    // The lighter median goes on top whichever it is, so dark text on light and light on dark
    // score alike, from 1 up to 21 for black and white.
    return {(std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), fills.size(), ring.size()};
}

void ExpectLegible(const Shot& shot, const json& dump, const std::vector<std::string>& labels,
                   const char* where) {
    // A fatal assertion leaves only this function, so the calling test goes on; the labels below
    // use EXPECT so that each one is reported.
    ASSERT_NE(shot.surface, nullptr) << where;
    for (const std::string& label : labels) {
        const Measured m = Contrast(shot, dump, label);
        EXPECT_GE(m.ratio, 3.0) << where << " " << label << ": " << m.fill << " fill and " << m.ring
                                << " ring pixels";
    }
}

TEST(ContrastE2E, SettingsAndGoldLabelsOnAPhone) {
    Shell s;
    const std::string script =
        "wait 90\nscreenshot " + s.File("dash.png") + "\ndump-scene " + s.File("dash.json") +
        "\nclick /Canvas/RTBtnGroup/Setting\nwait 40\nscreenshot " + s.File("setting.png") +
        "\ndump-scene " + s.File("setting.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --lang en_US"), 0) << s.log;
    const std::string list = "/Canvas/Dashboard/Scroll/Content/List/";
    ExpectLegible(Shot(s.File("dash.png")), s.Json("dash.json"),
                  {"/Canvas/GoldGroup/Amount", list + "ChallengeTitle/Text",
                   list + "MiniTitle/Text", list + "Row0/RavedOdoDaded/Name",
                   list + "Row0/RavedOdoDaded_TV/Name", list + "Row1/WoodCube/Name"},
                  "dashboard");
    ExpectLegible(
        Shot(s.File("setting.png")), s.Json("setting.json"),
        {"/Canvas/Setting/Panel/Dai/Title", "/Canvas/Setting/Panel/Music/Caption",
         "/Canvas/Setting/Panel/PrivacyPolice/Label", "/Canvas/Setting/Panel/UserAgreement/Label"},
        "settings");
}

TEST(ContrastE2E, ConsentLabelsOnATV) {
    Shell s;
    const std::string script =
        "wait 60\nscreenshot " + s.File("tv.png") + "\ndump-scene " + s.File("tv.json") + "\n";
    ASSERT_EQ(s.Play(script,
                     "--entry Challenge/RavedOdoDaded_TV --entry-device TV --screen "
                     "1334x750 --lang en_US " +
                         s.StandIn("Challenge/RavedOdoDaded_TV")),
              0)
        << s.log;
    // Without the consent panel on screen the label checks below would measure something else.
    ASSERT_TRUE(Active(s.Json("tv.json"), "/Canvas/TVFirst"));
    ExpectLegible(Shot(s.File("tv.png")), s.Json("tv.json"),
                  {"/Canvas/TVFirst/Panel/Title", "/Canvas/TVFirst/Panel/Body",
                   "/Canvas/TVFirst/Panel/Quit/Label", "/Canvas/TVFirst/Panel/Agree/Label"},
                  "consent");
}

TEST(ContrastE2E, IdiomGameLabelsInBothLayouts) {
    const std::string screens = "/GameContainer/Game(Clone)/Canvas/";
    const struct {
        const char* options;
        const char* start;  // keys or clicks that open the playing screen
    } layouts[] = {
        {"", "click /Canvas/TVFirst/Panel/Agree\nclick /GameContainer/Game(Clone)/Canvas/MainMenu/"
             "BtnStart\n"},
        {"--entry Challenge/RavedOdoDaded_TV --entry-device TV --screen 1334x750",
         "key Return\nwait 10\nkey Return\n"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.options);
        Shell s;
        // One run covers both screens: the playing screen is captured first, then Quit leads to
        // the main menu for the second pair of files.
        const std::string script =
            "wait 60\n" + std::string(layout.start) +
            "wait 40\nclick /GameContainer/Game(Clone)/Canvas/Game/IdiomPanel/CharBox/0\n"
            "wait 30\nscreenshot " + s.File("game.png") + "\ndump-scene " + s.File("game.json") +
            "\nclick /GameContainer/Game(Clone)/Canvas/Game/BtnGroup/Quit\nwait 30\nscreenshot " +
            s.File("menu.png") + "\ndump-scene " + s.File("menu.json") + "\n";
        ASSERT_EQ(s.Play(script, std::string("--lang zh_CN ") + layout.options), 0) << s.log;
        ExpectLegible(Shot(s.File("menu.png")), s.Json("menu.json"),
                      {screens + "MainMenu/Title/Text", screens + "MainMenu/LevelBadge/Caption",
                       screens + "MainMenu/LevelBadge/Value", screens + "MainMenu/BonusBadge/Value",
                       screens + "MainMenu/BtnStart/Label"},
                      "main menu");
        ExpectLegible(Shot(s.File("game.png")), s.Json("game.json"),
                      {screens + "Game/LevelBadge/Text", screens + "Game/DiffBadge/Text",
                       screens + "Game/IdiomPanel/ResultBox/Idiom/Text",
                       screens + "Game/IdiomPanel/CharBox/1/Text", screens + "Game/BtnGroup/Quit/Label",
                       screens + "Game/BtnGroup/Restart/Label", screens + "Game/BtnGroup/Hint/Label"},
                      "playing screen");
    }
}

}  // namespace
