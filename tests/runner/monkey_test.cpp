// The soak's checks on their own (memory, focus, frame time, the store), its options, and its
// schedule from the outside: the same seed feeds the same input, another seed other input.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runner/focus_check.h"
#include "runner/frame_budget.h"
#include "runner/memory_check.h"
#include "runner/options.h"
#include "runner/store_integrity.h"

namespace {

namespace fs = std::filesystem;
// One binary megabyte, 1048576 bytes. Samples and limits below are multiples of it, so expected
// limits can be compared exactly.
constexpr size_t kMb = 1u << 20;

// Sample is used in two phases: until EndWarmUp it gathers the baseline, after it each sample is
// held against Limit(). The limit is the baseline plus the larger of the fixed slack and the
// fraction: 200 + max(8, 20) = 220 MB.
TEST(MonkeyMemory, WarmUpSetsTheBaselineAndGrowthPastTheToleranceFails) {
    runner::MemoryCheck check(8 * kMb, 0.10);
    std::string error;
    // The warm-up's samples may climb as they like; its highest, 200 MB, is the baseline.
    for (size_t mb : {120, 200, 150}) EXPECT_TRUE(check.Sample(mb * kMb, error));
    check.EndWarmUp();
    EXPECT_EQ(check.Limit(), 220 * kMb) << "10% of 200 MB is more than 8 MB";
    EXPECT_TRUE(check.Sample(219 * kMb, error)) << error;
    // A sample equal to the limit still passes; the first to fail is the one above it.
    EXPECT_TRUE(check.Sample(220 * kMb, error)) << error;
    // A leak: each way home a little more, until the limit is passed.
    bool failed = false;
    // Stopping at the first failure keeps its message in `error`. 221 MB is the first value above
    // the limit of 220, and the message below must name it; the bound of 240 merely ends the loop
    // if no sample fails.
    for (size_t mb = 221; mb < 240 && !failed; ++mb) failed = !check.Sample(mb * kMb, error);
    EXPECT_TRUE(failed);
    EXPECT_NE(error.find("memory grows: 221.0 MB"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // Here 10% of 20 MB is 2 MB, less than the fixed 8, so the limit is 20 + 8 = 28 MB.
    runner::MemoryCheck small(8 * kMb, 0.10);
    EXPECT_TRUE(small.Sample(20 * kMb, error));
    small.EndWarmUp();
    EXPECT_EQ(small.Limit(), 28 * kMb) << "the fixed slack where 10% is less";
    EXPECT_GT(runner::MemoryCheck::ResidentBytes(), kMb) << "this process's own resident size";
}

// FocusCheck sees one count a frame. One focused item is right, -1 (no table current) is accepted
// for as long as it lasts, and 0 or 2 is accepted only within the grace.
TEST(MonkeyFocus, TwoFocusedItemsOrNoneForLongerThanTheGraceFail) {
    struct Case {
        const char* what;
        std::vector<int> counts;  // one a frame
        bool passes;
    };
    const Case cases[] = {
        {"one focused item throughout", std::vector<int>(100, 1), true},
        {"no table current", std::vector<int>(100, -1), true},
        {"a push landing late: none for a few frames", {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}, true},
        {"two focused items that stay", std::vector<int>(40, 2), false},
        {"a stuck focus: a table shows but its item does not", std::vector<int>(40, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grace is 30 frames. The failing cases hold their wrong count for 40 frames, the late
        // push for 6; changing the grace means revisiting those lengths.
        runner::FocusCheck check(30);
        std::string error;
        bool ok = true;
        // After a failed Observe the && skips the remaining frames, so `error` still holds the
        // first failure's message when it is checked.
        for (int n : c.counts) ok = ok && check.Observe(n, "Dashboard", error);
        EXPECT_EQ(ok, c.passes) << error;
        if (!c.passes) {
            EXPECT_NE(error.find("exactly one"), std::string::npos) << error;
        }
    }
}

TEST(MonkeyFrameBudget, LoadingFramesAreApartAndSlowWorkOrAStutterFails) {
    // Where the limits are not enforced, Check returns true even for a run over them. The failing
    // cases therefore expect !enforced and look at the message only when enforced; the counters
    // are expected to be the same either way.
    const bool enforced = runner::FrameBudget::Enforced();
    std::string error;
    // Frame takes the whole frame's ms, the ms of work outside drawing, and whether the frame was
    // loading.
    auto frames = [](runner::FrameBudget& budget, int n, double ms) {
        for (int i = 0; i < n; ++i) budget.Frame(ms, 1.0, false);
    };
    {
        runner::FrameBudget budget;
        frames(budget, 50, 4.0);
        budget.Frame(120.0, 110.0, true);  // a game's first frame
        EXPECT_TRUE(budget.Check("Lotus", 16.7, error)) << error;
        EXPECT_EQ(budget.Loading(), 1);
        EXPECT_DOUBLE_EQ(budget.WorstLoadingMs(), 120.0);
        EXPECT_DOUBLE_EQ(budget.WorstSteadyMs(), 4.0);
        // All the steady frames took 4.0 ms, yet 4.25 is expected: the median is an approximation,
        // not one of the samples.
        EXPECT_DOUBLE_EQ(budget.MedianSteadyMs(), 4.25);
        EXPECT_EQ(budget.OverBudget(), 0);
        // One frame over the budget and twice the frames around it: a stutter, told once the
        // frames after it are in.
        frames(budget, 10, 4.0);
        budget.Frame(17.5, 2.0, false);
        EXPECT_EQ(budget.OverBudget(), 1);
        // The slow frame counts as over budget at once, but as a stutter only after later frames
        // exist to compare it with; the four that follow are enough.
        EXPECT_EQ(budget.Stutters(16.7), 0);
        frames(budget, 4, 4.0);
        EXPECT_EQ(budget.Stutters(16.7), 1);
        EXPECT_EQ(budget.Check("Lotus", 16.7, error), !enforced);
        if (enforced) {
            // The 65 are the steady frames: 50 + 10 + 1 + 4. The loading frame is left out of the
            // total.
            EXPECT_NE(error.find("Lotus stuttered: 1 of 65"), std::string::npos) << error;
        }
        // A shared machine's limit lets it pass, a hang not; the frames over the budget count.
        error.clear();
        EXPECT_TRUE(budget.Check("Lotus", 1000, error)) << error;
        budget.Frame(1500.0, 3.0, false);
        frames(budget, 4, 4.0);
        EXPECT_EQ(budget.Check("Lotus", 1000, error), !enforced);
        // The 17.5 and the 1500 ms frames. The count stays tied to the budget itself, not to the
        // limit of 1000 handed to Check.
        EXPECT_EQ(budget.OverBudget(), 2);
    }
    {
        // A screen that costs more throughout (a panel over the game, drawn in software) is no
        // stutter, however its frames compare with the game's others; work over the limit fails
        // whatever the drawing.
        runner::FrameBudget budget;
        frames(budget, 40, 2.0);
        // These run from 19.0 to 21.0 ms in steps of 0.5, so all 100 are over the budget but none
        // takes twice as long as its slow neighbours.
        for (int i = 0; i < 100; ++i) budget.Frame(19.0 + (i % 5) * 0.5, 1.5, false);
        frames(budget, 40, 2.0);
        EXPECT_TRUE(budget.Check("Pond", 16.7, error)) << error;
        EXPECT_EQ(budget.Stutters(16.7), 0);
        EXPECT_EQ(budget.OverBudget(), 100);
        // No frames follow this one, so it is not judged as a stutter; it fails because its 17.0
        // ms of work exceeds the limit of 16.7.
        budget.Frame(21.0, 17.0, false);
        EXPECT_EQ(budget.Check("Pond", 16.7, error), !enforced);
        if (enforced) {
            EXPECT_NE(error.find("spent 17.0 ms of CPU time outside its drawing"), std::string::npos)
                << error;
        }
    }
}

TEST(MonkeyStore, TheIntegrityCheckPassesASoundFileAndFailsADamagedOne) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("quova-monkey-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "settings.sqlite").string();
    std::string error;
    EXPECT_TRUE(runner::CheckStoreIntegrity(file, error)) << "no file: the store ran in memory";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 400 rows of 500 digits make about 200 kB of values, so the table spans many pages and the
    // overwritten ones below are in use.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 400) INSERT INTO settings SELECT 'k' || i, "
                           "printf('%0500d', i) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the check and before the overwrite, so the file is complete and no open
    // connection holds older pages in its cache.
    sqlite3_close(db);
    EXPECT_TRUE(runner::CheckStoreIntegrity(file, error)) << error;

    // Garbage over the pages after the first two: the header still reads, the tree does not.
    {
        // Opening for both reading and writing keeps the file's contents; `out` alone would empty
        // it. The stream closes at the end of this block, which puts the junk in the file before
        // the check reads it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // With SQLite's default page size of 4096 bytes this skips pages 1 and 2, and the junk
        // covers pages 3 to 6.
        f.seekp(4096 * 2);
        const std::string junk(4096 * 4, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    error.clear();
    EXPECT_FALSE(runner::CheckStoreIntegrity(file, error));
    EXPECT_NE(error.find("store: "), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    fs::remove_all(dir);
}

TEST(MonkeyOptions, TheSoakNeedsItsSeedMinutesAndHeadlessAndNoScript) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // "" when the arguments are sound
    };
    const Case cases[] = {
        {{"--headless", "--monkey", "7", "--minutes", "0.5"}, ""},
        {{"--headless", "--monkey", "7"}, "--monkey needs --minutes N"},
        {{"--headless", "--minutes", "1"}, "--minutes needs --monkey SEED"},
        {{"--monkey", "7", "--minutes", "1"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "x", "--minutes", "1"}, "--monkey needs a whole number seed"},
        {{"--headless", "--monkey", "1", "--minutes", "0"}, "--minutes needs minutes above 0"},
        {{"--headless", "--monkey", "1", "--minutes", "nan"}, "--minutes needs minutes above 0"},
        {{"--headless", "--monkey", "1", "--minutes", "99999"}, "--minutes needs minutes above 0"},
        {{"--headless", "--monkey", "1", "--minutes", "1", "--script", "s.txt"},
         "--monkey and --script both feed the input"},
        {{"--headless", "--monkey", "1", "--minutes", "1", "--frame-limit", "0"},
         "--frame-limit needs ms above 0"},
        {{"--headless", "--frame-limit", "20"}, "--frame-limit needs --monkey SEED"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = runner::ParseOptions(c.args, error);
        SCOPED_TRACE(c.args[1]);
        // An empty message marks the sound case, which is held to seed 7 and 0.5 minutes; another
        // sound row would have to use the same values.
        if (*c.error == 0) {
            ASSERT_TRUE(o) << error;
            EXPECT_EQ(*o->monkeySeed, 7u);
            EXPECT_DOUBLE_EQ(o->monkeyMinutes, 0.5);
        } else {
            EXPECT_FALSE(o);
            // Compares the start of the message only, so a row may leave out its tail.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    EXPECT_NE(runner::HelpText().find("--monkey SEED"), std::string::npos);
}

// A soak of a fixed number of frames (the wall time far away), its summary's events line.
std::string EventsOfRun(uint64_t seed, const std::string& device) {
    const fs::path dir =
        fs::temp_directory_path() / ("quova-monkey-run-" + std::to_string(getpid()) + device);
    // A store left by an earlier run could change what the soak does, so each run starts without a
    // data folder.
    fs::remove_all(dir);
    // The 900 frames end the run long before the 30 minutes do. A run ended by the clock would
    // feed more or less input depending on the machine's speed, and equal seeds could differ.
    const std::string cmd = std::string(QUOVA_BIN) + " --headless --screen 375x667 --frames 900 " +
                            "--entry-device " + device + " --monkey " + std::to_string(seed) +
                            " --minutes 30 --data-dir " + dir.string() + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
    // The exit status is not looked at. A run that broke off shows by its missing summary, which
    // is returned as a text the caller's first assertion refuses.
    pclose(pipe);
    fs::remove_all(dir);
    const size_t at = out.find("monkey: events:");
    return at == std::string::npos ? "no summary in: " + out : out.substr(at, out.find('\n', at) - at);
}

TEST(MonkeySchedule, TheSameSeedFeedsTheSameInputAndAnotherSeedOther) {
    for (const char* device : {"PhonePortrait", "TV"}) {
        SCOPED_TRACE(device);
        const std::string first = EventsOfRun(11, device);
        // Checked before the comparison: two runs that both failed in the same way would return
        // equal texts and pass as the same input.
        ASSERT_EQ(first.rfind("monkey: events:", 0), 0u) << first;
        EXPECT_EQ(EventsOfRun(11, device), first);
        EXPECT_NE(EventsOfRun(12, device), first);
    }
}

}  // namespace
