// The shell drawn with the drawing shortcuts (opaque copies, deferred clear, pre-scaled copies)
// and without them: launcher, dashboard, settings panel and the entry game's first screen, on a
// phone in both orientations and on a TV-sized screen. The default shortcuts, the exact blend of
// scaled translucent pictures among them, give the same pixels; the run that asks for that blend
// by name (QUOVA_PRESCALE_BLENDED=1) is held to a few levels on the edges, the bound it had when
// the blend was SDL's own and rounded differently.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Uint32 At(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                               y * surface->pitch)[x];
    }
};

// Pixels that differ, and the largest difference of one channel.
struct Difference {
    long pixels = 0;
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) {
            const Uint32 p = a.At(x, y), q = b.At(x, y);
            if (p == q) continue;
            ++d.pixels;
            for (int shift = 0; shift < 32; shift += 8)
                d.largest =
                    std::max(d.largest, std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff)));
        }
    return d;
}

// Screenshots of the launcher, the dashboard, the settings panel and the entry game at one
// screen size: `off` names the shortcuts turned off (see RenderDevice::FastPaths), or is
// "fast-blend" for the default ones with the blend of scaled translucent pictures asked by name.
void Shoot(Shell& s, const std::string& screen, const std::string& tag, const char* off) {
    const std::string script = "wait 20\nscreenshot " + s.File(tag + "-launcher.png") +
                               "\nwait 70\nscreenshot " + s.File(tag + "-dashboard.png") +
                               "\nclick /Canvas/RTBtnGroup/Setting\nwait 40\nscreenshot " +
                               s.File(tag + "-setting.png") + "\n";
    unsetenv("QUOVA_PRESCALE_BLENDED");
    if (off && std::string(off) == "fast-blend")
        setenv("QUOVA_PRESCALE_BLENDED", "1", 1);
    else if (off)
        setenv("QUOVA_PLAIN_DRAWING", off, 1);
    const int code = s.Play(script, "--entry '*' --lang en_US --screen " + screen);
    // The entry game as a fresh start shows it: its main menu under the first-run consent.
    const int game = s.Play("wait 70\nscreenshot " + s.File(tag + "-game.png") + "\n",
                            "--lang en_US --screen " + screen);
    unsetenv("QUOVA_PLAIN_DRAWING");
    unsetenv("QUOVA_PRESCALE_BLENDED");
    ASSERT_EQ(code, 0) << s.log;
    ASSERT_EQ(game, 0) << s.log;
}

TEST(FastDrawE2E, ShortcutsDrawTheSamePixelsAtEveryShape) {
    for (const char* screen : {"750x1334", "1334x750", "1920x1080"}) {
        Shell s;
        Shoot(s, screen, "plain", "1");
        Shoot(s, screen, "exact", nullptr);
        Shoot(s, screen, "fast", "fast-blend");
        for (const char* shot : {"launcher", "dashboard", "setting", "game"}) {
            const Picture plain(s.File(std::string("plain-") + shot + ".png"));
            const Picture exact(s.File(std::string("exact-") + shot + ".png"));
            const Picture fast(s.File(std::string("fast-") + shot + ".png"));
            for (const Picture* p : {&plain, &exact, &fast}) {
                ASSERT_NE(p->surface, nullptr) << screen << " " << shot;
                ASSERT_EQ(p->surface->w, plain.surface->w);
                ASSERT_EQ(p->surface->h, plain.surface->h);
            }
            const Difference same = Compare(plain, exact);
            EXPECT_EQ(same.pixels, 0) << screen << " " << shot << ": " << same.pixels
                                      << " pixels differ, by up to " << same.largest;
            // Rounding on the edges of scaled translucent pictures only: a few levels, on a
            // small share of the screen.
            const Difference near = Compare(plain, fast);
            const long all = long(plain.surface->w) * plain.surface->h;
            EXPECT_LE(near.largest, 4) << screen << " " << shot;
            EXPECT_LE(near.pixels, all / 10) << screen << " " << shot;
        }
    }
}

}  // namespace
