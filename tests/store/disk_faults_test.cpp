// Writes, syncs and opens refused under the store through a fault-injecting VFS: each fault is
// one error line, the game keeps its values, and the first flush after the fault writes them.

#include <vector>

#include "tests/store/fault_vfs.h"
#include "tests/store/store_files.h"

namespace engine::test {
namespace {

using Op = FaultVfs::Op;

struct FlushFault {
    const char* name;
    FaultVfs::Fault fault;
    const char* says;  // in the error line
};

void PrintTo(const FlushFault& c, std::ostream* out) {
    *out << c.name;
}

// Enough rows that a flush writes several pages of journal and file.
Values Baseline() {
    Values v;
    for (int i = 0; i < 200; ++i) v["level." + std::to_string(i)] = int64_t(i);
    v["gold"] = int64_t(120);
    v["name"] = std::string(3000, 'n');
    return v;
}

void Apply(StoredSettings& s, const Values& values) {
    for (const auto& [key, value] : values) {
        if (const int64_t* n = std::get_if<int64_t>(&value)) {
            s.SetInt(key, int(*n));
        } else {
            s.SetString(key, std::get<std::string>(value));
        }
    }
}

class FlushFaultTest : public StoreFolderTest, public ::testing::WithParamInterface<FlushFault> {
protected:
    FaultVfs mVfs;
};

TEST_P(FlushFaultTest, FailsWholeKeepsValuesAndTheNextFlushWritesThem) {
    const Values before = Baseline();
    Values after = before;
    {
        StoredSettings s(mPath);
        Apply(s, before);
        ASSERT_TRUE(s.Flush());

        // Changes on every page, a deletion and a new key.
        for (int i = 0; i < 200; ++i) after["level." + std::to_string(i)] = int64_t(1000 + i);
        after["gold"] = int64_t(95);
        after.erase("name");
        after["new"] = std::string(5000, 'w');
        Apply(s, after);
        s.DeleteKey("name");

        mVfs.Set(GetParam().fault);
        EXPECT_FALSE(s.Flush());
        EXPECT_FALSE(s.Flush());
        EXPECT_GT(mVfs.Failed(), 0) << "the fault was never reached";
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
        EXPECT_TRUE(mLog.Contains(mPath)) << mLog.Text();
        EXPECT_TRUE(mLog.Contains(GetParam().says)) << mLog.Text();
        EXPECT_TRUE(s.HasPendingWrites());
        EXPECT_EQ(s.All(), after);
        EXPECT_EQ(s.GetInt("gold"), 95);

        // The file still holds the last good flush (SQLite rolls back what the failed one left).
        mVfs.Set({});
        EXPECT_EQ(RawDb(mPath).Text("SELECT value FROM settings WHERE key = 'gold'"), "120");
        EXPECT_EQ(RawDb(mPath).Text("PRAGMA integrity_check"), "ok");

        EXPECT_TRUE(s.Flush());
        EXPECT_FALSE(s.HasPendingWrites());
        EXPECT_TRUE(mLog.Contains("settings are written again to " + mPath)) << mLog.Text();
        std::string why;
        EXPECT_TRUE(s.CheckIntegrity(why)) << why;
    }
    EXPECT_EQ(StoredValues(mPath), after);
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
}

constexpr int kDb = FaultVfs::kMainDb;
constexpr int kJournal = FaultVfs::kJournal;

INSTANTIATE_TEST_SUITE_P(
    StoredSettings, FlushFaultTest,
    ::testing::Values(
        FlushFault{"DiskFullWritingJournal", {Op::Write, kJournal, SQLITE_FULL}, "full"},
        // The journal is synced and some pages are already in the file when the disk fills.
        FlushFault{"DiskFullMidFile", {Op::Write, kDb, SQLITE_FULL, 2}, "full"},
        FlushFault{"WriteErrorJournal", {Op::Write, kJournal, SQLITE_IOERR_WRITE}, "I/O error"},
        FlushFault{"WriteErrorMidFile", {Op::Write, kDb, SQLITE_IOERR_WRITE, 3}, "I/O error"},
        FlushFault{"SyncErrorJournal", {Op::Sync, kJournal, SQLITE_IOERR_FSYNC}, "I/O error"},
        // Every page is written; only the sync before the journal goes fails.
        FlushFault{"SyncErrorFile", {Op::Sync, kDb, SQLITE_IOERR_FSYNC}, "I/O error"},
        // A read-only folder: no journal can be made beside the file.
        FlushFault{"JournalRefused", {Op::Open, kJournal, SQLITE_CANTOPEN}, "unable to open"}),
    [](const ::testing::TestParamInfo<FlushFault>& info) { return info.param.name; });

class OpenFaultTest : public StoreFolderTest {
protected:
    FaultVfs mVfs;
};

TEST_F(OpenFaultTest, FileOpenedReadOnlyIsWrittenOnceItCanBe) {
    {
        StoredSettings s(mPath);
        s.SetInt("gold", 120);
        ASSERT_TRUE(s.Flush());
    }
    mVfs.Set({Op::OpenReadOnly, kDb});
    StoredSettings s(mPath);
    EXPECT_EQ(s.GetInt("gold"), 120);
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
    s.SetInt("gold", 80);
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("readonly")) << mLog.Text();
    EXPECT_EQ(s.GetInt("gold"), 80);
    EXPECT_TRUE(s.HasPendingWrites());

    mVfs.Set({});
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.HasPendingWrites());
    EXPECT_EQ(RawDb(mPath).Text("SELECT value FROM settings WHERE key = 'gold'"), "80");
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
}

TEST_F(OpenFaultTest, RefusedOpenRunsInMemoryAndLeavesTheFileAlone) {
    {
        StoredSettings s(mPath);
        s.SetInt("gold", 120);
        ASSERT_TRUE(s.Flush());
    }
    const std::string bytes = ReadBytes(mPath);
    mVfs.Set({Op::Open, kDb, SQLITE_CANTOPEN});
    {
        StoredSettings s(mPath);
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
        EXPECT_TRUE(mLog.Contains("cannot use settings file " + mPath)) << mLog.Text();
        EXPECT_TRUE(s.All().empty());
        s.SetInt("gold", 5);
        EXPECT_EQ(s.GetInt("gold"), 5);
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(s.HasPendingWrites());
        std::string why;
        EXPECT_FALSE(s.CheckIntegrity(why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(ReadBytes(mPath), bytes);
    mVfs.Set({});
    EXPECT_EQ(StoredValues(mPath), (Values{{"gold", int64_t(120)}}));
}

}  // namespace
}  // namespace engine::test
