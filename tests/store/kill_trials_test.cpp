// A store's writer killed with SIGKILL at random moments: every flush it acknowledged must be on
// disk afterwards, as one whole flush.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "tests/store/fault_vfs.h"
#include "tests/store/store_files.h"

namespace engine::test {
namespace {

constexpr int kNumbers = 40;

// Generation g of the store: every key says g, a text whose length (so the pages a flush writes)
// changes with g, and a key present only in odd generations.
std::string Text(int g) {
    return std::string(size_t(50 + (g * 733) % 6000), char('a' + g % 26));
}

void WriteGeneration(StoredSettings& s, int g) {
    s.SetInt("gen", g);
    for (int i = 0; i < kNumbers; ++i) s.SetInt("n" + std::to_string(i), g);
    s.SetString("text", Text(g));
    if (g % 2) {
        s.SetInt("odd", g);
    } else {
        s.DeleteKey("odd");
    }
}

// The generation the store holds, or -1 (with a failure) when its keys disagree.
int ReadGeneration(const StoredSettings& s) {
    int g = s.GetInt("gen", 0);
    if (g == 0) {
        EXPECT_TRUE(s.All().empty()) << "keys without a generation";
        return s.All().empty() ? 0 : -1;
    }
    bool whole = s.All().size() == size_t(kNumbers + 2 + g % 2) && s.GetString("text") == Text(g) &&
                 s.GetInt("odd", 0) == (g % 2 ? g : 0);
    for (int i = 0; i < kNumbers; ++i) whole = whole && s.GetInt("n" + std::to_string(i)) == g;
    EXPECT_TRUE(whole) << "generation " << g << " is mixed with another";
    return whole ? g : -1;
}

// Writes generations after the stored one, flushing each, until killed; sends the generation it
// started from, then each one whose flush returned true.
[[noreturn]] void Writer(const std::string& path, int out) {
    FaultVfs vfs;
    vfs.Set({FaultVfs::Op::SkipSync});
    StoredSettings s(path);
    int g = s.GetInt("gen", 0);
    if (write(out, &g, sizeof g) != sizeof g) _exit(3);
    for (int i = 0; i < 100000; ++i) {
        WriteGeneration(s, ++g);
        if (!s.Flush()) _exit(2);
        if (write(out, &g, sizeof g) != sizeof g) _exit(3);
    }
    _exit(0);
}

class KillTrialsTest : public StoreFolderTest {};

TEST_F(KillTrialsTest, EveryAcknowledgedFlushSurvivesKill9) {
    constexpr int kTrials = 200;
    // QUOVA_STORE_SEED repeats another run's kill times.
    const char* seedText = std::getenv("QUOVA_STORE_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 20240611u;
    std::mt19937 random(seed);
    // The kills fall from before the first flush to a few flushes in.
    std::uniform_int_distribution<int> delayUs(0, 6000);
    const std::string journal = mPath + "-journal";

    int expected = 0;  // the generation on disk after the last trial
    int losses = 0, midFlush = 0, inFlight = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed));
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(acks[0]);
            Writer(mPath, acks[1]);
        }
        close(acks[1]);
        int started = -1;
        bool ready = read(acks[0], &started, sizeof started) == sizeof started;
        if (ready) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::vector<int> acked;
        for (int g; read(acks[0], &g, sizeof g) == sizeof g;) acked.push_back(g);
        close(acks[0]);
        ASSERT_TRUE(ready) << "the writer stopped before it opened the store, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer's flush failed, status " << status;
        ASSERT_EQ(started, expected) << "the writer did not start from the stored generation";
        if (fs::exists(journal)) ++midFlush;

        const int lastAcked = acked.empty() ? expected : acked.back();
        StoredSettings s(mPath);
        const int found = ReadGeneration(s);
        if (found == lastAcked + 1) {
            ++inFlight;
        } else if (found != lastAcked) {
            ++losses;
            ADD_FAILURE() << "found generation " << found << ", last acknowledged " << lastAcked;
        }
        expected = found;
        std::string why;
        EXPECT_TRUE(s.CheckIntegrity(why)) << why;
        if (HasFailure()) break;
    }
    std::cout << "kill -9 trials: " << kTrials << ", lost acknowledged flushes: " << losses
              << ", killed inside a flush: " << midFlush
              << ", found the unacknowledged flush in flight: " << inFlight
              << ", generations written: " << expected << "\n";
    EXPECT_EQ(losses, 0);
    EXPECT_GT(midFlush, 0) << "no kill landed inside a flush";
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

}  // namespace
}  // namespace engine::test
