/*
 * Owns a file's bytes either as a mapping or as a string, with a non-null mMapping deciding which
 * one is read. Moves empty the source's mapping, so each mapping is released once.
 */
#include "engine/core/mapped_file.h"

#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace engine {

MappedFile MappedFile::FromMapping(void* address, size_t size) {
    MappedFile file;
    file.mMapping = address;
    file.mMappedSize = size;
    return file;
}

MappedFile MappedFile::FromBytes(std::string bytes) {
    MappedFile file;
    file.mBytes = std::move(bytes);
    return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : mMapping(std::exchange(other.mMapping, nullptr)),
      mMappedSize(std::exchange(other.mMappedSize, 0)),
      mBytes(std::move(other.mBytes)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // Must come before the assignments below, which would overwrite the only pointer to the
        // old mapping.
        Release();
        mMapping = std::exchange(other.mMapping, nullptr);
        mMappedSize = std::exchange(other.mMappedSize, 0);
        mBytes = std::move(other.mBytes);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() {
#if defined(__unix__) || defined(__APPLE__)
    if (mMapping) munmap(mMapping, mMappedSize);
#endif
    // Cleared so that a second Release does nothing; mBytes is left to its own destructor or
    // assignment.
    mMapping = nullptr;
    mMappedSize = 0;
}

}  // namespace engine
