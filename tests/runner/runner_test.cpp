// The program from the outside: options, scripts, dumps and stored settings across runs.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "runner/options.h"
#include "runner/script.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What a finished command left behind; `code` is -1 when the shell that ran it did not exit
// normally.
struct Result {
    int code;
    std::string output;  // stdout and stderr
};

// The command goes through the shell, so `program` may carry a prefix such as "cd ... &&" and
// `args` may hold quotes, redirections or $(...). A path with a space would need quoting.
Result RunProgram(const std::string& program, const std::string& args) {
    // In a chain joined by && the redirection belongs to the last command alone, which is the
    // program under test.
    const std::string cmd = program + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // Called only after the output was read to its end. Waiting first could hang: a child that
    // fills the pipe blocks until someone reads.
    const int status = pclose(pipe);
    // A program killed by a signal shows as -1 if the shell had replaced itself with it, otherwise
    // as 128 plus the signal number. Both differ from the 0, 1 and 2 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A shell prefix that bounds a child's address space to `kb`. Programs built with the address
// sanitizer reserve terabytes of shadow memory at start, so there the sanitizer's own limits
// (set by scripts/test --sanitize) stand in for it.
std::string MemoryLimit(long kb) {
#if defined(__SANITIZE_ADDRESS__)
    (void)kb;
    return "";
#else
    // ulimit acts on the shell started for this one command and on its children, so the test
    // process keeps its own limits. The unit is 1024 bytes; the default of 4000000 is a little
    // under 4 GB.
    return "ulimit -v " + std::to_string(kb) + " && ";
#endif
}

// As RunProgram, but a run that goes wrong cannot take the machine with it.
Result RunGuarded(const std::string& program, const std::string& args, long kb = 4000000,
                  int seconds = 60) {
    // A run that exceeds its time ends with timeout's code 124, which no test expects. Since
    // timeout takes a command, settings for the program must be passed through `env NAME=value`; a
    // bare NAME=value would be taken for the command's name.
    return RunProgram(MemoryLimit(kb) + "timeout " + std::to_string(seconds) + " " + program,
                      args);
}

// Counts line ends, so a last line without one does not count. Expecting 1 therefore also demands
// that the error line is terminated.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A folder that lives as long as its object, including when an assertion leaves the test early. A
// copy would name the same folder, and whichever is destroyed first would delete it for both.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("quova-run-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++));
    // Tells apart the folders of one process, which can exist at the same time: RunWindowed makes
    // its own while the test's is still in use.
    static inline int counter = 0;
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so a program started next
        // finds the whole text. A folder within `name` must exist already.
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
    json Read(const std::string& name) const {
        std::ifstream in(path / name);
        // A missing or malformed file makes parse throw, which fails the test that asked for it.
        return json::parse(in);
    }
};

// The build passes the programs' paths in as macros. Tests that play the counter or world scene
// use kFixture; tests of help and of options alone use kQuova.
const std::string kQuova = QUOVA_BIN;
const std::string kFixture = QUOVA_FIXTURE_BIN;
const std::string kCounterScene = std::string(QUOVA_FIXTURES) + "/scenes/Counter.json";
// Its camera clears to #BDE8FF, which fills the top left corner.
const std::string kWorldScene = std::string(QUOVA_FIXTURES) + "/scenes/World.json";
// The source tree's root, two levels above the fixtures folder; README.md and scripts/run are read
// from here.
const fs::path kSourceDir = fs::path(QUOVA_FIXTURES).parent_path().parent_path();

// A file that cannot be opened gives an empty text, not an error, so a caller that depends on the
// contents has to check for them.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG's size and its top left pixel as 0xRRGGBB; w = 0 when it cannot be read.
struct Picture {
    // Zero is the mark of a failed load, and callers test the width for it.
    int w = 0, h = 0;
    uint32_t corner = 0;
};

Picture LoadPicture(const fs::path& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return p;
    // Brings palette, alpha and other PNG formats to one layout of 32 bits a pixel, so the first
    // pixel can be read as a single number.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    // Freed before the conversion's result is examined, so neither way out leaks it.
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    // The top byte of this format is unused and may hold anything; the mask removes it before the
    // colour is compared.
    p.corner = static_cast<const uint32_t*>(s->pixels)[0] & 0xFFFFFF;
    SDL_FreeSurface(s);
    return p;
}

// The files quova-*.png that F12 left in `dir`.
std::vector<fs::path> F12Files(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The part of the name after "quova-" is not known to the tests, so the files are found by
        // pattern. The script's own a.png does not match. The order of the result is whatever the
        // folder yields.
        if (name.rfind("quova-", 0) == 0 && e.path().extension() == ".png")
            files.push_back(e.path());
    }
    return files;
}

