#include "engine/core/resources.h"

#include <SDL_rwops.h>
#include <sys/stat.h>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr size_t kMegabyte = size_t(1) << 20;

struct FileKind {
    std::string_view extension;
    size_t maxBytes;
    const char* name;
};

constexpr FileKind kKinds[] = {
    {".png", 64 * kMegabyte, "images"},  {".jpg", 64 * kMegabyte, "images"},
    {".jpeg", 64 * kMegabyte, "images"}, {".bmp", 64 * kMegabyte, "images"},
    {".ttf", 64 * kMegabyte, "fonts"},   {".otf", 64 * kMegabyte, "fonts"},
    {".ttc", 64 * kMegabyte, "fonts"},   {".ogg", 256 * kMegabyte, "sounds"},
    {".wav", 256 * kMegabyte, "sounds"},
};
constexpr FileKind kOtherKind{"", 16 * kMegabyte, "data and script files"};

const FileKind& KindOf(const std::string& fileName) {
    for (const FileKind& kind : kKinds) {
        if (fileName.size() < kind.extension.size()) continue;
        const std::string_view tail(fileName.data() + fileName.size() - kind.extension.size(),
                                    kind.extension.size());
        if (std::equal(tail.begin(), tail.end(), kind.extension.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return kind;
    }
    return kOtherKind;
}

// Android reaches relative paths inside the package, where there is nothing to stat.
bool OnFileSystem(const std::string& fileName) {
#ifdef __ANDROID__
    return !fileName.empty() && fileName[0] == '/';
#else
    (void)fileName;
    return true;
#endif
}

// Whether a file is there, without opening it: opening a pipe would wait for a writer.
bool FileThere(const std::string& fileName) {
    if (OnFileSystem(fileName)) {
        struct stat info {};
        return ::stat(fileName.c_str(), &info) == 0;
    }
    SDL_RWops* rw = SDL_RWFromFile(fileName.c_str(), "rb");
    if (rw) SDL_RWclose(rw);
    return rw != nullptr;
}

}  // namespace

Resources::Resources(std::string assetRoot) : mAssetRoot(std::move(assetRoot)) {}

void Resources::LogLoadError(const std::string& error) { Log::Error(error); }

size_t Resources::UnloadUnused() {
    // Freeing one resource can release the last hold on another (a template holding sprites),
    // so sweep until nothing more goes.
    size_t freed = 0;
    for (bool again = true; again;) {
        again = false;
        for (auto* cache : {&mCache, &mStandIns}) {
            for (auto it = cache->begin(); it != cache->end();) {
                if (it->second.use_count() == 1) {
                    it = cache->erase(it);
                    ++freed;
                    again = true;
                } else {
                    ++it;
                }
            }
        }
    }
    return freed;
}

std::string Resources::ResourceFile(const std::string& path, const char* extension) const {
    for (const std::string& overlay : mOverlays) {
        std::string file = overlay + "/resources/" + path + extension;
        if (FileThere(file)) return file;
    }
    return mAssetRoot + "/resources/" + path + extension;
}

std::string Resources::AssetFile(const std::string& relative) const {
    return mAssetRoot + "/" + relative;
}

size_t Resources::MaxFileBytes(const std::string& fileName) {
    return KindOf(fileName).maxBytes;
}

std::optional<std::string> Resources::ReadFile(const std::string& fileName, std::string& error) {
    error.clear();
    if (OnFileSystem(fileName)) {
        // A folder opens and reports an absurd size; a pipe or device would block or never end.
        struct stat info {};
        if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            error = "cannot read " + Quoted(fileName, 200) + ": not a regular file";
            return std::nullopt;
        }
    }
    SDL_RWops* rw = SDL_RWFromFile(fileName.c_str(), "rb");
    if (!rw) return std::nullopt;
    const FileKind& kind = KindOf(fileName);
    const Sint64 size = SDL_RWsize(rw);
    std::string data;
    if (size <= Sint64(kind.maxBytes)) {
        if (size > 0) data.reserve(size_t(size) + 1);
        // Until the reads end or one byte past the limit: the file may be shorter or longer than
        // it said (shrinking while read, or a size the system does not know).
        constexpr size_t kChunk = 64 * 1024;
        for (;;) {
            const size_t had = data.size();
            const size_t want = std::min(kChunk, kind.maxBytes + 1 - had);
            data.resize(had + want);
            const size_t got = SDL_RWread(rw, data.data() + had, 1, want);
            data.resize(had + got);
            if (got == 0 || data.size() > kind.maxBytes) break;
        }
    }
    SDL_RWclose(rw);
    if (size > Sint64(kind.maxBytes) || data.size() > kind.maxBytes) {
        error = "cannot read " + Quoted(fileName, 200) + ": larger than the " +
                std::to_string(kind.maxBytes / kMegabyte) + " MB limit for " + kind.name;
        return std::nullopt;
    }
    return data;
}

std::shared_ptr<const MappedFile> Resources::MapFile(const std::string& fileName,
                                                     std::string& error) {
    error.clear();
#if defined(__unix__) || defined(__APPLE__)
    if (OnFileSystem(fileName)) {
        struct stat info {};
        if (::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return nullptr;
            // The opened file is checked again: the name may have been replaced meanwhile.
            struct stat opened {};
            void* at = MAP_FAILED;
            size_t size = 0;
            if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size > 0) {
                const FileKind& kind = KindOf(fileName);
                if (uint64_t(opened.st_size) > kind.maxBytes) {
                    ::close(fd);
                    error = "cannot read " + Quoted(fileName, 200) + ": larger than the " +
                            std::to_string(kind.maxBytes / kMegabyte) + " MB limit for " +
                            kind.name;
                    return nullptr;
                }
                size = size_t(opened.st_size);
                at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            }
            ::close(fd);  // a mapping outlives its descriptor
            if (at != MAP_FAILED)
                return std::make_shared<const MappedFile>(MappedFile::FromMapping(at, size));
            // Empty or unmappable: read as any other file, which also covers files whose
            // reported size of 0 is only a hint.
        }
    }
#endif
    std::optional<std::string> data = ReadFile(fileName, error);
    if (!data) return nullptr;
    return std::make_shared<const MappedFile>(MappedFile::FromBytes(std::move(*data)));
}

std::optional<std::string> Resources::ReadFile(const std::string& fileName) {
    std::string error;
    std::optional<std::string> data = ReadFile(fileName, error);
    if (!error.empty()) Log::Error(error);
    return data;
}

}  // namespace engine
