/*
 * Checks a key-value store kept in an SQLite file, from plain reads and writes to killed processes
 * and damaged files. Changes go to memory first and reach disk in one transaction per Flush;
 * closing the store does not write them. A file that is damaged or has the wrong shape is renamed
 * and replaced by a fresh one, while a locked or unreachable file is left alone and the store
 * works from memory. Most tests follow one path: make a file, open the store in an inner scope so
 * that it closes, then reopen it or read the file through a separate raw connection. The log is
 * part of the contract, so tests count its error lines.
 */
#include "engine/core/stored_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/store/store_files.h"

namespace engine {
namespace {

using test::RawDb;
using test::ReadBytes;
using test::Values;
using test::WriteBytes;
namespace fs = std::filesystem;

// What the file holds, read past the store (which a live store refuses to share).
Values FileValues(const std::string& path) {
    RawDb raw(path);
    Values values;
    // Stays null if the prepare fails; the loop tests for that, and sqlite3_finalize accepts null.
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw.db, "SELECT key, value FROM settings", -1, &stmt, nullptr),
              SQLITE_OK);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
            values[key] = int64_t(sqlite3_column_int64(stmt, 1));
        } else {
            // Whatever is not an integer is read as a C string, which suits the plain text its
            // callers store; text with an inner NUL would be cut short here.
            values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

// SQLite answers with the single word `ok` for a sound file and with a description of the damage
// otherwise.
std::string QuickCheck(const std::string& path) {
    return RawDb(path).Text("PRAGMA quick_check");
}

// Must give the same format as the store's suffix for moved files, such as 19700101-000000 for
// time 0, or the name clash staged further down would not happen.
std::string UtcStamp(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A healthy store big enough to span many pages.
void MakeHealthyStore(const std::string& path) {
    // The store closes when this function returns, so callers can then cut or overwrite the file's
    // bytes. One test also relies on there being 400 keys.
    StoredSettings s(path);
    for (int i = 0; i < 400; ++i) s.SetString("level." + std::to_string(i), std::string(100, 'p'));
    ASSERT_TRUE(s.Flush());
}

// A fresh folder per test; the store's file is made in a folder that does not exist yet.
using StoredSettingsTest = test::StoreFolderTest;

TEST_F(StoredSettingsTest, ValuesAndKindsSurviveReopen) {
    // The digits must come back as text, not as a number. The text with an inner NUL needs its
    // length of 3 spelled out, or the literal would end at `a`. Quotes and SQL in keys and values
    // have to be stored as plain data, and the empty key is a valid one.
    const Values values = {
        {"zero", int64_t(0)},
        {"negative", int64_t(-7)},
        {"int max", int64_t(INT_MAX)},
        {"int min", int64_t(INT_MIN)},
        {"empty", std::string()},
        {"chinese", std::string("画龙点睛，一鸣惊人")},
        {"quotes", std::string("it's \"quoted\"")},
        {"injection", std::string("'; DROP TABLE settings; --")},
        {"digits", std::string("42")},
        {"inner nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"", int64_t(1)},
        {"键 'k' \"k\"", std::string("v")},
        {"'); DELETE FROM settings; --", int64_t(5)},
    };
    {
        StoredSettings s(mPath);
        test::SetValues(s, values);
        ASSERT_TRUE(s.Flush());
        EXPECT_FALSE(s.HasPendingWrites());
    }
    StoredSettings s(mPath);
    // The comparison covers kinds as well as contents, since a variant holding a number never
    // equals one holding text.
    EXPECT_EQ(s.All(), values);
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        // Asking for the wrong kind gives the default and converts nothing: GetInt on the text
        // `42` returns 99.
        if (const int64_t* n = std::get_if<int64_t>(&value)) {
            EXPECT_EQ(s.GetInt(key, 99), *n);
            EXPECT_EQ(s.GetString(key, "default"), "default");
        } else {
            EXPECT_EQ(s.GetString(key, "default"), std::get<std::string>(value));
            EXPECT_EQ(s.GetInt(key, 99), 99);
        }
    }
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(StoredSettingsTest, OnlyFlushedChangesReachDisk) {
    {
        StoredSettings s(mPath);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetString("c", "x");
        ASSERT_TRUE(s.Flush());

        s.DeleteKey("a");
        s.SetInt("b", 3);
        s.SetString("new", "n");
        // Reads see pending changes at once, before they are flushed.
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_TRUE(s.HasKey("new"));
        EXPECT_EQ(s.GetInt("b"), 3);
        EXPECT_TRUE(s.HasPendingWrites());
        // Dropped here: the destructor does not flush.
    }
    {
        StoredSettings s(mPath);
        // The state of the last flush: the deletion, the new number and the added key were lost
        // with the first store.
        EXPECT_EQ(s.All(), (Values{{"a", int64_t(1)}, {"b", int64_t(2)}, {"c", std::string("x")}}));

        // Within one flush the last operation on a key decides. Set then delete leaves no row,
        // delete then set leaves `y`, and deleting an unknown key does nothing.
        s.DeleteKey("a");
        s.SetInt("b", 3);
        s.SetString("gone", "g");
        s.DeleteKey("gone");
        s.DeleteKey("c");
        s.SetString("c", "y");
        s.DeleteKey("never existed");
        ASSERT_TRUE(s.Flush());
    }
    StoredSettings s(mPath);
    EXPECT_EQ(s.All(), (Values{{"b", int64_t(3)}, {"c", std::string("y")}}));
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(StoredSettingsTest, ForeignRowsReadAsDefaultAndStayOnDisk) {
    {
        StoredSettings s(mPath);
        s.SetInt("mine", 1);
        ASSERT_TRUE(s.Flush());
    }
    // Rows the store would not write itself: 1099511627776 is 2^40, too big for a 32-bit int, and
    // the other three are neither integer nor text.
    RawDb(mPath).Exec(
        "INSERT INTO settings VALUES ('big', 1099511627776), ('real', 1.5), ('blob', x'00ff'),"
        " ('null', NULL)");
    {
        StoredSettings s(mPath);
        EXPECT_EQ(s.GetInt("big", -1), -1);  // does not fit an int; never truncated
        EXPECT_EQ(s.GetInt("real", -1), -1);
        EXPECT_FALSE(s.HasKey("blob"));
        EXPECT_FALSE(s.HasKey("null"));
        // Flushing a change to another key must leave the foreign rows alone, which a flush that
        // rewrote the whole table from memory would not.
        s.SetInt("mine", 2);
        ASSERT_TRUE(s.Flush());
    }
    // One row of the store's own plus the four foreign ones.
    EXPECT_EQ(RawDb(mPath).Text("SELECT count(*) FROM settings"), "5");
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(StoredSettingsTest, RefusedFlushWritesNothingAndKeepsChangesPending) {
    StoredSettings s(mPath);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Flush());
    // "a" and "b" are written before "refused" fails: the whole flush must roll back.
    RawDb(mPath).Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused'"
        " BEGIN SELECT RAISE(ABORT, 'disk said no'); END");
    // `a` is already on disk as 1, so a partial write would show as a changed value as well as an
    // added row.
    s.SetInt("a", 2);
    s.SetInt("b", 2);
    s.SetInt("refused", 2);

    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    EXPECT_TRUE(mLog.Contains(mPath)) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("disk said no")) << mLog.Text();
    EXPECT_TRUE(s.HasPendingWrites());
    // Read through a second connection while the store is open: neither the new `a` nor `b` may
    // have stayed.
    EXPECT_EQ(RawDb(mPath).Text("SELECT group_concat(key || '=' || value) FROM settings"), "a=1");

    RawDb(mPath).Exec("DROP TRIGGER refuse");
    // No value is set again before this flush, so the three rows below can come only from the
    // changes that were kept pending.
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.HasPendingWrites());
    EXPECT_EQ(FileValues(mPath),
              (Values{{"a", int64_t(2)}, {"b", int64_t(2)}, {"refused", int64_t(2)}}));
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
}

TEST_F(StoredSettingsTest, KillAfterFlushKeepsExactlyTheFlushedState) {
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // The store is opened in the child alone, because an SQLite connection must not be carried
        // across a fork.
        StoredSettings s(mPath);
        s.SetInt("coins", 120);
        s.SetString("name", "已保存");
        s.SetInt("doomed", 1);
        // Assertions made in the child would not reach the parent's results, so failure travels as
        // an exit code. _exit also skips the destructors and the test framework's own shutdown.
        if (!s.Flush()) _exit(1);
        s.SetInt("coins", 999);
        s.SetString("unflushed", "x");
        s.DeleteKey("doomed");
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write or
        // tidy up.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells the intended kill apart from exit code 1, a failed flush, and 2, a signal that did not
    // end the process.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    StoredSettings s(mPath);
    // `doomed` is present again because its deletion was not flushed.
    EXPECT_EQ(
        s.All(),
        (Values{{"coins", int64_t(120)}, {"doomed", int64_t(1)}, {"name", std::string("已保存")}}));
    EXPECT_EQ(QuickCheck(mPath), "ok");
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

TEST_F(StoredSettingsTest, KillDuringFlushLeavesOneWholeFlush) {
    // Two rows per key make 3000 rows a flush, which keeps the transaction open long enough for a
    // kill to land inside it.
    constexpr int kKeys = 1500;
    // One letter repeated 200 times, chosen by generation: 1 gives `b`, 26 wraps round to `a`.
    auto text = [](int generation) { return std::string(200, 'a' + generation % 26); };
    const std::string journal = mPath + "-journal";
    int killedMidFlush = 0;

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child sends one byte through this pipe once its first flush is on disk, so the
        // parent does not kill it before there is a whole state to find.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(ready[0]);
            StoredSettings s(mPath);
            // All 3000 values of a flush carry the same generation, so a mixture of two flushes
            // would show as unequal numbers or letters. The count starts again at 1 in each round,
            // over the rows of the round before.
            for (int generation = 1;; ++generation) {
                for (int i = 0; i < kKeys; ++i) {
                    s.SetInt("n" + std::to_string(i), generation);
                    s.SetString("s" + std::to_string(i), text(generation));
                }
                if (!s.Flush()) _exit(1);
                if (generation == 1 && write(ready[1], "r", 1) != 1) _exit(1);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of blocking for good.
        close(ready[1]);
        char byte = 0;
        bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Kill while a flush is writing (its journal exists only inside the transaction), at a
        // different depth into it each round.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Spins without sleeping so as not to miss a journal that lives briefly; the deadline
        // keeps a child that writes no journal from hanging the test.
        while (started && !fs::exists(journal) && std::chrono::steady_clock::now() < deadline) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * round));
        kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child before its state is judged, and makes sure it has let go of the file
        // before the store opens it.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "child failed before its first flush, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed to flush, status " << status;
        // A journal that is still on disk means the transaction had not finished when the kill
        // came.
        if (fs::exists(journal)) ++killedMidFlush;

        // Opening the file lets SQLite roll an unfinished transaction back from its journal, so
        // what is read next is the last complete flush.
        StoredSettings s(mPath);
        // One key gives the generation that the other 2999 values have to match.
        int generation = s.GetInt("n0");
        ASSERT_GE(generation, 1);
        ASSERT_EQ(s.All().size(), size_t(2 * kKeys));
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(s.GetInt("n" + std::to_string(i)), generation) << "key n" << i;
            ASSERT_EQ(s.GetString("s" + std::to_string(i)), text(generation)) << "key s" << i;
        }
        EXPECT_EQ(QuickCheck(mPath), "ok");
    }
    // If no kill had interrupted a transaction, the rounds above would have shown nothing about
    // rollback.
    EXPECT_GT(killedMidFlush, 0) << "no kill landed inside a flush";
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