// Runs in a window on a virtual display of its own. Two servers starting at once can pick the
// same display number, so each test process starts its search at a number of its own, and a run
// whose server failed to start or vanished is tried again. The program's own code
// and output are kept apart from the wrapper's: the wrapper can fail after the program ended
// (its clean-up of its temporary folder), which says nothing about the program.
Result RunWindowed(const std::string& program, const std::string& args,
                   const std::string& workDir = ".") {
    // The program's output and code are files in this folder. They are read while the return value
    // is built, before the folder is removed at the end of the function.
    TempDir capture;
    const fs::path out = capture.path / "out.txt";
    const fs::path code = capture.path / "code.txt";
    // Gives 100 to 20099: process 41234 starts at 100 + 1234 = 1334. From there xvfb-run -a looks
    // for a free number.
    const int firstServer = 100 + ::getpid() % 20000;
    Result wrapper{-1, ""};
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Without this, a code left by the previous attempt would make a failed start look like a
        // finished run.
        fs::remove(code);
        // The quote opened after sh -c is closed at the end of the second argument, which
        // RunProgram joins on with a space. Neither `program` nor `args` may therefore contain a
        // single quote. The two variables are unset so that SDL opens its window on the virtual
        // display, and the null sound driver removes the need for a sound device.
        wrapper = RunProgram("cd " + workDir + " && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                 "ALSOFT_DRIVERS=null xvfb-run -a -n " + std::to_string(firstServer) +
                                 " sh -c '" + program,
                             args + " > " + out.string() + " 2>&1; echo $? > " + code.string() +
                                 "'");
        // The code file exists once the program has ended. A complaint about the display then
        // means that the server went away under it, which is worth another attempt.
        if (fs::exists(code) && ReadText(out).find("quova: no display") == std::string::npos) break;
        // No code and no failed server start: trying again would not help, so the wrapper's own
        // code and output are returned as the explanation.
        if (!fs::exists(code) && wrapper.output.find("Xvfb failed to start") == std::string::npos)
            return wrapper;
    }
    // Reached after a success or the fifth attempt. Without a code the program never finished, and
    // only the wrapper can say why; otherwise the last attempt counts, whatever its outcome.
    if (!fs::exists(code)) return wrapper;
    // stoi stops at the line break that echo wrote after the number.
    return {std::stoi(ReadText(code)), ReadText(out)};
}

// The shell's `command -v` exits with 0 only if it finds the program. Tests that need a window
// skip themselves, or their windowed half, without it.
bool HaveVirtualDisplay() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Each row is a run of its own that must end with code 2 and exactly one line containing the
// message. The message may be just a part, so long texts can be given by their start.
TEST(RunnerOptions, BadArgumentsAreOneLineAndExitTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The shell unquotes these: '' arrives as an empty argument, and the $(printf ...) row as a
    // value with a real line break, which the message must show as a backslash and an n.
    // 18446744073709551616 is 2^64, one more than a 64-bit seed can hold.
    const Case cases[] = {
        {"--headless --frames ten", "--frames needs a whole number of frames, not 'ten'"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --screen 750", "--screen needs WIDTHxHEIGHT"},
        {"--headless --dt 0", "--dt needs seconds from 0.0001 to 1, not '0'"},
        {"--headless --dt 1e-30", "--dt needs seconds from 0.0001 to 1, not '1e-30'"},
        {"--headless --dt nan", "--dt needs seconds from 0.0001 to 1, not 'nan'"},
        {"--headless --dt inf", "--dt needs seconds from 0.0001 to 1, not 'inf'"},
        {"--headless --dt 1.5", "--dt needs seconds from 0.0001 to 1, not '1.5'"},
        {"--headless --frames -1", "--frames needs a whole number of frames, not '-1'"},
        {"--headless --frames 99999999999999999999",
         "--frames needs a whole number of frames, not '99999999999999999999'"},
        {"--headless --frames 1e3", "--frames needs a whole number of frames, not '1e3'"},
        {"--headless --seed 18446744073709551616", "--seed needs a whole number from 0 to"},
        {"--headless --screen 8x8", "--screen needs WIDTHxHEIGHT in pixels from 16 to 16384"},
        {"--headless --screen 4294967297x750", "--screen needs WIDTHxHEIGHT"},
        {"--headless --screen 750x", "--screen needs WIDTHxHEIGHT"},
        {"--headless --data-dir ''", "--data-dir needs a value, not an empty one"},
        {"--headless --script ''", "--script needs a value, not an empty one"},
        {"--headless --log ''", "--log needs a value, not an empty one"},
        {"--headless --frame-times ''", "--frame-times needs a value, not an empty one"},
        {"--headless --frame-times /nonexistent/t.txt",
         "cannot write the frame-time file /nonexistent/t.txt"},
        {"--headless --scene ''", "--scene needs a value, not an empty one"},
        {"--headless --assets ''", "--assets needs a value, not an empty one"},
        {"--headless --resources ''", "--resources needs a value, not an empty one"},
        {"--headless --lang ''", "--lang needs a value, not an empty one"},
        {"--headless --entry ''", "--entry needs TYPE/NAME (such as Mini/Pea) or *, not ''"},
        // A line break in the value stays out of the error line.
        {"--headless --entry \"$(printf 'a\\nb')\"",
         "--entry needs TYPE/NAME (such as Mini/Pea) or *, not 'a\\nb'"},
        {"--headless --entry Mini", "--entry needs TYPE/NAME (such as Mini/Pea) or *"},
        {"--headless --seed -1", "--seed needs a whole number"},
        {"--headless --fast", "unknown option '--fast'"},
        {"--headless --script /nonexistent/s.txt", "cannot read script /nonexistent/s.txt"},
        {"--headless --entry-device Tv",
         "--entry-device needs PhonePortrait, PhoneLandscape or TV, not 'Tv'"},
    };
    for (const Case& c : cases) {
        const Result r = RunProgram(kQuova, c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(RunnerOptions, EmptyDataDirNeverReachesThePlayersSaves) {
    TempDir home;
    // Both variables lead to the empty folder, so a fallback to the default data folder would
    // leave something in it. `env` is needed because RunGuarded puts timeout in front.
    const Result r = RunGuarded("env XDG_DATA_HOME=" + home.path.string() + " HOME=" +
                                    home.path.string() + " " + kFixture,
                                "--headless --frames 1 --scene " + kCounterScene + " --data-dir ''");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    EXPECT_TRUE(fs::is_empty(home.path)) << "the default data folder was used";
}

TEST(RunnerOptions, ScriptThatIsNoFileOrTooLargeIsOneLineAndExitTwo) {
    TempDir dir;
    fs::create_directories(dir.path / "folder");
    // Opening a named pipe for reading waits until somebody writes to it. A program that opened it
    // unchecked would hang, and RunGuarded's time limit would end it with the wrong code.
    const std::string fifo = (dir.path / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Only comment, so a reader that took it whole would still get through it quickly.
    const std::string big = (dir.path / "big.txt").string();
    // 16 * 2^20 characters and a line end: one byte over the limit.
    std::ofstream(big) << std::string(16u << 20, '#') << "\n";
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {(dir.path / "folder").string(), "': not a regular file"},
        {fifo, "': not a regular file"},
        {big, "': larger than the 16 MB limit for data and script files"},
    };
    for (const Case& c : cases) {
        const Result r = RunGuarded(kQuova, "--headless --script " + c.file);
        EXPECT_EQ(r.code, 2) << c.file << ": " << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        // The path's closing quote is the first character of each row's message.
        EXPECT_NE(r.output.find("cannot read '" + c.file + c.message), std::string::npos)
            << r.output;
    }
}

TEST(RunnerScene, SceneThatIsAFolderIsOneErrorLine) {
    TempDir dir;
    fs::create_directories(dir.path / "scene.json");
    const std::string scene = (dir.path / "scene.json").string();
    const Result r = RunGuarded(kFixture, "--headless --frames 1 --data-dir " + dir.path.string() +
                                              " --scene " + scene);
    // A scene that cannot be read ends with 1, whereas bad options and unreadable scripts end with
    // 2.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("cannot read '" + scene + "': not a regular file"), std::string::npos)
        << r.output;
}

TEST(RunnerOptions, ParsesEveryOption) {
    std::string error;
    // Calls the parser directly, without starting a program; the list holds the arguments without
    // the program's name.
    auto o = runner::ParseOptions(
        {"--headless", "--frames", "5", "--dt", "0.02", "--screen", "1334x750", "--data-dir",
         "saves/here", "--lang", "fr_FR", "--seed", "7", "--entry-device", "TV", "--entry",
         "Mini/Pea", "--no-mouse-touch", "--fps"},
        error);
    // Stops the test here on failure, as reading through an empty result below would be undefined.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 5);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_EQ(o->screenWidth, 1334);
    EXPECT_EQ(o->screenHeight, 750);
    EXPECT_EQ(o->dataDir, "saves/here");
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->entry, "Mini/Pea");
    EXPECT_EQ(o->entryDevice, "TV");
    EXPECT_FALSE(o->mouseTouch);
    EXPECT_TRUE(o->fps);
    // A language that was named comes back unchanged instead of being replaced by the system's.
    EXPECT_EQ(runner::SystemLanguage("fr_FR"), "fr_FR");
}

TEST(RunnerOptions, EntryDeviceIsOneOfThreeKinds) {
    for (const char* kind : {"PhonePortrait", "PhoneLandscape", "TV"}) {
        std::string error;
        auto o = runner::ParseOptions({"--entry-device", kind}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->entryDevice, kind);
    }
    // Any other name used to act as a portrait phone without a word.
    for (const char* kind : {"Tv", "tv", "Phone", "PhonePortrait ", ""}) {
        // Kinds must match to the letter, so other case, a shortened name and a trailing space are
        // refused. The empty value gets the same message, with nothing between the quotes.
        std::string error;
        EXPECT_FALSE(runner::ParseOptions({"--entry-device", kind}, error)) << kind;
        EXPECT_EQ(error, "--entry-device needs PhonePortrait, PhoneLandscape or TV, not '" +
                             std::string(kind) + "'");
    }
}

// The options named in `text`: every "--word" in it.
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> names;
    // Walks from one "--" to the next. In "--dt --fps" the first name ends at 4, `at` becomes 2,
    // and the next search starts at 4 and finds 5.
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        // The cast matters: islower is undefined for negative values, which the bytes of non-ASCII
        // text can be where char is signed.
        while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '-'))
            ++end;
        // A bare "--" has no letters after it and is not recorded.
        if (end > at + 2) names.insert(text.substr(at, end - at));
        // Two less than the end because the loop adds 2 before it searches again. For a bare "--"
        // this leaves `at` where it was, and the search still moves on.
        at = end - 2;
    }
    return names;
}

