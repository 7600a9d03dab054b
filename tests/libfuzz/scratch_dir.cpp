/*
 * Makes a uniquely named temporary folder, writes and clears files under it, and deletes it on
 * destruction. A failed setup or write ends the process, while errors in removal are ignored.
 */
#include "tests/libfuzz/scratch_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace libfuzz {
namespace {

namespace fs = std::filesystem;

std::string TempBase() {
    if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

ScratchDir::ScratchDir(const char* purpose) {
    std::string pattern = TempBase() + "/quova-" + purpose + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "libfuzz: cannot make a scratch folder %s\n", pattern.c_str());
        std::exit(2);
    }
    mPath = name.data();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

std::string ScratchDir::Write(const std::string& relative, const void* data, size_t size) const {
    const fs::path file = fs::path(mPath) / relative;
    std::error_code ec;
    // A failure here is not tested: the open below then fails and the check after close reports
    // it.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so a full disk shows in the stream state before it is tested.
    out.close();
    if (!out) {
        std::fprintf(stderr, "libfuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
    return file.string();
}

void ScratchDir::Clear(const std::string& relative) const {
    const fs::path folder = fs::path(mPath) / relative;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
}

}  // namespace libfuzz