// One way to spoil a store's file. `make` must leave a file that is not empty at the path and
// close it again; `name` becomes part of the test's name, so it has to be letters and digits.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// gtest finds this by argument-dependent lookup and prints the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public StoredSettingsTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneErrorAndStoreStartsFresh) {
    GetParam().make(mPath);
    const std::string original = ReadBytes(mPath);
    // An empty file would not do as a sample, since the store takes that for a new one.
    ASSERT_FALSE(original.empty());
    {
        StoredSettings s(mPath);
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
        // Counts lines of every level: the error is the whole of what is logged.
        EXPECT_EQ(std::count(mLog.Text().begin(), mLog.Text().end(), '\n'), 1) << mLog.Text();
        std::vector<fs::path> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // The suffix is a date and a time, eight and six digits, with no counter when the name is
        // free.
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(),
                                     std::regex(R"(settings\.sqlite\.corrupt-\d{8}-\d{6})")))
            << moved[0];
        // The damaged file is kept byte for byte, so its contents can still be salvaged.
        EXPECT_EQ(ReadBytes(moved[0]), original);
        EXPECT_TRUE(mLog.Contains(mPath)) << mLog.Text();
        EXPECT_TRUE(mLog.Contains(moved[0].string())) << mLog.Text();

        EXPECT_TRUE(s.All().empty());
        s.SetString("after", "ok");
        EXPECT_TRUE(s.Flush());
    }
    // A second opening finds the fresh file in order: nothing more is moved and no further error
    // is logged.
    StoredSettings s(mPath);
    EXPECT_EQ(s.GetString("after"), "ok");
    EXPECT_EQ(QuickCheck(mPath), "ok");
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
}