// The README's table is the reference: the help must name exactly the same set of options, so an
// option added to one has to be added to the other.
TEST(RunnerOptions, HelpExplainsEveryOptionAndCommandAsTheReadmeDoes) {
    const Result help = RunProgram(kQuova, "--help");
    ASSERT_EQ(help.code, 0);
    // The README's option table: its rows start with "| `--".
    std::string table;
    std::istringstream readme(ReadText(kSourceDir / "README.md"));
    // Keeps just the first cell, up to the second bar, so that options mentioned in a row's
    // explanation do not count as documented there.
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("| `--", 0) == 0) table += line.substr(0, line.find('|', 2)) + "\n";
    const std::set<std::string> documented = OptionsIn(table);
    // Catches a README that was not found or whose table changed its form; the rows would
    // otherwise be missing without a clear reason.
    ASSERT_GE(documented.size(), 15u) << table;
    EXPECT_EQ(OptionsIn(help.output), documented) << help.output;
    // Every option named is one the program takes.
    for (const std::string& name : documented) {
        std::string error;
        // Given alone, an option may well be refused for its missing value or for another it
        // depends on. What is ruled out is that the parser does not know it.
        runner::ParseOptions({name}, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << name;
    }
    for (const char* command : {"wait N", "wait-seconds S", "down X Y", "move X Y", "up X Y",
                                "tap X Y", "drag X1 Y1 X2 Y2 FRAMES", "key NAME", "click PATH",
                                "click-text PATH TEXT",
                                "screenshot FILE.png", "dump-scene FILE.json",
                                "dump-store FILE.json", "quit", "F12"})
        EXPECT_NE(help.output.find(command), std::string::npos) << command;
    EXPECT_NE(help.output.find("Exit status: 0"), std::string::npos);
}

