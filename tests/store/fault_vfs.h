#pragma once
// A SQLite VFS for tests that wraps the default one and, on command, fails writes, syncs or
// opens the way a full disk, a failing disk or a read-only folder does. While it lives it is the
// default VFS, so every connection in the process (the store's and the tests' own) goes through
// it; with no fault set it only forwards.
//
// Not thread-safe; one instance at a time.

#include <sqlite3.h>

namespace engine::test {

class FaultVfs {
public:
    enum class Op {
        None,
        Write,         // xWrite returns `rc`
        Sync,          // xSync returns `rc`
        Open,          // xOpen returns `rc`
        OpenReadOnly,  // xOpen gives a read-only file, as for a file its owner may not write
        KillAtWrite,   // the process dies by SIGKILL inside xWrite, as at a crash mid-flush
        SkipSync,      // xSync returns at once: a killed process, unlike a power cut, loses
                       // nothing the kernel holds, so kill trials need not wait for the disk
    };
    // Which files a fault hits.
    static constexpr int kMainDb = 1;
    static constexpr int kJournal = 2;

    struct Fault {
        Op op = Op::None;
        int files = kMainDb | kJournal;
        int rc = SQLITE_IOERR;
        // Calls that still succeed before the fault starts (to fail in the middle of a commit).
        int skip = 0;
    };

    // Registers the shim as the default VFS.
    FaultVfs();
    // Restores the previous default.
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Starts failing; Set({}) stops. Resets the count of failed calls.
    void Set(const Fault& fault);
    // Calls failed since the last Set.
    int Failed() const { return mFailed; }

    // For the shim's own methods: whether this call, of `op` on a file of `kind`, fails.
    bool Hits(Op op, int kind);
    int FaultRc() const { return mFault.rc; }
    sqlite3_vfs* Real() const { return mReal; }

private:
    sqlite3_vfs* mReal = nullptr;
    sqlite3_vfs mVfs{};
    Fault mFault;
    int mSeen = 0;
    int mFailed = 0;
};

}  // namespace engine::test
