// Damaged store files and stale journals: each either reads back every flushed entry or is moved
// aside whole with one error line, and the store goes on with a fresh file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <random>
#include <vector>

#include "tests/store/fault_vfs.h"
#include "tests/store/store_files.h"

namespace engine::test {
namespace {

// A store over many pages, with numbers and texts.
Values Flushed(int generation) {
    Values v;
    for (int i = 0; i < 300; ++i) {
        std::string key = "level." + std::to_string(i);
        if (i % 3) {
            v[key] = int64_t(i * 7 + generation);
        } else {
            v[key] = std::string(size_t(40 + i), char('a' + (i + generation) % 26));
        }
    }
    v["gold"] = int64_t(100 * generation);
    return v;
}

void Write(const std::string& path, const Values& values) {
    StoredSettings s(path);
    SetValues(s, values);
    ASSERT_TRUE(s.Flush());
}

// Flushes generation `generation` over the store at `path` in a child that dies by SIGKILL at
// the file's `atWrite`th page write, leaving the hot journal a crash leaves.
void KillFlush(const std::string& path, int generation, int atWrite) {
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        FaultVfs vfs;
        StoredSettings s(path);
        for (const auto& [key, value] : Flushed(generation)) {
            if (const int64_t* n = std::get_if<int64_t>(&value)) s.SetInt(key, int(*n));
        }
        vfs.Set({FaultVfs::Op::KillAtWrite, FaultVfs::kMainDb, 0, atWrite});
        s.Flush();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_TRUE(fs::exists(path + "-journal"));
}

int PageSize(const std::string& path) {
    return std::stoi(RawDb(path).Text("PRAGMA page_size"));
}

void Truncate(const std::string& path, size_t size) {
    fs::resize_file(path, size);
}

void Overwrite(const std::string& path, size_t at, const std::string& bytes) {
    std::string all = ReadBytes(path);
    all.replace(at, bytes.size(), bytes);
    WriteBytes(path, all);
}

struct DamageCase {
    std::string name;
    // Damages the store at `path` (or leaves a journal beside it); `dir` is a scratch folder.
    std::function<void(const std::string& path, const fs::path& dir)> make;
    // Entries that may read back changed without a line: a flipped byte in a value is not
    // detectable, and only that one entry may differ.
    int mayDiffer = 0;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<DamageCase> Cases() {
    std::vector<DamageCase> cases;
    // Lengths inside the header, inside the first page, at a page's end and in later pages.
    using Size = std::function<size_t(size_t size, size_t page)>;
    const std::vector<std::pair<const char*, Size>> lengths = {
        {"Header10", [](size_t, size_t) { return size_t(10); }},
        {"Header99", [](size_t, size_t) { return size_t(99); }},
        {"HeaderOnly", [](size_t, size_t) { return size_t(100); }},
        {"MidFirstPage", [](size_t, size_t page) { return page / 2; }},
        {"OnePage", [](size_t, size_t page) { return page; }},
        {"MidThirdPage", [](size_t, size_t page) { return 2 * page + page / 3; }},
        {"MidLastPage", [](size_t size, size_t page) { return size - page / 2; }},
        {"LastByte", [](size_t size, size_t) { return size - 1; }},
    };
    for (const auto& [name, length] : lengths) {
        cases.push_back({std::string("TruncatedTo") + name, [length](const std::string& p, auto) {
                             Truncate(p, length(fs::file_size(p), size_t(PageSize(p))));
                         }});
    }
    cases.push_back({"Zeroed", [](const std::string& p, auto) {
                         WriteBytes(p, std::string(fs::file_size(p), '\0'));
                     }});
    cases.push_back({"SecondPageZeroed", [](const std::string& p, auto) {
                         size_t page = size_t(PageSize(p));
                         Overwrite(p, page, std::string(page, '\0'));
                     }});
    // Flipped bytes at positions drawn from a fixed seed: header, page headers, cells, values.
    std::mt19937 random(77);
    for (int i = 0; i < 16; ++i) {
        unsigned draw = unsigned(random());
        cases.push_back({"ByteFlipped" + std::to_string(i),
                         [draw](const std::string& p, auto) {
                             std::string bytes = ReadBytes(p);
                             size_t at = draw % bytes.size();
                             Overwrite(p, at, std::string(1, char(~bytes[at])));
                         },
                         1});
    }
    // A flush killed mid-file: SQLite rolls its journal back, which is no damage at all.
    cases.push_back(
        {"HotJournalOfKilledFlush", [](const std::string& p, auto) { KillFlush(p, 2, 3); }});
    return cases;
}

class DamageTest : public StoreFolderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, ReadsBackWhatWasFlushedOrMovesTheFileAsideWhole) {
    const Values flushed = Flushed(1);
    Write(mPath, flushed);
    GetParam().make(mPath, mDir);
    const std::string damaged = ReadBytes(mPath);
    mLog.Clear();
    {
        StoredSettings s(mPath);
        std::string outcome;
        if (mLog.ErrorCount() == 0) {
            int differ = 0;
            for (const auto& [key, value] : flushed) {
                auto it = s.All().find(key);
                if (it == s.All().end() || it->second != value) ++differ;
            }
            EXPECT_LE(differ, GetParam().mayDiffer) << "entries lost or changed without a line";
            EXPECT_LE(s.All().size(), flushed.size() + size_t(GetParam().mayDiffer));
            EXPECT_TRUE(MovedAside().empty());
            outcome = "read back, " + std::to_string(differ) + " entries differ";
        } else {
            EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
            EXPECT_EQ(std::count(mLog.Text().begin(), mLog.Text().end(), '\n'), 1) << mLog.Text();
            EXPECT_TRUE(mLog.Contains(mPath)) << mLog.Text();
            std::vector<fs::path> moved = MovedAside();
            ASSERT_FALSE(moved.empty()) << mLog.Text();
            EXPECT_TRUE(mLog.Contains(moved[0].string())) << mLog.Text();
            EXPECT_EQ(ReadBytes(moved[0]), damaged) << "the moved file lost its bytes";
            EXPECT_TRUE(s.All().empty());
            outcome = "moved aside: " + mLog.Text().substr(0, mLog.Text().size() - 1);
        }
        std::cout << GetParam().name << ": " << outcome << "\n";
        std::string why;
        EXPECT_TRUE(s.CheckIntegrity(why)) << why;
        s.SetInt("after", 1);
        EXPECT_TRUE(s.Flush());
    }
    StoredSettings s(mPath);
    EXPECT_EQ(s.GetInt("after"), 1);
    std::string why;
    EXPECT_TRUE(s.CheckIntegrity(why)) << why;
}

INSTANTIATE_TEST_SUITE_P(StoredSettings, DamageTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace engine::test