TEST(RunnerOptions, RunScriptPassesWhatFollowsADoubleDashToTheProgram) {
    // scripts/run in a tree whose build step does nothing and whose program prints its arguments.
    TempDir dir;
    fs::create_directories(dir.path / "scripts");
    fs::create_directories(dir.path / "build/runner");
    // The real script runs from a copy, so the stubs written below take the place of the build
    // step and the program, and nothing is compiled.
    fs::copy_file(kSourceDir / "scripts/run", dir.path / "scripts/run");
    dir.Write("scripts/build", "#!/bin/sh\nexit 0\n");
    // The shell's printf repeats its format for each argument. The brackets show where one
    // argument ends, so a script that split or joined arguments would be noticed.
    dir.Write("build/runner/quova", "#!/bin/sh\nprintf '[%s]' \"$@\"\n");
    // Files written through a stream are not executable, and the script has to be able to start
    // both.
    fs::permissions(dir.path / "scripts/build", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(dir.path / "build/runner/quova", fs::perms::owner_all, fs::perm_options::add);
    struct Case {
        const char* args;
        const char* passed;
    };
    // One leading "--" is taken away and everything after it is passed on, a second "--" included.
    // Without a leading one all the arguments pass through.
    const Case cases[] = {
        {"-- --headless --frames 1", "[--headless][--frames][1]"},
        {"--headless", "[--headless]"},
        {"-- -- --headless", "[--][--headless]"},
    };
    for (const Case& c : cases) {
        const Result r = RunProgram((dir.path / "scripts/run").string(), c.args);
        EXPECT_EQ(r.code, 0) << c.args;
        EXPECT_EQ(r.output, c.passed) << c.args;
    }
}

// Checks the parser alone. Blank lines and comments count as lines: in the first row `jump` is the
// fourth line, after a command, a blank line and a note.
TEST(RunnerScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\n\n# note\njump 3\n", "s.txt:4: unknown command 'jump'"},
        {"tap 10\n", "s.txt:1: 'tap' takes 2 arguments, not 1"},
        {"click-text /Canvas\n", "s.txt:1: 'click-text' takes 2 arguments, not 1"},
        {"wait 1.5\n", "s.txt:1: 'wait' needs a whole, positive number of frames"},
        {"drag 0 0 10 10 0\n", "s.txt:1: 'drag' needs a whole, positive number of frames"},
        {"down x 3\n", "s.txt:1: 'down' needs numbers, not 'x'"},
        {"down nan 3\n", "s.txt:1: 'down' needs numbers, not 'nan'"},
        {"move 0 inf\n", "s.txt:1: 'move' needs numbers, not 'inf'"},
        {"key Space\n", "s.txt:1: unknown key 'Space'"},
        // Beyond these a frame count overflows or the pointer leaves every screen.
        {"wait 1e30\n", "s.txt:1: 'wait' needs a whole, positive number of frames, at most "
                        "10000000, not '1e30'"},
        {"wait 10000001\n", "s.txt:1: 'wait' needs a whole, positive number of frames"},
        {"wait -1\n", "s.txt:1: 'wait' needs a whole, positive number of frames"},
        {"wait-seconds 1e30\n",
         "s.txt:1: 'wait-seconds' needs a number of seconds from 0 to 100000, not '1e30'"},
        {"wait-seconds 100001\n", "s.txt:1: 'wait-seconds' needs a number of seconds"},
        {"wait-seconds -0.5\n", "s.txt:1: 'wait-seconds' needs a number of seconds"},
        {"drag 0 0 10 10 1e30\n", "s.txt:1: 'drag' needs a whole, positive number of frames, at "
                                  "most 100000, not '1e30'"},
        {"drag 0 0 10 10 100001\n", "s.txt:1: 'drag' needs a whole, positive number of frames"},
        {"tap 1e30 0\n",
         "s.txt:1: 'tap' needs coordinates from -1000000 to 1000000 pixels, not '1e30'"},
        {"drag 0 0 0 -1000001 5\n", "s.txt:1: 'drag' needs coordinates from -1000000 to 1000000 "
                                    "pixels, not '-1000001'"},
        {"wait 1\nup 0 2e6\n", "s.txt:2: 'up' needs coordinates"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner::ParseScript(c.text, "s.txt", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto ok = runner::ParseScript("wait 2 # two frames\ntap 1 2\nkey Return\nquit\n", "s", error);
    ASSERT_TRUE(ok) << error;
    // Four commands from four lines; the remark behind `wait 2` is cut off and does not count as
    // an argument.
    EXPECT_EQ(ok->commands.size(), 4u);
    // The bounds themselves are taken.
    ok = runner::ParseScript("wait 10000000\nwait-seconds 100000\ndrag -1000000 0 1000000 0 "
                             "100000\n",
                             "s", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->commands.size(), 3u);
    // A long word is cut short in the error line.
    EXPECT_FALSE(runner::ParseScript("jump" + std::string(5000, 'p') + "\n", "s", error));
    // The word has over 5000 letters. The whole message, with file name and line, must stay under
    // 100 characters.
    EXPECT_LT(error.size(), 100u) << error;
}

TEST(RunnerScript, NumbersOutOfRangeStopTheRunBeforeItStarts) {
    TempDir dir;
    // Taken as it was, the first never releases the pointer and the second waits no frame.
    for (const char* text : {"wait 1\ndrag 0 0 10 10 1e30\n", "wait 1\nwait-seconds 1e30\n"}) {
        const std::string script = dir.Write("s.txt", text);
        const Result r = RunGuarded(kFixture, "--headless --scene " + kCounterScene +
                                                  " --data-dir " + dir.path.string() +
                                                  " --script " + script);
        EXPECT_EQ(r.code, 2) << text << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(script + ":2: '"), std::string::npos) << r.output;
    }
}

TEST(RunnerScript, ErrorsAtRunTimeNameTheLineAndFail) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nclick /Canvas/Panel\n", ":2: no active object at /Canvas/Panel"},
        {"wait 1\nclick /Canvas\n", ":2: /Canvas is not a button"},
        {"screenshot a.png\n", ":1: no frame has been drawn yet"},
        {"wait 1\nscreenshot /nonexistent/a.png\n", ":2: cannot write /nonexistent/a.png"},
        {"dump-scene /nonexistent/dir/a.json\n", ":1: cannot write /nonexistent/dir/a.json"},
    };
    for (const Case& c : cases) {
        const std::string script = dir.Write("s.txt", c.script);
        const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene + " --data-dir " +
                                           dir.path.string() + " --script " + script);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(RunnerScene, MissingOrBrokenSceneIsOneErrorLine) {
    TempDir dir;
    // Valid JSON whose object has "nmae" where the other scenes have "name". The spelling is what
    // makes this scene broken, so it must stay.
    const std::string broken = dir.Write("broken.json", R"({"objects": [{"nmae": "A"}]})");
    for (const std::string& scene : {std::string("/nonexistent/none.json"), broken}) {
        const Result r = RunProgram(kFixture, "--headless --frames 1 --data-dir " + dir.path.string() +
                                           " --scene " + scene);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
    }
    // Without a display the window cannot open: one line pointing to --headless.
    const Result noDisplay = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                            kQuova, "--frames 1 --data-dir " + dir.path.string());
    // The x11 driver is named outright, so SDL cannot fall back on one that needs no display.
    // Failing to open a window ends with 2, unlike the broken scenes above.
    EXPECT_EQ(noDisplay.code, 2);
    EXPECT_EQ(Lines(noDisplay.output), 1) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos) << noDisplay.output;
}

