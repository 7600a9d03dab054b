// Two instances of the program on one data folder: the first holds the store for its life, the
// second runs in memory and can never overwrite what the first flushed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/store/store_files.h"

namespace engine::test {
namespace {

class TwoInstancesTest : public StoreFolderTest {};

// Waits for a byte on `fd`; false when the other side closed first.
bool Await(int fd) {
    char byte = 0;
    return read(fd, &byte, 1) == 1;
}

bool Signal(int fd) {
    return write(fd, "x", 1) == 1;
}

int ExitCode(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(TwoInstancesTest, SecondProcessRunsInMemoryAndNeverClobbersTheFirst) {
    {
        StoredSettings s(mPath);
        s.SetInt("gold", 10);
        s.SetInt("stars", 1);
        ASSERT_TRUE(s.Flush());
    }
    int toFirst[2], fromFirst[2];
    ASSERT_EQ(pipe(toFirst), 0);
    ASSERT_EQ(pipe(fromFirst), 0);
    pid_t first = fork();
    ASSERT_NE(first, -1);
    if (first == 0) {
        // The first instance: plays, flushes, and keeps running while the second starts.
        StoredSettings s(mPath);
        s.SetInt("gold", s.GetInt("gold") + 90);
        s.SetString("progress", "level 7");
        if (!s.Flush() || !Signal(fromFirst[1]) || !Await(toFirst[0])) _exit(1);
        s.SetInt("stars", 3);
        _exit(s.Flush() ? 0 : 2);
    }
    ASSERT_TRUE(Await(fromFirst[0]));

    pid_t second = fork();
    ASSERT_NE(second, -1);
    if (second == 0) {
        // The second instance, which would otherwise load gold 100 and flush its own stale view.
        LogCapture log;
        StoredSettings s(mPath);
        if (log.ErrorCount() != 1 || !log.Contains(mPath) ||
            !log.Contains("another instance of the program holds it")) {
            _exit(10);
        }
        if (!s.All().empty()) _exit(11);
        s.SetInt("gold", 0);
        s.SetString("progress", "level 1");
        s.DeleteKey("stars");
        if (s.Flush() || !s.HasPendingWrites() || s.GetInt("gold", -1) != 0) _exit(12);
        if (log.ErrorCount() != 1) _exit(13);
        _exit(0);
    }
    EXPECT_EQ(ExitCode(second), 0) << "10: no clear refusal, 11: loaded values, 12: flushed, "
                                      "13: more lines";
    EXPECT_EQ(RawDb(mPath).Text("SELECT group_concat(key || '=' || value, ' ') FROM"
                                " (SELECT * FROM settings ORDER BY key)"),
              "gold=100 progress=level 7 stars=1");

    // The first goes on flushing after the second's run, then quits; a new instance gets the store.
    ASSERT_TRUE(Signal(toFirst[1]));
    EXPECT_EQ(ExitCode(first), 0);
    for (int fd : {toFirst[0], toFirst[1], fromFirst[0], fromFirst[1]}) close(fd);
    EXPECT_EQ(StoredValues(mPath), (Values{{"gold", int64_t(100)},
                                           {"progress", std::string("level 7")},
                                           {"stars", int64_t(3)}}));
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(TwoInstancesTest, KilledHolderFreesTheStore) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        StoredSettings s(mPath);
        s.SetInt("gold", 7);
        if (!s.Flush() || !Signal(ready[1])) _exit(1);
        pause();
        _exit(0);
    }
    ASSERT_TRUE(Await(ready[0]));
    {
        StoredSettings refused(mPath);
        EXPECT_TRUE(refused.All().empty());
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    }
    kill(holder, SIGKILL);
    EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
    close(ready[0]);
    close(ready[1]);
    mLog.Clear();
    StoredSettings s(mPath);
    EXPECT_EQ(s.GetInt("gold"), 7);
    s.SetInt("gold", 8);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(TwoInstancesTest, SecondStoreInOneProcessIsRefusedUntilTheFirstCloses) {
    auto first = std::make_unique<StoredSettings>(mPath);
    first->SetInt("gold", 50);
    ASSERT_TRUE(first->Flush());
    {
        StoredSettings second(mPath);
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
        EXPECT_TRUE(mLog.Contains("another instance")) << mLog.Text();
        second.SetInt("gold", 1);
        EXPECT_FALSE(second.Flush());
    }
    // The refused store's end does not free the first's hold.
    {
        StoredSettings third(mPath);
        EXPECT_TRUE(third.All().empty());
        EXPECT_EQ(mLog.ErrorCount(), 2) << mLog.Text();
    }
    first->SetInt("gold", 60);
    EXPECT_TRUE(first->Flush());
    first.reset();
    EXPECT_EQ(StoredValues(mPath), (Values{{"gold", int64_t(60)}}));
    EXPECT_EQ(mLog.ErrorCount(), 2) << mLog.Text();
    EXPECT_TRUE(fs::exists(mPath + ".lock"));
}

}  // namespace
}  // namespace engine::test
