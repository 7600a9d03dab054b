/*
 * Puts a thin layer between SQLite and its default VFS so that a test can make chosen file calls
 * fail. Constructing the object makes the layer the default; SQLite then reaches Open, which
 * builds a shim handle around a real one and gives it kMethods. Later calls on that handle are
 * forwarded, with Write and Sync first asking Hits whether the armed fault applies. Open finds its
 * object through pAppData, while those two receive only a file and use gActive.
 */
#include "tests/store/fault_vfs.h"

#include <signal.h>

namespace engine::test {
namespace {

FaultVfs* gActive = nullptr;

// The shim's file; the real VFS's file follows it in the same allocation.
struct ShimFile {
    // Has to stay first: SQLite hands back a pointer to this member, and the helpers cast it to
    // ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
    int kind;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}
const sqlite3_io_methods& RealMethods(sqlite3_file* f) {
    return *Real(f)->pMethods;
}
int Kind(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->kind;
}

int Close(sqlite3_file* f) {
    return RealMethods(f).xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return RealMethods(f).xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (gActive && gActive->Hits(FaultVfs::Op::Write, Kind(f))) return gActive->FaultRc();
    // Raised before the forward, so the write that triggers it never reaches the file. Hits counts
    // only calls of the armed op, so asking twice does not count one write twice.
    if (gActive && gActive->Hits(FaultVfs::Op::KillAtWrite, Kind(f))) raise(SIGKILL);
    return RealMethods(f).xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealMethods(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (gActive && gActive->Hits(FaultVfs::Op::Sync, Kind(f))) return gActive->FaultRc();
    if (gActive && gActive->Hits(FaultVfs::Op::SkipSync, Kind(f))) return SQLITE_OK;
    return RealMethods(f).xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealMethods(f).xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealMethods(f).xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealMethods(f).xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealMethods(f).xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealMethods(f).xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealMethods(f).xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealMethods(f).xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealMethods(f).xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealMethods(f).xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealMethods(f).xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealMethods(f).xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealMethods(f).xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* data) {
    return RealMethods(f).xUnfetch(Real(f), offset, data);
}

// Version 3 tells SQLite that the shared-memory and Fetch entries exist. They forward without a
// check, so the wrapped file's methods must have them too.
const sqlite3_io_methods kMethods = {
    3,
    &Close,
    &Read,
    &Write,
    &Truncate,
    &Sync,
    &FileSize,
    &Lock,
    &Unlock,
    &CheckReservedLock,
    &FileControl,
    &SectorSize,
    &DeviceCharacteristics,
    &ShmMap,
    &ShmLock,
    &ShmBarrier,
    &ShmUnmap,
    &Fetch,
    &Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose on a handle only when pMethods is set, so null covers the early and
    // failed returns below.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Other files, such as a WAL, get 0, which matches no fault mask.
    shim->kind = (flags & SQLITE_OPEN_MAIN_DB)        ? FaultVfs::kMainDb
                 : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? FaultVfs::kJournal
                                                      : 0;
    if (self->Hits(FaultVfs::Op::Open, shim->kind)) return self->FaultRc();
    if ((flags & SQLITE_OPEN_READWRITE) && self->Hits(FaultVfs::Op::OpenReadOnly, shim->kind)) {
        // CREATE is valid only with READWRITE, so both go. An open that was already read-only
        // skips Hits and uses up none of `skip`.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    sqlite3_vfs* real = self->Real();
    int rc = real->xOpen(real, name, shim->real, flags, outFlags);
    if (rc == SQLITE_OK && shim->real->pMethods) shim->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultVfs::FaultVfs() {
    mReal = sqlite3_vfs_find(nullptr);
    mVfs = *mReal;
    mVfs.zName = "quova-fault";
    // With 8-byte pointers ShimFile takes 24 bytes, so the real file starts at offset 24 of the
    // block SQLite allocates.
    mVfs.szOsFile = int(sizeof(ShimFile)) + mReal->szOsFile;
    mVfs.pAppData = this;
    mVfs.xOpen = &Open;
    gActive = this;
    sqlite3_vfs_register(&mVfs, 1);
}

FaultVfs::~FaultVfs() {
    // Connections opened through the shim must be closed by now, since they keep a pointer to
    // mVfs.
    sqlite3_vfs_register(mReal, 1);
    sqlite3_vfs_unregister(&mVfs);
    gActive = nullptr;
}

void FaultVfs::Set(const Fault& fault) {
    mFault = fault;
    mSeen = 0;
    mFailed = 0;
}

bool FaultVfs::Hits(Op op, int kind) {
    if (mFault.op != op || !(mFault.files & kind)) return false;
    // With skip 2, the first two matching calls see 0 and 1 and pass; the third sees 2 and hits,
    // as does each later one until Set.
    if (mSeen++ < mFault.skip) return false;
    ++mFailed;
    return true;
}

}  // namespace engine::test