// Scenes that once ended the program (an uncaught number overflow, a stack overflow on deep
// nesting): one line and exit code 1. Run under a memory and time limit in case that regresses.
TEST(RunnerScene, HostileScenesAreOneErrorLineAndExitOne) {
    TempDir dir;
    std::string deep = R"({"objects": [)";
    // Each round opens an object and an array, two levels of nesting, so 50000 rounds go about a
    // hundred times past the limit of 1000.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "L", "children": [)";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    deep += "]}";
    struct Case {
        std::string text;
        const char* message;
    };
    // The numbers fail at different stages. 1e400 is too large for a double, so the JSON parser
    // refuses it; 1e39 fits a double but not a float, whose largest value is about 3.4e38, and is
    // refused with the path of its field.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})",
         "not valid JSON: number overflow parsing '1e400'"},
        {deep, "JSON nested deeper than 1000 levels"},
        {R"({"objects": [{"name": "P",
             "components": [{"type": "ParticleEmitter", "burst": 1e30}]}]})",
         "/objects/0/components/0/burst: expected a whole number"},
        {R"({"objects": [{"name": "A", "layer": 1e39}]})", "/objects/0/layer"},
        {R"({"objects": [{"name": "B", "position": [1e39, 0, 0]}]})", "/objects/0/position"},
        {R"({"objects": [{"name": "C", "components": [{"type": "Canvas",
             "referenceResolution": [0, 0]}]}]})",
         "/objects/0/components/0/referenceResolution"},
    };
    for (const Case& c : cases) {
        const std::string scene = dir.Write("hostile.json", c.text);
        const Result r = RunGuarded(kFixture,
                                    "--headless --frames 1 --data-dir " + dir.path.string() +
                                        " --scene " + scene);
        // The output is cut to 2000 characters in reports because a message that quoted the nested
        // scene would fill the log.
        EXPECT_EQ(r.code, 1) << r.output.substr(0, 2000);
        EXPECT_EQ(Lines(r.output), 1) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output.substr(0, 2000);
    }
}

