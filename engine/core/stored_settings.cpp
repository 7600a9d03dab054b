#include "engine/core/stored_settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's short write, short enough that a flush on the way
// to the background still finishes in the little time the system gives.
constexpr int kBusyTimeoutMs = 200;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        mRc = sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return mRc == SQLITE_OK; }
    int PrepareResult() const { return mRc; }
    sqlite3_stmt* Get() const { return mStmt; }
    int Step() { return sqlite3_step(mStmt); }

    void BindText(int index, const std::string& text) {
        // SQLITE_STATIC: the string outlives the step that reads it.
        sqlite3_bind_text64(mStmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    std::string ColumnText(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
        int size = sqlite3_column_bytes(mStmt, column);
        return text ? std::string(text, size_t(size)) : std::string();
    }

private:
    sqlite3_stmt* mStmt = nullptr;
    int mRc = SQLITE_OK;
};

// What a file's content causes: damage, not a database, and the plain error SQLite gives for a
// header or schema it cannot use ("unsupported file format", such as a file cut inside its
// header). Left alone, such a file would refuse every later session's settings too. The other
// failures (access, locks, I/O, a full disk, memory) are not the file's fault.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// The integrity check reports its findings as one multi-line text, and a message may quote names
// from the damaged file itself (control characters included); the log wants one line.
std::string OneLine(const std::string& report) {
    std::string line;
    size_t start = 0;
    while (start <= report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string part = report.substr(start, end - start);
        if (!part.empty() && !part.starts_with("***")) {
            if (!line.empty()) line += "; ";
            for (const char c : part) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x20 && byte != 0x7F) {
                    line += c;
                } else {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
                    line += escape;
                }
            }
        }
        start = end + 1;
    }
    return line;
}

// SQLite's message for the last failure on `db`, on one line.
std::string ErrorOf(sqlite3* db) { return OneLine(sqlite3_errmsg(db)); }

