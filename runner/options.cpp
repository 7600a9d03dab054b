/*
 * Turns the command line into a RunnerOptions or one line of error text, prints nothing itself,
 * and works out the language and the settings folder when no option names them. ParseOptions walks
 * the arguments once and checks each value as it is read, using the small parsers above it. Rules
 * that tie two options together wait until the loop is done, so --minutes may come before
 * --monkey. SystemLanguage and DataDir take an option's text, where empty means not given, and
 * fall back to the environment.
 */
#include "runner/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include "engine/core/log.h"

namespace runner {
namespace {

// Frame times below this would turn a script's seconds into absurd numbers of frames.
constexpr float kMinDt = 0.0001f;
// A week: beyond it a soak's end would be a typing mistake.
constexpr float kMaxMonkeyMinutes = 10080;
// A minute: a frame this slow is a hang whatever the machine.
constexpr float kMaxFrameLimitMs = 60000;

// The whole text must be the number: "12x" stops at the x and is refused, and so is an empty text
// or a value too big for T. from_chars takes no leading blank or plus sign, and no minus for an
// unsigned T, so "-1" as a seed fails instead of wrapping to a huge one. After a false result
// `out` may still have changed ("12x" leaves 12), so callers must not use it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// strtof marks where it stopped, and that must be the end of the text. It also reads "nan" and
// "inf" and turns an overflow such as 1e50 into infinity; the isfinite test refuses all three.
// `out` is written even when the result is false.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Accepts "*" or two non-empty parts around exactly one slash. "Mini/Pea" has its slash at 4 and a
// size of 8, so 5 < 8 holds and no second slash is found. "/Pea" fails on slash > 0, "Mini/" on 5
// < 5, and "a/b/c" on the second search. This tests the shape only and does not look the game up.
bool ValidEntry(const std::string& e) {
    if (e == "*") return true;
    const size_t slash = e.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < e.size() &&
           e.find('/', slash + 1) == std::string::npos;
}

// The kinds of device a build can be made for; any other name would silently act as a phone.
bool ValidEntryDevice(const std::string& d) {
    // The match is exact, capitals included: "tv" is refused, and so is an empty text.
    return d == "PhonePortrait" || d == "PhoneLandscape" || d == "TV";
}

}  // namespace

// The literals join into one string at compile time. The limits and defaults in the text are typed
// by hand, not taken from the constants above or from RunnerOptions, so a changed bound must be
// changed here and in the matching error message too.
std::string HelpText() {
    return "usage: quova [--headless] [--frames N] [--dt S] [--screen WxH] [--data-dir DIR]\n"
           "             [--lang CODE] [--seed N] [--script FILE] [--log FILE]\n"
           "             [--log-debug] [--frame-times FILE]\n"
           "             [--entry-device KIND] [--entry TYPE/NAME|*] [--scene NAME|FILE.json]\n"
           "             [--assets DIR] [--resources DIR] [--no-mouse-touch] [--fps]\n"
           "             [--monkey SEED --minutes N [--frame-limit MS]]\n"
           "\n"
           "Options:\n"
           "  --headless           no window; software drawing, silent audio, fixed frame time;\n"
           "                       runs until the script ends or --frames\n"
           "  --frames N           stop after N frames\n"
           "  --dt S               seconds per frame in headless runs (0.0001 to 1, default\n"
           "                       1/60)\n"
           "  --screen WxH         screen size in pixels (headless default 750x1334, or 1334x750\n"
           "                       when the entry device is landscape)\n"
           "  --data-dir DIR       where the stored settings live (default $XDG_DATA_HOME/quova,\n"
           "                       else ~/.local/share/quova)\n"
           "  --lang CODE          the system language the game sees (zh_CN, en_US; default from\n"
           "                       LANG)\n"
           "  --seed N             seeds every random generator (tests)\n"
           "  --script FILE        feeds input and takes dumps, one command a line (below)\n"
           "  --log FILE           also writes the developer log to FILE\n"
           "  --log-debug          the log also takes diagnostic lines (the spinner's pitch)\n"
           "  --frame-times FILE   writes one line a frame to FILE: total, logic, physics and\n"
           "                       drawing in ms; '#' lines are comments, among them the ms\n"
           "                       from the program's start to the scene loaded and to the end\n"
           "                       of frame 0\n"
           "  --entry-device KIND  the device the build is for: PhonePortrait, PhoneLandscape or\n"
           "                       TV (the last two are landscape)\n"
           "  --entry TYPE/NAME|*  the game opened after the launcher (such as Mini/Pea), or *\n"
           "                       for the dashboard (demos, tests)\n"
           "  --scene NAME|FILE.json\n"
           "                       the scene to load (default Shell, from the asset folder's\n"
           "                       scenes/)\n"
           "  --assets DIR         the asset folder (default: the build tree's assets/; also\n"
           "                       QUOVA_ASSETS)\n"
           "  --resources DIR      also look for resources in DIR/resources first (test fixtures)\n"
           "  --no-mouse-touch     the mouse's left button does not act as the first touch\n"
           "  --fps                shows the smoothed frame time and frame rate at the top left\n"
           "                       (\"16.7 ms (60 fps)\"): an App.FPSDisplay added to the scene\n"
           "  --monkey SEED        with --headless and --minutes: a soak of random input (taps,\n"
           "                       drags, swipes, remote keys, pad buttons) across every game\n"
           "                       and panel, steered like a player from the dashboard and\n"
           "                       home again; the same seed feeds the same input. It fails\n"
           "                       (exit 1, one line) on a crash, a stuck way home, a quit, a\n"
           "                       TV focus table without exactly one focused item, resident\n"
           "                       memory at the dashboard growing past the first round's\n"
           "                       highest by 10% or 24 MB, a slow steady frame (below; these\n"
           "                       two reported only in sanitizer builds), a game or\n"
           "                       panel never reached, or a store failing its integrity\n"
           "                       check; it prints a summary (events, per game visits,\n"
           "                       frames, worst frame and peak memory) to stdout and the log\n"
           "                       (it starts at the dashboard unless --entry says otherwise)\n"
           "  --minutes N          the soak's wall time in minutes (a decimal such as 0.5; up to\n"
           "                       10080)\n"
           "  --frame-limit MS     with --monkey: a steady frame fails the soak when the game's\n"
           "                       work in it (all but the software drawing) takes more CPU\n"
           "                       time than MS, or the whole frame more than MS and twice the\n"
           "                       frames around it (a stutter); default 16.7, the 60 fps budget;\n"
           "                       frames over 16.7 ms are counted in the summary either way\n"
           "  --help, -h           this text\n"
           "\n"
           "Script commands (coordinates in screen pixels, top left is 0 0; # starts a comment):\n"
           "  wait N               run N frames\n"
           "  wait-seconds S       run S seconds of frames\n"
           "  down X Y, move X Y, up X Y   one pointer event, then a frame\n"
           "  tap X Y              down, a frame, up, a frame\n"
           "  drag X1 Y1 X2 Y2 FRAMES      down, FRAMES frames of moves to X2 Y2, then up\n"
           "  key NAME             a key press, then a frame: Return KeypadEnter Select Up Down\n"
           "                       Left Right Escape Back F12 PadA PadB (F12 also saves a\n"
           "                       screenshot, as in the window)\n"
           "  click PATH           the click a player's tap on that active button would give\n"
           "  click-text PATH TEXT the same on the first active button at or below PATH\n"
           "                       whose text reads TEXT (one word)\n"
           "  screenshot FILE.png  writes the last drawn frame\n"
           "  dump-scene FILE.json every object (active or not), its world position and\n"
           "                       components, behaviours with their registered fields\n"
           "  dump-store FILE.json the stored settings, pending writes included\n"
           "  quit                 ends the run\n"
           "Numbers: wait up to 10000000 frames, wait-seconds up to 100000 s, drag up to\n"
           "100000 frames, coordinates from -1000000 to 1000000.\n"
           "\n"
           "Exit status: 0 at a normal end, 1 for a load or script error or a failed soak, 2\n"
           "for bad arguments; each failure is one line naming the problem (and the script line).\n"
           "\n"
           "In a window, F12 saves the frame as quova-<milliseconds since start>.png in the\n"
           "working folder.\n";
}

// The first problem ends the parse, with `error` set before each nullopt. An option given twice
// keeps its last value, except --resources, which collects them. Values go straight into `o`, even
// ones that then fail their check; that does no harm because a failed parse never returns `o`.
std::optional<RunnerOptions> ParseOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    RunnerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value. One that starts with two dashes counts
        // as a missing value, so "--seed --headless" reports that --seed needs a value. A single
        // dash passes, which lets "--frames -5" reach the range check and its clearer message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Moving `i` here keeps the loop from reading the value as an option of its own. `a`
            // was bound before the step, so later messages still name the option, not its value.
            out = args[++i];
            return true;
        };
        // For paths and names: empty would quietly mean the default (for --data-dir, the
        // player's own saves).
        auto nonEmpty = [&](std::string& out) {
            if (!value(out)) return false;
            if (!out.empty()) return true;
            error = a + " needs a value, not an empty one";
            return false;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log-debug") {
            o.logDebug = true;
        } else if (a == "--no-mouse-touch") {
            o.mouseTouch = false;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // Zero is allowed: the run loop then stops before its first frame, after the script
            // commands that need no frame.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not " + engine::Quoted(v);
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            // The negated >= would also refuse a value that is not a number, which a plain < would
            // let through. The bounds themselves pass, since "0.0001" reads as the same float as
            // kMinDt.
            if (!ParseFloat(v, o.dt) || !(o.dt >= kMinDt) || o.dt > 1) {
                error = "--dt needs seconds from 0.0001 to 1, not " + engine::Quoted(v);
                return std::nullopt;
            }
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // The missing "x" must be tested first: npos + 1 wraps to 0, and the height would then
            // be read from the whole text. "750x1334" splits at 3 into 750 and 1334. "750x" leaves
            // an empty height and "1x2x3" a height of "2x3"; ParseNumber refuses both.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT in pixels from 16 to 16384, such as "
                        "750x1334, not " + engine::Quoted(v);
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
            // Tells a size that was asked for from the default one. The runner turns only the
            // default on its side for a landscape build, so an explicit 750x1334 stays upright.
            o.screenGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not " + engine::Quoted(v);
                return std::nullopt;
            }
            // The field is optional, so seed 0 is a real seed and differs from no --seed at all.
            o.seed = s;
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--monkey needs a whole number seed from 0 to 18446744073709551615, not " +
                        engine::Quoted(v);
                return std::nullopt;
            }
            o.monkeySeed = s;
        } else if (a == "--minutes") {
            if (!value(v)) return std::nullopt;
            float m = 0;
            // Zero is refused, and so is a number so small that it reads as 0. The checks after
            // the loop depend on this: there, 0 minutes can only mean that the option was not
            // given.
            if (!ParseFloat(v, m) || !(m > 0) || m > kMaxMonkeyMinutes) {
                error = "--minutes needs minutes above 0 and at most 10080, such as 0.5, not " +
                        engine::Quoted(v);
                return std::nullopt;
            }
            o.monkeyMinutes = m;
        } else if (a == "--frame-limit") {
            if (!value(v)) return std::nullopt;
            float ms = 0;
            if (!ParseFloat(v, ms) || !(ms > 0) || ms > kMaxFrameLimitMs) {
                error = "--frame-limit needs ms above 0 and at most 60000, such as 16.7, not " +
                        engine::Quoted(v);
                return std::nullopt;
            }
            // Read as a float and widened to double, so 16.7 is stored as about 16.7000008. Left
            // empty, the field lets the runner put in the frame budget's own default.
            o.monkeyFrameLimitMs = ms;
        } else if (a == "--entry") {
            // Plain value() is enough here, because ValidEntry refuses an empty text with a
            // message that shows the expected form. An empty `entry` after the parse therefore
            // means the option was not given.
            if (!value(o.entry)) return std::nullopt;
            if (!ValidEntry(o.entry)) {
                error = "--entry needs TYPE/NAME (such as Mini/Pea) or *, not " + engine::Quoted(o.entry);
                return std::nullopt;
            }
        } else if (a == "--entry-device") {
            if (!value(o.entryDevice)) return std::nullopt;
            if (!ValidEntryDevice(o.entryDevice)) {
                error = "--entry-device needs PhonePortrait, PhoneLandscape or TV, not " +
                        engine::Quoted(o.entryDevice);
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            // For this and the other path options only emptiness is checked; a missing file or
            // folder is not noticed during the parse.
            if (!nonEmpty(o.dataDir)) return std::nullopt;
        } else if (a == "--lang") {
            if (!nonEmpty(o.lang)) return std::nullopt;
        } else if (a == "--script") {
            if (!nonEmpty(o.scriptFile)) return std::nullopt;
        } else if (a == "--log") {
            if (!nonEmpty(o.logFile)) return std::nullopt;
        } else if (a == "--frame-times") {
            if (!nonEmpty(o.frameTimesFile)) return std::nullopt;
        } else if (a == "--scene") {
            if (!nonEmpty(o.scene)) return std::nullopt;
        } else if (a == "--assets") {
            if (!nonEmpty(o.assetDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!nonEmpty(v)) return std::nullopt;
            // Repeats add up in the order given, and that order is kept for the search.
            o.resourceDirs.push_back(v);
        } else {
            // Bare words end up here too, as the program takes no positional arguments. So does
            // the "--seed=5" form, because options are compared as whole arguments.
            error = "unknown option " + engine::Quoted(a) + " (see --help)";
            return std::nullopt;
        }
    }
    // The soak feeds the input itself, at the fixed frame time, for a time it is given.
    if (o.monkeySeed && o.monkeyMinutes <= 0) {
        error = "--monkey needs --minutes N";
        return std::nullopt;
    }
    // The pair is checked in both directions, so a lone --minutes is reported instead of quietly
    // running without a soak.
    if (!o.monkeySeed && o.monkeyMinutes > 0) {
        error = "--minutes needs --monkey SEED";
        return std::nullopt;
    }
    if (!o.monkeySeed && o.monkeyFrameLimitMs) {
        error = "--frame-limit needs --monkey SEED";
        return std::nullopt;
    }
    // These two checks promise the runner that a soak never has a window or a script player beside
    // it.
    if (o.monkeySeed && !o.headless) {
        error = "--monkey needs --headless";
        return std::nullopt;
    }
    if (o.monkeySeed && !o.scriptFile.empty()) {
        error = "--monkey and --script both feed the input; give one";
        return std::nullopt;
    }
    // The soak starts where a player of the collection does: the dashboard.
    if (o.monkeySeed && o.entry.empty()) o.entry = "*";
    return o;
}