// Scenes that load but used to crash, hang or eat memory while they play: each plays its frames,
// drawing included, in bounded time and memory, and says what it refused in at most one line.
TEST(RunnerScene, HostilePlayEndsNormallyWithAtMostOneLine) {
    TempDir dir;
    const std::string camera =
        R"({"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";
    const std::string coin = R"("sprite": {"$sprite": "UI/Gold/Coin"})";
    // Adds the camera as the first object of every scene, without which these cases would not put
    // the drawing code to work.
    auto scene = [&](const std::string& objects) {
        return R"({"objects": [)" + camera + ", " + objects + "]}";
    };
    // Puts interface elements below a Canvas object; sprites and bodies go into the scene
    // directly.
    auto canvas = [&](const std::string& children) {
        return scene(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                     children + "]}");
    };
    std::string longText(16000, 'a');
    // Turns every eighth character into a space: 2000 words of seven letters, giving the text
    // layout many places to break a line.
    for (size_t i = 7; i < longText.size(); i += 8) longText[i] = ' ';
    struct Case {
        const char* name;
        std::string text;
        int lines;  // error lines expected
    };
    // Unlike the scenes refused on loading, these values fit their types. The rows with one error
    // line are bodies that are refused during play: 1e20 fits a float but is too far out for a
    // body, and a scale of 1e-30 leaves its box no size.
    const Case cases[] = {
        {"masked image anchored far away",
         canvas(R"({"name": "M", "components": [{"type": "RectTransform", "size": [200, 200]},
             {"type": "RectMask"}], "children": [{"name": "I", "position": [1e9, 1e9],
             "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", )" +
                coin + "}]}]}"),
         0},
        {"rotated mirrored sprite far away",
         scene(R"({"name": "S", "position": [1e9, 1e9, 0], "rotation": 30, "scale": [-1, 1, 1],
             "components": [{"type": "SpriteRenderer", )" + coin + "}]}"),
         0},
        {"huge image", canvas(R"({"name": "I", "components": [{"type": "RectTransform",
             "size": [30000, 30000]}, {"type": "Image", )" + coin + "}]}"),
         0},
        {"sprite at scale 100", scene(R"({"name": "S", "scale": 100, "rotation": 10,
             "components": [{"type": "SpriteRenderer", )" + coin + "}]}"),
         0},
        {"colour channels outside 0 to 1", scene(R"({"name": "S", "components": [
             {"type": "SpriteRenderer", "color": [5, -1, 0.5, 2], )" + coin + "}]}"),
         0},
        {"body far beyond the world", scene(R"({"name": "B", "position": [1e20, 0, 0],
             "components": [{"type": "Body2D", "kind": "Dynamic"},
             {"type": "CircleCollider2D", "radius": 0.5}]})"),
         1},
        {"shape scaled to nothing", scene(R"({"name": "B", "scale": 1e-30, "components": [
             {"type": "Body2D", "kind": "Dynamic"}, {"type": "BoxCollider2D", "size": [1, 1]}]})"),
         1},
        {"a long text", canvas(R"({"name": "T", "components": [{"type": "RectTransform",
             "size": [700, 1000]}, {"type": "Text", "text": ")" + longText + R"("}]})"),
         0},
    };
    for (const Case& c : cases) {
        const std::string file = dir.Write("hostile.json", c.text);
        const Result r = RunGuarded(kFixture,
                                    "--headless --frames 5 --data-dir " + dir.path.string() +
                                        " --scene " + file);
        // Refusing a single body does not end the run, so even the rows with an error line exit
        // with 0.
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.output.substr(0, 2000);
        int errors = 0;
        for (size_t at = r.output.find("error:"); at != std::string::npos;
             at = r.output.find("error:", at + 1))
            ++errors;
        EXPECT_EQ(errors, c.lines) << c.name << ": " << r.output.substr(0, 2000);
        // Leaves room for one line besides the counted errors. A message repeated in each of the
        // five frames would exceed it.
        EXPECT_LE(Lines(r.output), c.lines + 1) << c.name << ": " << r.output.substr(0, 2000);
    }
}

TEST(RunnerScreen, LandscapeDevicesDefaultToALandscapeScreen) {
    TempDir dir;
    struct Case {
        const char* args;
        int w, h;
    };
    // The device sets the default shape and --screen overrides it, even where the two disagree: a
    // TV given 750x1334 stays upright.
    const Case cases[] = {
        {"--entry-device TV", 1334, 750},
        {"--entry-device PhoneLandscape", 1334, 750},
        {"--entry-device PhonePortrait", 750, 1334},
        {"", 750, 1334},
        {"--entry-device TV --screen 800x600", 800, 600},
        {"--entry-device TV --screen 750x1334", 750, 1334},
    };
    const std::string shot = (dir.path / "a.png").string();
    const std::string script = dir.Write("s.txt", "wait 1\nscreenshot " + shot + "\n");
    for (const Case& c : cases) {
        // The same file name serves every row. Without this, a run that wrote nothing would be
        // measured by the picture of the row before.
        fs::remove(shot);
        const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene +
                                                  " --data-dir " + dir.path.string() +
                                                  " --script " + script + " " + c.args);
        ASSERT_EQ(r.code, 0) << c.args << ": " << r.output;
        const Picture p = LoadPicture(shot);
        EXPECT_EQ(p.w, c.w) << c.args;
        EXPECT_EQ(p.h, c.h) << c.args;
    }
}

TEST(RunnerWindow, InvisibleVideoDriverIsRefusedUnlessAskedFor) {
    TempDir dir;
    // No --headless here: each of these runs asks for a window.
    const std::string args = "--scene " + kCounterScene + " --frames 2 --data-dir " +
                             dir.path.string();
    // With no display SDL settles on its offscreen driver: a run nobody could see.
    // (A login session has XDG_RUNTIME_DIR; without it the display library adds a line of its own.)
    const Result fallback = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                       "XDG_RUNTIME_DIR=" +
                                           dir.path.string() + " " + kFixture,
                                       args);
    // Refused with 2, in one line that names the driver SDL chose and the option that would make
    // such a run deliberate.
    EXPECT_EQ(fallback.code, 2) << fallback.output;
    EXPECT_EQ(Lines(fallback.output), 1) << fallback.output;
    EXPECT_NE(fallback.output.find("\"offscreen\""), std::string::npos) << fallback.output;
    EXPECT_NE(fallback.output.find("--headless"), std::string::npos) << fallback.output;
    // Named in SDL_VIDEODRIVER, alone or in a list, it is what the player asked for.
    for (const char* drivers : {"offscreen", "x11,offscreen"}) {
        // In the list, x11 fails for want of a display and SDL goes on to offscreen. The very
        // driver refused above is accepted because it was named.
        const Result asked = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null "
                                        "SDL_VIDEODRIVER=" +
                                            std::string(drivers) + " " + kFixture,
                                        args);
        EXPECT_EQ(asked.code, 0) << drivers << ": " << asked.output;
    }
}

