// The program from the outside: options, scripts, dumps and stored settings across runs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runner/options.h"
#include "runner/script.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int code;
    std::string output;  // stdout and stderr
};

Result RunProgram(const std::string& program, const std::string& args) {
    const std::string cmd = program + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("quova-run-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++));
    static inline int counter = 0;
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
    json Read(const std::string& name) const {
        std::ifstream in(path / name);
        return json::parse(in);
    }
};

const std::string kQuova = QUOVA_BIN;
const std::string kFixture = QUOVA_FIXTURE_BIN;
const std::string kCounterScene = std::string(QUOVA_FIXTURES) + "/scenes/Counter.json";

TEST(RunnerOptions, BadArgumentsAreOneLineAndExitTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --frames ten", "--frames needs a whole number of frames, not 'ten'"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --screen 750", "--screen needs WIDTHxHEIGHT"},
        {"--headless --dt 0", "--dt needs seconds between 0 and 1"},
        {"--headless --entry Mini", "--entry needs TYPE/NAME (such as Mini/Pea) or *"},
        {"--headless --seed -1", "--seed needs a whole number"},
        {"--headless --fast", "unknown option '--fast'"},
        {"--headless --script /nonexistent/s.txt", "cannot read script /nonexistent/s.txt"},
    };
    for (const Case& c : cases) {
        const Result r = RunProgram(kQuova, c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(RunnerOptions, ParsesEveryOption) {
    std::string error;
    auto o = runner::ParseOptions(
        {"--headless", "--frames", "5", "--dt", "0.02", "--screen", "1334x750", "--data-dir",
         "saves/here", "--lang", "fr_FR", "--seed", "7", "--entry-device", "TV", "--entry",
         "Mini/Pea", "--no-mouse-touch"},
        error);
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
    EXPECT_EQ(runner::SystemLanguage("fr_FR"), "fr_FR");
}

TEST(RunnerScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\n\n# note\njump 3\n", "s.txt:4: unknown command 'jump'"},
        {"tap 10\n", "s.txt:1: 'tap' takes 2 arguments, not 1"},
        {"wait 1.5\n", "s.txt:1: 'wait' needs a whole, positive number of frames"},
        {"drag 0 0 10 10 0\n", "s.txt:1: 'drag' needs a whole, positive number of frames"},
        {"down x 3\n", "s.txt:1: 'down' needs numbers, not 'x'"},
        {"key Space\n", "s.txt:1: unknown key 'Space'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner::ParseScript(c.text, "s.txt", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto ok = runner::ParseScript("wait 2 # two frames\ntap 1 2\nkey Return\nquit\n", "s", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->commands.size(), 4u);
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
    EXPECT_EQ(noDisplay.code, 2);
    EXPECT_EQ(Lines(noDisplay.output), 1) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos) << noDisplay.output;
}

TEST(RunnerScene, DumpSceneShowsBehaviourFieldsAndDumpStoreThePendingWrites) {
    TempDir dir;
    const std::string script = dir.Write(
        "s.txt", "wait 12\ndump-scene " + (dir.path / "a.json").string() + "\nwait 1\n" +
                     "dump-scene " + (dir.path / "b.json").string() + "\ndump-store " +
                     (dir.path / "store.json").string() + "\n");
    const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene + " --data-dir " +
                                       dir.path.string() + " --script " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    const json a = dir.Read("a.json");
    const json b = dir.Read("b.json");
    const json& counter = a[0]["components"][0];
    EXPECT_EQ(counter["type"], "Fixture.Counter");
    EXPECT_EQ(counter["fields"]["mFrames"], 12);
    EXPECT_EQ(counter["fields"]["mLabel"], "计数");
    EXPECT_EQ(counter["fields"]["mTarget"], "/Canvas/Panel");
    // Due at 0.2 s = frame 13: not yet after 12 frames, done after 13.
    EXPECT_EQ(counter["fields"]["mPinged"], false);
    EXPECT_EQ(b[0]["components"][0]["fields"]["mPinged"], true);
    EXPECT_EQ(a[1]["children"][0]["active"], false);
    EXPECT_EQ(a[1]["children"][0]["position"], json::parse("[1.0, 2.0, 0.0]"));
    const json store = dir.Read("store.json");
    EXPECT_EQ(store["Runs"], 1);
    EXPECT_EQ(store["Unflushed"], "written at quit");
}

TEST(RunnerSettings, SurviveRestartsAndANormalQuitFlushes) {
    TempDir dir;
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
    const std::string cmd = kFixture + " " + args + " > /dev/null 2>&1 & pid=$!; sleep 0.5; "
                            "kill -TERM $pid; wait $pid";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string script = dir.Write("s.txt", "dump-store " + (dir.path / "s.json").string());
    ASSERT_EQ(RunProgram(kFixture, args + " --frames 0 --script " + script).code, 0);
    EXPECT_EQ(dir.Read("s.json")["Unflushed"], "written at quit");
}

TEST(RunnerLog, ErrorLinesAlsoGoToTheLogFile) {
    TempDir dir;
    const std::string script = dir.Write("s.txt", "wait 2\nclick /Nothing\n");
    const std::string log = (dir.path / "run.log").string();
    const Result r = RunProgram(kFixture, "--headless --scene " + kCounterScene + " --data-dir " +
                                              dir.path.string() + " --script " + script +
                                              " --log " + log);
    EXPECT_EQ(r.code, 1);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("error: " + script + ":2: no active object at /Nothing"),
              std::string::npos)
        << text.str();
}

TEST(RunnerSettings, KillBetweenFlushesKeepsTheLastFlush) {
    TempDir dir;
    const std::string args =
        "--headless --scene " + kCounterScene + " --data-dir " + dir.path.string();
    // Runs until killed: "Runs" was flushed at start, "Unflushed" never was.
    const std::string cmd = kFixture + " " + args + " > /dev/null 2>&1 & pid=$!; sleep 1; "
                            "kill -9 $pid; wait $pid";
    ASSERT_NE(std::system(cmd.c_str()), -1);
    const std::string script = dir.Write("s.txt", "dump-store " + (dir.path / "s.json").string());
    const Result r = RunProgram(kFixture, args + " --frames 0 --script " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    const json store = dir.Read("s.json");
    EXPECT_EQ(store["Runs"], 1);
    EXPECT_FALSE(store.contains("Unflushed"));
}

}  // namespace