INSTANTIATE_TEST_SUITE_P(
    StoredSettings, DamagedFileTest,
    ::testing::Values(
        DamageCase{"TextFile",
                   [](const std::string& path) {
                       std::string text;
                       for (int i = 0; i < 200; ++i) text += "level=" + std::to_string(i) + "\n";
                       WriteBytes(path, text);
                   }},
        DamageCase{"TruncatedToHalf",
                   [](const std::string& path) {
                       MakeHealthyStore(path);
                       fs::resize_file(path, fs::file_size(path) / 2);
                   }},
        DamageCase{"PageOverwritten",
                   [](const std::string& path) {
                       MakeHealthyStore(path);
                       std::string bytes = ReadBytes(path);
                       // Overwrites the second page and leaves the first one, with SQLite's
                       // header, intact. The file still looks like a database, so the damage shows
                       // only when its contents are checked.
                       int pageSize = std::stoi(RawDb(path).Text("PRAGMA page_size"));
                       bytes.replace(size_t(pageSize), size_t(pageSize),
                                     std::string(size_t(pageSize), '\xa5'));
                       WriteBytes(path, bytes);
                   }},
        DamageCase{"OtherDatabase",
                   [](const std::string& path) {
                       fs::create_directories(fs::path(path).parent_path());
                       // A sound database that lacks the settings table counts as unusable too.
                       RawDb(path).Exec("CREATE TABLE scores(id INTEGER, points INTEGER)");
                   }},
        DamageCase{"SettingsTableWithTextValues",
                   [](const std::string& path) {
                       fs::create_directories(fs::path(path).parent_path());
                       // The table has the right name but a TEXT value column. SQLite would turn
                       // numbers into text there, and the store could no longer tell the two kinds
                       // apart.
                       RawDb(path).Exec(
                           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT)");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, MovingAsideNeverOverwritesAnEarlierMovedFile) {
    // Earlier moved files for this second and the next two, so the name must take a counter.
    std::time_t now = std::time(nullptr);
    std::vector<std::string> earlier;
    // Three stamps cover the case where the clock moves on to the next second between here and the
    // opening of the store.
    for (int i = 0; i < 3; ++i) {
        earlier.push_back(mPath + ".corrupt-" + UtcStamp(now + i));
        WriteBytes(earlier.back(), "earlier " + std::to_string(i));
    }
    WriteBytes(mPath, std::string(3000, '\x7f'));

    StoredSettings s(mPath);
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(earlier[i]), "earlier " + std::to_string(i));
    // Picks out the one moved file that was not there before.
    auto added = std::find_if(moved.begin(), moved.end(), [&](const fs::path& p) {
        return std::find(earlier.begin(), earlier.end(), p.string()) == earlier.end();
    });
    ASSERT_NE(added, moved.end());
    // The first counter tried is 2. A bare stamp ends in six digits after its dash, so it cannot
    // match by chance.
    EXPECT_TRUE(added->string().ends_with("-2")) << *added;
    EXPECT_EQ(ReadBytes(*added), std::string(3000, '\x7f'));
}

TEST_F(StoredSettingsTest, LeftoverJournalMovesWithTheDamagedFile) {
    MakeHealthyStore(mPath);
    // The journal of a flush cut short, as a crash leaves it.
    const std::string journal = mPath + "-journal";
    {
        RawDb writer(mPath);
        writer.Exec("BEGIN; UPDATE settings SET value = 'changed'");
        // Copied while the transaction is open, since closing the writer rolls the change back and
        // removes the journal.
        fs::copy_file(journal, mDir / "journal.copy");
    }
    // Put in place after the writer has closed, so the file and the journal lie side by side as
    // after a crash.
    fs::rename(mDir / "journal.copy", journal);
    const std::string journalBytes = ReadBytes(journal);
    {
        int pageSize = std::stoi(RawDb(mPath).Text("PRAGMA page_size"));
        // Opened for both reading and writing so that the rest of the file is kept; output mode
        // alone would truncate it.
        std::fstream file(mPath, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(pageSize);
        file << std::string(size_t(pageSize), '\xa5');
    }

    StoredSettings s(mPath);
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 2u);
    // The journal keeps its tie to the moved file: SQLite looks for it under the database's name
    // plus `-journal`.
    EXPECT_EQ(moved[1].string(), moved[0].string() + "-journal");
    EXPECT_EQ(ReadBytes(moved[1]), journalBytes);
    // A journal left behind would sit beside the fresh database under the name SQLite checks, and
    // could be taken for that file's own.
    EXPECT_FALSE(fs::exists(journal));
    s.SetInt("after", 1);
    EXPECT_TRUE(s.Flush());
}

TEST_F(StoredSettingsTest, ZeroByteFileIsAnEmptyStore) {
    // SQLite treats a file of zero bytes as an empty database, so this is not damage.
    WriteBytes(mPath, "");
    {
        StoredSettings s(mPath);
        EXPECT_TRUE(s.All().empty());
        s.SetInt("first", 1);
        ASSERT_TRUE(s.Flush());
    }
    EXPECT_EQ(StoredSettings(mPath).GetInt("first"), 1);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(mLog.ErrorCount(), 0) << mLog.Text();
}

// The store works in memory, its flushes fail, the opening's error line is the only one, and
// the file (or whatever blocks it) is left exactly as it was.
void ExpectMemoryOnly(StoredSettings& s, const LogCapture& log) {
    // Needs a store that has just been opened and a log with nothing else in it. Whether the file
    // was left untouched is for the caller to check.
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(s.Path())) << log.Text();
    s.SetInt("volume", 7);
    EXPECT_EQ(s.GetInt("volume"), 7);
    EXPECT_FALSE(s.Flush());
    // The second failure has the same cause and must add no line to the log.
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.HasPendingWrites());
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
}

