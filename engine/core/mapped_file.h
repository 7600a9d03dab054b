#pragma once
// A read-only file held in memory as the asset seam gives it: mapped from the file system where
// it can be (the pages come from the system's file cache on first touch, are never copied and
// may be dropped again under memory pressure), else read whole into a buffer (inside an Android
// package, or where mapping fails). Made by Resources::MapFile; shared by everything reading
// from it (each font size made from one font file), and unmapped with its last holder.
//
// The bytes stay valid and unchanged while the object lives. A mapped file that another program
// truncates while mapped would fault on reads past its new end: asset files are not rewritten
// while the game runs.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class MappedFile {
public:
    // Takes over a mapping of `size` bytes at `address` (from mmap).
    static MappedFile FromMapping(void* address, size_t size);
    // Holds bytes read whole.
    static MappedFile FromBytes(std::string bytes);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const char* Data() const {
        return mMapping ? static_cast<const char*>(mMapping) : mBytes.data();
    }
    size_t Size() const { return mMapping ? mMappedSize : mBytes.size(); }
    std::string_view View() const { return {Data(), Size()}; }
    // Whether the bytes are mapped (false: read into memory).
    bool Mapped() const { return mMapping != nullptr; }

private:
    MappedFile() = default;
    void Release();

    void* mMapping = nullptr;
    size_t mMappedSize = 0;
    std::string mBytes;
};

}  // namespace engine