std::string Changes(size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

StoredSettings::StoredSettings() = default;

StoredSettings::StoredSettings(const std::string& path) : mPath(path), mWantsDisk(true) {
    std::string why;
    OpenResult result = Hold(why);
    if (result == OpenResult::Ok) result = Open(why);
    if (result == OpenResult::Ok) result = Load(why);
    if (result == OpenResult::Ok) return;
    Close();
    mValues.clear();
    if (result == OpenResult::Damaged) {
        std::string movedTo;
        if (!MoveAside(why, movedTo)) {
            Release();
            return;
        }
        const std::string damaged =
            "settings file " + mPath + " is damaged (" + why + "); moved it to " + movedTo;
        if (Open(why) == OpenResult::Ok) {
            Log::Error(damaged + " and started with empty settings");
            return;
        }
        Close();
        Release();
        Log::Error(damaged + ", but cannot use a fresh file there either (" + why +
                   "); settings start empty and will not be saved this session");
        return;
    }
    Release();
    Log::Error("cannot use settings file " + mPath + " (" + why +
               "); settings start empty and will not be saved this session");
}

StoredSettings::~StoredSettings() {
    Close();
    Release();
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const int64_t* value = std::get_if<int64_t>(&it->second);
    if (!value || *value < INT_MIN || *value > INT_MAX) return defaultValue;
    return int(*value);
}

std::string StoredSettings::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

bool StoredSettings::HasKey(const std::string& key) const {
    return mValues.contains(key);
}

void StoredSettings::SetInt(const std::string& key, int value) {
    Set(key, int64_t(value));
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void StoredSettings::Set(const std::string& key, Value value) {
    mValues[key] = value;
    mPending[key] = std::move(value);
}

void StoredSettings::DeleteKey(const std::string& key) {
    mValues.erase(key);
    mPending[key] = std::nullopt;
}

bool StoredSettings::Flush() {
    if (mPending.empty()) return true;
    if (!mDb) {
        if (!mWantsDisk) {
            mPending.clear();
            return true;
        }
        // The constructor's line already said that nothing is saved this session.
        return false;
    }
    // SQLite opens a file it may not write read-only, and such a connection stays so.
    if (sqlite3_db_readonly(mDb, "main") == 1) Reopen();

    // The statements are finalized before COMMIT or ROLLBACK runs.
    auto writePending = [this] {
        Statement upsert(mDb, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
        Statement remove(mDb, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.Prepared() || !remove.Prepared()) return false;
        for (const auto& [key, value] : mPending) {
            Statement& s = value ? upsert : remove;
            sqlite3_reset(s.Get());
            s.BindText(1, key);
            if (value) {
                if (const int64_t* number = std::get_if<int64_t>(&*value)) {
                    sqlite3_bind_int64(s.Get(), 2, *number);
                } else {
                    s.BindText(2, std::get<std::string>(*value));
                }
            }
            if (s.Step() != SQLITE_DONE) return false;
        }
        return true;
    };

    bool ok = sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              writePending() && sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        std::string error = ErrorOf(mDb);
        const bool damaged = IsDamage(sqlite3_extended_errcode(mDb));
        // A failed COMMIT can leave the transaction open (busy) or already rolled back (I/O).
        if (!sqlite3_get_autocommit(mDb)) {
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // Damage the open's checks did not see would refuse this flush and every later one.
        if (damaged && !mSavingFresh) return SaveToFreshFile(error);
        // A full or read-only disk fails every flush alike: one line until something changes.
        if (error != mFlushError) {
            Log::Error("settings not saved to " + mPath + " (" + error +
                       "); nothing was written, " + Changes(mPending.size()) +
                       " kept for the next flush");
            mFlushError = error;
        }
        return false;
    }
    mPending.clear();
    if (!mFlushError.empty()) {
        Log::Info("settings are written again to " + mPath);
        mFlushError.clear();
    }
    return true;
}

bool StoredSettings::SaveToFreshFile(const std::string& why) {
    Close();
    std::string movedTo;
    if (!MoveAside(why, movedTo)) return false;
    const std::string damaged =
        "settings file " + mPath + " is damaged (" + why + "); moved it to " + movedTo;
    std::string openWhy;
    if (Open(openWhy) != OpenResult::Ok) {
        Close();
        Log::Error(damaged + ", but cannot use a fresh file there either (" + openWhy +
                   "); settings will not be saved this session");
        return false;
    }
    // The fresh file holds nothing yet: every value is written to it.
    mPending.clear();
    for (const auto& [key, value] : mValues) mPending[key] = value;
    mSavingFresh = true;
    const bool saved = Flush();
    mSavingFresh = false;
    if (!saved) return false;
    Log::Error(damaged + " and saved the settings to a fresh file");
    return true;
}

StoredSettings::OpenResult StoredSettings::Open(std::string& why) {
    auto fail = [&](int rc) {
        why = mDb ? ErrorOf(mDb) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    int rc =
        sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    // A plain rollback journal and a sync at every commit: a flushed store survives power loss.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        rc = sqlite3_exec(mDb, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    {
        // The full check, not quick_check: it also finds an index that disagrees with its table,
        // which would let a later flush store a key twice. Three findings tell what happened.
        Statement check(mDb, "PRAGMA integrity_check(3)");
        if (!check.Prepared()) return fail(check.PrepareResult());
        rc = check.Step();
        if (rc == SQLITE_ROW && check.ColumnText(0) != "ok") {
            why = "integrity check failed: " + OneLine(check.ColumnText(0));
            return OpenResult::Damaged;
        }
        if (rc != SQLITE_ROW) return fail(rc);
    }

    {
        // A file cut short inside its last page still reads (the missing bytes as zeros) and can
        // pass the check with a changed value.
        Statement pages(mDb,
                        "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size");
        if (!pages.Prepared()) return fail(pages.PrepareResult());
        rc = pages.Step();
        if (rc != SQLITE_ROW) return fail(rc);
        std::error_code ec;
        uintmax_t size = fs::file_size(mPath, ec);
        if (!ec && size != uintmax_t(sqlite3_column_int64(pages.Get(), 0))) {
            why = "it is " + std::to_string(size) + " bytes, not the " +
                  std::to_string(sqlite3_column_int64(pages.Get(), 0)) + " its pages take";
            return OpenResult::Damaged;
        }
    }

    Statement columns(mDb, "PRAGMA table_info(settings)");
    if (!columns.Prepared()) return fail(columns.PrepareResult());
    int found = 0;
    bool layoutOk = true;
    while ((rc = columns.Step()) == SQLITE_ROW) {
        ++found;
        std::string name = columns.ColumnText(1);
        std::string type = columns.ColumnText(2);
        int notNull = sqlite3_column_int(columns.Get(), 3);
        int primaryKey = sqlite3_column_int(columns.Get(), 5);
        // Only the exact layout this store creates: a declared value type would convert ints to
        // text (or back) on the way in.
        bool keyOk = name == "key" && type == "TEXT" && notNull == 1 && primaryKey == 1;
        bool valueOk = name == "value" && type.empty() && primaryKey == 0;
        if (!keyOk && !valueOk) layoutOk = false;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (found != 0) {
        if (found != 2 || !layoutOk) {
            why = "its settings table has a different layout";
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }

    Statement objects(mDb, "SELECT count(*) FROM sqlite_master");
    if (!objects.Prepared()) return fail(objects.PrepareResult());
    rc = objects.Step();
    if (rc != SQLITE_ROW) return fail(rc);
    if (sqlite3_column_int(objects.Get(), 0) != 0) {
        why = "it is a database without a settings table";
        return OpenResult::Damaged;
    }
    rc = sqlite3_exec(mDb, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

StoredSettings::OpenResult StoredSettings::Load(std::string& why) {
    Statement rows(mDb, "SELECT key, value FROM settings");
    int rc = rows.PrepareResult();
    int skipped = 0;
    if (rows.Prepared()) {
        while ((rc = rows.Step()) == SQLITE_ROW) {
            int valueType = sqlite3_column_type(rows.Get(), 1);
            if (sqlite3_column_type(rows.Get(), 0) != SQLITE_TEXT ||
                (valueType != SQLITE_INTEGER && valueType != SQLITE_TEXT)) {
                ++skipped;
                continue;
            }
            std::string key = rows.ColumnText(0);
            if (valueType == SQLITE_INTEGER) {
                mValues[key] = int64_t(sqlite3_column_int64(rows.Get(), 1));
            } else {
                mValues[key] = rows.ColumnText(1);
            }
        }
    }
    if (rc != SQLITE_DONE) {
        why = ErrorOf(mDb);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (skipped > 0) {
        Log::Info("settings file " + mPath + ": ignored " + std::to_string(skipped) +
                  " entries that hold neither an integer nor a text; they stay in the file");
    }
    return OpenResult::Ok;
}

StoredSettings::OpenResult StoredSettings::Hold(std::string& why) {
    fs::path folder = fs::path(mPath).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            why = "cannot create folder " + folder.string() + ": " + ec.message();
            return OpenResult::Failed;
        }
    }
    const std::string lockPath = mPath + ".lock";
    mLockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Where no lock file can be made (a read-only folder) no journal can be made either, so no
    // flush can overwrite another instance's.
    if (mLockFd < 0) return OpenResult::Ok;
    // flock, not fcntl: its lock belongs to this open file, so a second store in the same
    // process is refused too, and closing other descriptors of the file never drops it.
    if (flock(mLockFd, LOCK_EX | LOCK_NB) == 0) return OpenResult::Ok;
    int error = errno;
    Release();
    if (error != EWOULDBLOCK) return OpenResult::Ok;
    why = "another instance of the program holds it";
    return OpenResult::Failed;
}

void StoredSettings::Release() {
    if (mLockFd >= 0) close(mLockFd);
    mLockFd = -1;
}

void StoredSettings::Reopen() {
    sqlite3* readOnly = mDb;
    mDb = nullptr;
    std::string why;
    if (Open(why) == OpenResult::Ok && sqlite3_db_readonly(mDb, "main") == 0) {
        sqlite3_close(readOnly);
        return;
    }
    Close();
    mDb = readOnly;
}

bool StoredSettings::CheckIntegrity(std::string& why) const {
    why.clear();
    if (!mDb) {
        if (!mWantsDisk) return true;
        why = "no settings file is in use this session";
        return false;
    }
    Statement check(mDb, "PRAGMA integrity_check(3)");
    int rc = check.Prepared() ? check.Step() : check.PrepareResult();
    if (rc != SQLITE_ROW) {
        why = ErrorOf(mDb);
        return false;
    }
    if (check.ColumnText(0) == "ok") return true;
    why = OneLine(check.ColumnText(0));
    return false;
}

void StoredSettings::Close() {
    sqlite3_close(mDb);
    mDb = nullptr;
}

bool StoredSettings::MoveAside(const std::string& why, std::string& target) {
    std::string base = mPath + ".corrupt-" + UtcStamp();
    target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(mPath, target, ec);
    if (ec) {
        Log::Error("settings file " + mPath + " is damaged (" + why +
                   ") and could not be moved aside (" + ec.message() +
                   "); settings start empty and will not be saved this session");
        return false;
    }
    // A leftover journal belongs to the damaged file; beside a fresh file it would be discarded.
    std::string journal = mPath + "-journal";
    if (Exists(journal)) fs::rename(journal, target + "-journal", ec);
    return true;
}

}  // namespace engine