// Counts overlapping matches, since the search resumes one character after the last hit: `aa`
// occurs twice in `aaa`.
int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(StoredSettingsTest, RepeatedRefusalIsSaidOnceUntilItChangesOrRecovers) {
    StoredSettings s(mPath);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Flush());
    // Replaces the trigger so that inserting the key `refused` fails with the given reason. The
    // reason is pasted into an SQL literal, so it must not contain a single quote.
    auto refuse = [this](const char* why) {
        RawDb db(mPath);
        db.Exec("DROP TRIGGER IF EXISTS refuse");
        db.Exec(std::string("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = "
                            "'refused' BEGIN SELECT RAISE(ABORT, '") +
                why + "'); END");
    };
    refuse("disk is full");
    s.SetInt("refused", 1);
    // A new value each time gives the flush something more to write, yet the repeated reason is
    // logged once. The last value, 3, is what reaches disk after the recovery.
    for (int i = 0; i < 4; ++i) {
        s.SetInt("b", i);
        EXPECT_FALSE(s.Flush());
    }
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("disk is full")) << mLog.Text();

    // A different reason is logged even though the failures have not stopped in between.
    refuse("disk is read-only");
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(mLog.ErrorCount(), 2) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("disk is read-only")) << mLog.Text();

    RawDb(mPath).Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(s.Flush());
    // Gives the second successful flush something to write, so that the recovery message could
    // repeat if it were tied to flushes instead of to the change from failing to working.
    s.SetInt("c", 1);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(Count(mLog.Text(), "settings are written again to " + mPath), 1) << mLog.Text();
    EXPECT_EQ(mLog.ErrorCount(), 2) << mLog.Text();
    EXPECT_EQ(
        FileValues(mPath),
        (Values{{"a", int64_t(1)}, {"b", int64_t(3)}, {"c", int64_t(1)}, {"refused", int64_t(1)}}));

    // After a recovery the same refusal is news again.
    refuse("disk is full");
    // `refused` already has a row by now, and the trigger still fires because it runs before the
    // insert is attempted, ahead of the check for an existing key.
    s.SetInt("refused", 2);
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(mLog.ErrorCount(), 3) << mLog.Text();
}

