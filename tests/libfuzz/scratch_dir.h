#pragma once
// A private folder for the files a fuzz target writes each run, made once per process and removed
// with everything in it when the process ends normally. Lives in /dev/shm where that is writable
// (a run writes and syncs files thousands of times a second), else in $TMPDIR or /tmp.

#include <string>

namespace libfuzz {

class ScratchDir {
public:
    // Makes the folder; a process that cannot make one stops with one line on stderr.
    explicit ScratchDir(const char* purpose);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Replaces `relative` (folders made as needed) with exactly `size` bytes from `data`;
    // aborts when the file cannot be written, since every later check would then mislead.
    std::string Write(const std::string& relative, const void* data, size_t size) const;
    // Empties the folder `relative` (made when missing).
    void Clear(const std::string& relative) const;

private:
    std::string mPath;
};

}  // namespace libfuzz