// An override is returned as it stands, without the cut below, so "--lang zh_CN.UTF-8" keeps its
// suffix. The variables are tried in the order POSIX gives them, and the first that names a
// language wins.
std::string SystemLanguage(const std::string& override) {
    if (!override.empty()) return override;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as not set.
        if (!v || !*v) continue;
        std::string s = v;
        // The C and POSIX locales name no language, so the search goes on: LC_ALL=C with
        // LANG=zh_CN.UTF-8 gives "zh_CN". The rfind at position 0 matches only a leading "C.", as
        // in "C.UTF-8".
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        // Cuts at whichever mark comes first: "de_DE@euro" becomes "de_DE", and
        // "ca_ES.UTF-8@valencia" becomes "ca_ES".
        const size_t cut = s.find_first_of(".@");
        if (cut != std::string::npos) s.resize(cut);
        return s;
    }
    return "en_US";
}

// Only works out the name; no folder is created here. An override is used as given, without
// "/quova" added, and the runner puts the settings file directly inside the result.
std::string DataDir(const std::string& override) {
    if (!override.empty()) return override;
#ifdef __ANDROID__
    // The app's private folder; the package needs no storage permission.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
    // The test for an empty value matters: without it an empty variable would give "/quova", at
    // the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quova";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quova";
    // With neither variable set the folder is relative, so runs started from different working
    // folders do not share their settings.
    return "quova-data";
}

}  // namespace runner