TEST_F(StoredSettingsTest, ReadOnlyFolderIsSaidOnceAndKeepsWhatWasStored) {
    // Root writes through a read-only folder.
    if (geteuid() == 0) GTEST_SKIP() << "running as root";
    const fs::path folder = fs::path(mPath).parent_path();
    {
        StoredSettings s(mPath);
        s.SetInt("kept", 1);
        ASSERT_TRUE(s.Flush());
        // The file stays readable and can still be opened, but SQLite cannot create its journal in
        // this folder, so the transaction fails.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        for (int i = 0; i < 3; ++i) {
            s.SetInt("later", i);
            EXPECT_FALSE(s.Flush());
        }
        EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
        // Write access comes back before the next flush; the folder also needs it for its files to
        // be deleted later.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_TRUE(s.Flush());
        EXPECT_TRUE(mLog.Contains("settings are written again")) << mLog.Text();
    }
    // `later` holds 2, the last value set in the loop, though none of the three failed flushes
    // wrote it.
    EXPECT_EQ(StoredSettings(mPath).All(), (Values{{"kept", int64_t(1)}, {"later", int64_t(2)}}));
    EXPECT_EQ(mLog.ErrorCount(), 1) << mLog.Text();
}

TEST_F(StoredSettingsTest, UnmakeableFolderFallsBackToMemory) {
    // A plain file stands where the store's folder has to go, so creating the folder fails.
    const fs::path blocker = mDir / "data";
    WriteBytes(blocker, "not a folder");
    StoredSettings s(mPath);
    ExpectMemoryOnly(s, mLog);
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(StoredSettingsTest, LockedFileIsNotTakenForDamage) {
    MakeHealthyStore(mPath);
    const std::string original = ReadBytes(mPath);
    {
        RawDb other(mPath);
        // An exclusive transaction keeps other connections from reading as well as writing, so the
        // store cannot even look at the contents. Being busy must not be mistaken for being
        // corrupt, or a healthy file would be moved away.
        other.Exec("BEGIN EXCLUSIVE");
        StoredSettings s(mPath);
        EXPECT_TRUE(s.All().empty());
        ExpectMemoryOnly(s, mLog);
        EXPECT_TRUE(MovedAside().empty());
    }
    // Once the lock is gone, the bytes are unchanged and a new store reads the 400 keys as before.
    EXPECT_EQ(ReadBytes(mPath), original);
    EXPECT_EQ(StoredSettings(mPath).All().size(), 400u);
}

TEST(StoredSettingsInMemory, FlushDropsPendingWithoutDisk) {
    LogCapture log;
    // Made without a path, the store has no disk to fail on: Flush succeeds and clears the pending
    // mark. A store that fell back to memory keeps failing instead, because its changes were meant
    // for a file.
    StoredSettings s;
    s.SetString("name", "guest");
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.HasPendingWrites());
    EXPECT_EQ(s.GetString("name"), "guest");
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

}  // namespace
}  // namespace engine
