#pragma once
// Persistent key-value store of ints and strings, kept in one SQLite file.
//
// Reads come from memory. Writes are held in memory and reach disk only on Flush() (the owner also
// flushes on a normal quit and when the app goes to the background). Each flush is one
// transaction, so a crash loses nothing that was flushed and never leaves a half-written store.
// A file that cannot be read as a store (not a database, damaged, fails its full integrity check,
// is not a whole number of pages, or holds a different layout) is moved aside to
// "<path>.corrupt-<UTC YYYYMMDD-HHMMSS>[-<n>]" with one error line (a leftover journal goes with
// it), and the store starts empty in a fresh file at `path`. No file is ever deleted.
// A zero-byte file is an empty store, not a damaged one.
//
// Rows holding neither an integer nor a text (written elsewhere) are not loaded and are left on
// disk as they are.
//
// When no file can be used at all (the folder cannot be made, the file is locked or refused, the
// damaged file cannot be moved), the store logs one error line, leaves any existing file alone and
// works in memory only, starting empty. Its Flush() then returns false and keeps the changes
// pending, without further lines.
//
// A flush that finds the file damaged after all moves it aside in the same way and writes every
// value to a fresh file (one error line). A flush the disk refuses (read-only, full) logs one
// error line; later flushes failing the same way log nothing more, a different failure logs its own line, and the first flush that succeeds
// again logs one info line ("settings are written again to <path>").
//
// A store holds its file for its whole life: an flock on "<path>.lock" (made beside it and, like
// every file here, never deleted), taken before the file is opened. A second store on the same
// path, in this process or another instance of the program, logs one error line naming the file
// and that another instance holds it, and works in memory as above; so it can never overwrite
// what the first flushed with the stale values it would have loaded. The lock goes with the
// store (or its process), and the next store then gets the file. A folder where the lock file
// cannot be made (read-only) is used without the lock: no flush can write there either.
//
// Guarantees: a flush that
// returned true is on disk after a kill -9 or power loss at any moment, and the file then holds
// exactly the last such flush or the one in flight, never a mix. A write, sync or open the disk
// refuses (full, I/O error, read-only) fails the flush as a whole: the file keeps the last good
// flush, reads keep returning the values in memory, the changes stay pending and the next flush
// once the fault is gone writes them. A file SQLite opened read-only (not writable at the time)
// is reopened by a later flush once it can be written.
//
// Not thread-safe: use one store from one thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class StoredSettings {
public:
    using Value = std::variant<int64_t, std::string>;

    // An in-memory store that never touches disk (tests). Its Flush() succeeds and drops the
    // pending changes.
    StoredSettings();
    // Opens or creates the store at `path`; the folder is created when missing.
    explicit StoredSettings(const std::string& path);
    // Does not flush: changes not flushed by then are dropped.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // A missing key, or a key that holds the other kind, reads as the default. So does an integer
    // outside the range of int (only a file written elsewhere can hold one).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // Writes every pending change in one transaction. Returns false (with an error line) when the
    // disk refused; the changes then stay pending for the next flush. Nothing pending: true.
    bool Flush();
    bool HasPendingWrites() const { return !mPending.empty(); }

    // Runs SQLite's full integrity check (every page and index) on the file. False, with the
    // first findings on one line in `why`, for a damaged file, and for a store that was meant
    // to keep a file but works in memory; a store made without a path passes.
    bool CheckIntegrity(std::string& why) const;

    // Every key with its current value, pending writes included.
    const std::map<std::string, Value>& All() const { return mValues; }
    const std::string& Path() const { return mPath; }

private:
    // Damaged: the file's content is unusable and may be moved aside. Failed: the file could not
    // be used for another reason (permissions, locks, disk), so it must be left where it is.
    enum class OpenResult { Ok, Damaged, Failed };

    // Makes the folder and takes the lock file; Failed when another store holds it.
    OpenResult Hold(std::string& why);
    void Release();
    OpenResult Open(std::string& why);
    OpenResult Load(std::string& why);
    void Close();
    // Swaps a read-only connection for a writable one when the file can now be written.
    void Reopen();
    // Moves the damaged file aside to `target`; false, with one error line, when it could not
    // be moved.
    bool MoveAside(const std::string& why, std::string& target);
    // A flush found damage that the open's checks missed: moves the file aside and writes every
    // value to a fresh file, with one error line. False when that failed too (also one line).
    bool SaveToFreshFile(const std::string& why);
    void Set(const std::string& key, Value value);

    std::string mPath;
    sqlite3* mDb = nullptr;
    // The open lock file while this store holds it; -1 otherwise.
    int mLockFd = -1;
    // Constructed with a path: a flush without a database is then a failure, not a no-op.
    bool mWantsDisk = false;
    // Set while SaveToFreshFile flushes, so that a fresh file failing as damaged is not moved again.
    bool mSavingFresh = false;
    // The failure the last flush logged, until a flush succeeds; empty when none.
    std::string mFlushError;
    std::map<std::string, Value> mValues;
    // Keys changed since the last flush; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> mPending;
};

}  // namespace engine
