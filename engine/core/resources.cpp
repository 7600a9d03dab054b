#include "engine/core/resources.h"

#include <SDL_rwops.h>

#include "engine/core/log.h"

namespace engine {

Resources::Resources(std::string assetRoot) : mAssetRoot(std::move(assetRoot)) {}

void Resources::LogLoadError(const std::string& error) { Log::Error(error); }

size_t Resources::UnloadUnused() {
    // Freeing one resource can release the last hold on another (a template holding sprites),
    // so sweep until nothing more goes.
    size_t freed = 0;
    for (bool again = true; again;) {
        again = false;
        for (auto it = mCache.begin(); it != mCache.end();) {
            if (it->second.use_count() == 1) {
                it = mCache.erase(it);
                ++freed;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return freed;
}

std::string Resources::ResourceFile(const std::string& path, const char* extension) const {
    for (const std::string& overlay : mOverlays) {
        std::string file = overlay + "/resources/" + path + extension;
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            SDL_RWclose(rw);
            return file;
        }
    }
    return mAssetRoot + "/resources/" + path + extension;
}

std::string Resources::AssetFile(const std::string& relative) const {
    return mAssetRoot + "/" + relative;
}

std::optional<std::string> Resources::ReadFile(const std::string& fileName) {
    SDL_RWops* rw = SDL_RWFromFile(fileName.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    if (size >= 0) {
        data.resize(size_t(size));
        if (size > 0 && SDL_RWread(rw, data.data(), 1, size_t(size)) != size_t(size)) {
            SDL_RWclose(rw);
            return std::nullopt;
        }
    } else {
        char buffer[4096];
        size_t n;
        while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) data.append(buffer, n);
    }
    SDL_RWclose(rw);
    return data;
}

}  // namespace engine