TEST(RunnerWindow, ScreenshotIsWrittenBeforeTheRunEnds) {
    // The skip leaves the test at once, so nothing below runs without the virtual display.
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "needs xvfb-run (Debian package xvfb)";
    TempDir dir;
    struct Case {
        const char* script;  // FILE stands for the screenshot's path
        const char* args;
    };
    // The last command, even with the frame budget spent, and before any frame was drawn.
    const Case cases[] = {
        {"wait 3\nscreenshot FILE\n", ""},
        {"wait 3\nscreenshot FILE\n", "--frames 3"},
        {"screenshot FILE\nquit\n", ""},
    };
    const std::string shot = (dir.path / "a.png").string();
    for (const Case& c : cases) {
        fs::remove(shot);
        std::string text = c.script;
        // Works on a copy of the row's text, since the path is known only at run time; each script
        // must contain FILE exactly once.
        text.replace(text.find("FILE"), 4, shot);
        const std::string script = dir.Write("s.txt", text);
        const Result r = RunWindowed(kFixture, "--scene " + kWorldScene + " --data-dir " +
                                                   dir.path.string() + " --script " + script +
                                                   " " + c.args);
        EXPECT_EQ(r.code, 0) << c.script << r.output;
        const Picture p = LoadPicture(shot);
        EXPECT_GT(p.w, 0) << c.script << "not written";
        // The colour is the camera's clear colour, so a match shows that the scene had been drawn
        // and the file is not a blank picture.
        EXPECT_EQ(p.corner, 0xBDE8FFu) << c.script;
    }
    // A screenshot that cannot be written is the script's error.
    const std::string script = dir.Write("s.txt", "wait 1\nscreenshot /nonexistent/a.png\n");
    const Result r = RunWindowed(kFixture, "--scene " + kWorldScene + " --data-dir " +
                                               dir.path.string() + " --script " + script);
    EXPECT_EQ(r.code, 1) << r.output;
    // RunWindowed returns the program's own output, so lines from xvfb-run do not disturb this
    // count.
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find(script + ":2: cannot write /nonexistent/a.png"), std::string::npos)
        << r.output;
}

TEST(RunnerScript, KeyF12SavesTheFrameAsTheWindowsKeyDoes) {
    TempDir dir;
    const std::string shot = (dir.path / "a.png").string();
    // No `wait` stands between the key and the screenshot, so both save the same frame and can be
    // compared.
    const std::string script = dir.Write("s.txt", "wait 2\nkey F12\nscreenshot " + shot + "\n");
    const std::string args = "--scene " + kWorldScene + " --data-dir " + dir.path.string() +
                             " --script " + script;
    // Used for the headless and the windowed run alike. A failed ASSERT leaves this lambda, not
    // the test, so the second run still takes place.
    const auto check = [&](const Result& r, const char* where) {
        ASSERT_EQ(r.code, 0) << where << ": " << r.output;
        const std::vector<fs::path> files = F12Files(dir.path);
        ASSERT_EQ(files.size(), 1u) << where << ": " << r.output;
        EXPECT_NE(r.output.find("screenshot " + files[0].filename().string()), std::string::npos)
            << r.output;
        // The frame F12 was pressed in, as large as the screenshot command's.
        const Picture f12 = LoadPicture(files[0]);
        const Picture named = LoadPicture(shot);
        EXPECT_GT(f12.w, 0) << where;
        EXPECT_EQ(f12.w, named.w) << where;
        EXPECT_EQ(f12.h, named.h) << where;
        EXPECT_EQ(f12.corner, 0xBDE8FFu) << where;
        // The next call expects exactly one file in the same folder, so this run's has to go.
        fs::remove(files[0]);
    };
    // F12 writes to the working directory, hence the cd; the windowed run gets the same folder as
    // its workDir.
    check(RunProgram("cd " + dir.path.string() + " && " + kFixture, "--headless " + args),
          "headless");
    if (HaveVirtualDisplay()) check(RunWindowed(kFixture, args, dir.path.string()), "window");
}

TEST(RunnerScene, DumpSceneShowsBehaviourFieldsAndDumpStoreThePendingWrites) {
    TempDir dir;
    // Two scene dumps one frame apart, after frames 12 and 13, catch a delayed call on either side
    // of its due time. The store is dumped while the program still runs.
    const std::string script = dir.Write(
        "s.txt", "wait 12\ndump-scene " + (dir.path / "a.json").string() + "\nwait 1\n" +
                     "dump-scene " + (dir.path / "b.json").string() + "\ndump-store " +
                     (dir.path / "store.json").string() + "\n");
    const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene + " --data-dir " +
                                       dir.path.string() + " --script " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    const json a = dir.Read("a.json");
    const json b = dir.Read("b.json");
    // The dump is an array of the scene's top objects in order: the counter first, the canvas with
    // its children second.
    const json& counter = a[0]["components"][0];
    EXPECT_EQ(counter["type"], "Fixture.Counter");
    EXPECT_EQ(counter["fields"]["mFrames"], 12);
    // Text outside ASCII must come through the scene, the field and the dump unchanged.
    EXPECT_EQ(counter["fields"]["mLabel"], "计数");
    // A field that refers to an object is dumped as that object's path.
    EXPECT_EQ(counter["fields"]["mTarget"], "/Canvas/Panel");
    // Due at 0.2 s = frame 13: not yet after 12 frames, done after 13.
    EXPECT_EQ(counter["fields"]["mPinged"], false);
    EXPECT_EQ(b[0]["components"][0]["fields"]["mPinged"], true);
    // Inactive objects appear in the dump too, with their state.
    EXPECT_EQ(a[1]["children"][0]["active"], false);
    EXPECT_EQ(a[1]["children"][0]["position"], json::parse("[1.0, 2.0, 0.0]"));
    const json store = dir.Read("store.json");
    EXPECT_EQ(store["Runs"], 1);
    // The run has not quit yet, so this value is still waiting to be written: the dump shows the
    // store as the program sees it, not as it is on disk.
    EXPECT_EQ(store["Unflushed"], "written at quit");
}

TEST(RunnerSettings, SurviveRestartsAndANormalQuitFlushes) {
    TempDir dir;
    // Both runs share this data folder, and that is all that connects them.
    const std::string args =
        "--headless --frames 3 --scene " + kCounterScene + " --data-dir " + dir.path.string();
    ASSERT_EQ(RunProgram(kFixture, args).code, 0);
    const std::string script = dir.Write("s.txt", "dump-store " + (dir.path / "s.json").string());
    ASSERT_EQ(RunProgram(kFixture, args + " --script " + script).code, 0);
    // The dump runs before the second start's first frame, so it shows the first run's store.
    const json store = dir.Read("s.json");
    EXPECT_EQ(store["Runs"], 1);
    EXPECT_EQ(store["Unflushed"], "written at quit");
}

TEST(RunnerSettings, TerminateSignalQuitsNormallyAndFlushes) {
    TempDir dir;
    const std::string args =
        "--headless --scene " + kCounterScene + " --data-dir " + dir.path.string();
    // With no frame count the program runs until it is stopped. The half second lets it start and
    // set its values before the signal arrives, and `wait` makes its exit status that of the whole
    // command.
    const std::string cmd = kFixture + " " + args + " > /dev/null 2>&1 & pid=$!; sleep 0.5; "
                            "kill -TERM $pid; wait $pid";
    // A program that let the signal kill it would give 143 here (128 + 15); 0 means that it caught
    // the signal and quit by itself.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string script = dir.Write("s.txt", "dump-store " + (dir.path / "s.json").string());
    // With 0 frames this run is there for its dump, so the value found must have been stored by
    // the run that was stopped.
    ASSERT_EQ(RunProgram(kFixture, args + " --frames 0 --script " + script).code, 0);
    EXPECT_EQ(dir.Read("s.json")["Unflushed"], "written at quit");
}

TEST(RunnerLog, ErrorLinesAlsoGoToTheLogFile) {
    TempDir dir;
    // The first line is sound and the second names an object the scene does not have, so the error
    // arises while the script runs.
    const std::string script = dir.Write("s.txt", "wait 2\nclick /Nothing\n");
    const std::string log = (dir.path / "run.log").string();
    const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene + " --data-dir " +
                                              dir.path.string() + " --script " + script +
                                              " --log " + log);
    EXPECT_EQ(r.code, 1);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The line in the log carries the same script name and line number as on the error output,
    // after the word "error: ".
    EXPECT_NE(text.str().find("error: " + script + ":2: no active object at /Nothing"),
              std::string::npos)
        << text.str();
}

TEST(RunnerFrameTimes, OneLineAFrameWithItsPartsAndTheLaunchTime) {
    TempDir dir;
    const std::string file = (dir.path / "times.txt").string();
    const Result r = RunProgram(kFixture, "--headless --frames 7 --scene " + kCounterScene +
                                              " --data-dir " + dir.path.string() +
                                              " --frame-times " + file);
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(file);
    std::string line;
    int frames = 0, launchLines = 0;
    double firstTotal = 0;
    // The file mixes two kinds of lines: four numbers for a frame, and notes that start with #.
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) {
            double launch = 0, clock = 0;
            // Two numbers read means that the fixed text up to the second one matched. Any other
            // note is passed over.
            if (std::sscanf(line.c_str(),
                            "# launch: %lf ms from main to the end of frame 0 (steady clock %lf s)",
                            &launch, &clock) != 2)
                continue;
            ++launchLines;
            // The frame lines are counted as they are read, so exactly one must have come before
            // this note.
            EXPECT_EQ(frames, 1) << "the launch line follows frame 0";
            EXPECT_GE(launch, firstTotal) << "the launch includes frame 0";
            EXPECT_GT(clock, 0);
            continue;
        }
        // Starts at -1 so that a value that was not read could not pass the check for zero or
        // more.
        double total = -1, logic = -1, physics = -1, drawing = -1;
        char extra = 0;
        // The last conversion catches anything after the fourth number: a line with extra text
        // gives 5 instead of 4. The space before it lets trailing blanks pass.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %lf %c", &total, &logic, &physics,
                              &drawing, &extra),
                  4)
            << line;
        // Times are in ms, so a microsecond is 0.001. Rounding shifts each of the four numbers by
        // at most 0.0005, 0.002 together, which stays within the 0.003 allowed below.
        EXPECT_TRUE(logic >= 0 && physics >= 0 && drawing >= 0) << line;
        // The parts cover the whole frame; each is rounded to a microsecond.
        EXPECT_NEAR(total, logic + physics + drawing, 0.003) << line;
        // Kept for the launch note that follows, whose time starts earlier and cannot be shorter
        // than this frame.
        if (frames == 0) firstTotal = total;
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(launchLines, 1);
}

TEST(RunnerSettings, KillBetweenFlushesKeepsTheLastFlush) {
    TempDir dir;
    const std::string args =
        "--headless --scene " + kCounterScene + " --data-dir " + dir.path.string();
    // Runs until killed: "Runs" was flushed at start, "Unflushed" never was.
    const std::string cmd = kFixture + " " + args + " > /dev/null 2>&1 & pid=$!; sleep 1; "
                            "kill -9 $pid; wait $pid";
    // The killed program leaves a status other than 0, so the one thing checked is that the shell
    // could be started; the proof is in the store read next.
    ASSERT_NE(std::system(cmd.c_str()), -1);
    const std::string script = dir.Write("s.txt", "dump-store " + (dir.path / "s.json").string());
    // The new start must also cope with a store whose program never closed it; code 0 shows that
    // it opens.
    const Result r = RunProgram(kFixture, args + " --frames 0 --script " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    const json store = dir.Read("s.json");
    // The first run's count had reached the disk before the kill.
    EXPECT_EQ(store["Runs"], 1);
    // Signal 9 cannot be caught, so the flush at quit never ran. The same key is present after the
    // terminate signal, which tells the two ways of ending apart.
    EXPECT_FALSE(store.contains("Unflushed"));
}

}  // namespace
