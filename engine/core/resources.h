#pragma once
// Resources: files under the asset root's resources/ folder, loaded by resource path (no
// extension: "Games/Mini/Pea/Prefab/PeaGroup") and cached while anything holds them.
//
// A resource type R derives from Resource and provides
//   static constexpr const char* kRefKey = "$template";   // its key in scene files
//   static std::shared_ptr<R> LoadResource(Resources&, const std::string& path,
//                                          std::string& error);
// which returns nullptr and says why in `error` when the file is missing or broken. A type
// whose absence should not stop what uses it (a picture, a sound) also provides
//   static std::shared_ptr<R> StandIn(const std::string& path);   // never nullptr
//   static constexpr const char* kStandInNote = "drawn as a magenta card";
// and LoadOrStandIn, which scene files use, then gives that in its place after one error line.

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/mapped_file.h"

namespace engine {

// Whether resource type R offers a stand-in for a file that is missing or broken.
template <class R>
concept HasStandIn = requires(const std::string& path) {
    { R::StandIn(path) } -> std::convertible_to<std::shared_ptr<R>>;
    { R::kStandInNote } -> std::convertible_to<const char*>;
};

class Resource {
public:
    virtual ~Resource() = default;
    const std::string& ResourcePath() const { return mPath; }

private:
    friend class Resources;
    std::string mPath;
};

class Resources {
public:
    explicit Resources(std::string assetRoot = {});

    const std::string& AssetRoot() const { return mAssetRoot; }
    void SetAssetRoot(std::string root) { mAssetRoot = std::move(root); }
    // A folder whose resources/ is searched before the asset root's (test fixtures, mods).
    void AddOverlayRoot(std::string root) { mOverlays.push_back(std::move(root)); }

    // The cached resource or a newly loaded one; nullptr, with one error line, when it cannot be
    // loaded.
    template <class R>
    std::shared_ptr<R> Load(const std::string& path);
    // As Load, but says why in `error` instead of logging.
    template <class R>
    std::shared_ptr<R> TryLoad(const std::string& path, std::string& error);

    // As Load, but a type with a stand-in never gives nullptr: a file that cannot be loaded is
    // one error line (ending in the type's note), then its stand-in, kept while anything holds
    // it, so the same path is said once however often it is asked for. Load and TryLoad still
    // give nullptr for it (quiet look-ups stay quiet).
    template <class R>
    std::shared_ptr<R> LoadOrStandIn(const std::string& path);

    // Frees every cached resource (and stand-in) that nothing else holds. Returns how many were
    // freed.
    size_t UnloadUnused();
    size_t CachedCount() const { return mCache.size(); }
    size_t StandInCount() const { return mStandIns.size(); }

    // File name of a resource path with an extension, under resources/.
    std::string ResourceFile(const std::string& path, const char* extension) const;
    // File name under the asset root ("scenes/Shell.json").
    std::string AssetFile(const std::string& relative) const;
    // Reads a whole asset file through the platform's file access (inside the package on
    // Android). nullopt when it cannot be read; `error` then stays empty when the file cannot be
    // opened (missing, no access), so the caller says what it looked for, and otherwise holds one
    // line naming the file: not a regular file (a folder, a pipe, a device: checked where the
    // path is on the file system), or more bytes than MaxFileBytes allows. The size the file
    // reports is only a hint: the data is what the reads returned, up to the limit.
    static std::optional<std::string> ReadFile(const std::string& fileName, std::string& error);
    // As above for callers that take every failure alike; a refused file is logged (one line).
    static std::optional<std::string> ReadFile(const std::string& fileName);
    // The file's bytes without copying them where it can: mapped when the file is a regular,
    // non-empty file on the file system, else read whole by ReadFile (inside an Android package,
    // or where mapping fails). The same checks and errors as ReadFile: nullptr with `error`
    // empty when the file cannot be opened, else one line naming the file. For large files read
    // in parts on demand (fonts, streamed sounds), which then cost neither a copy nor its memory.
    static std::shared_ptr<const MappedFile> MapFile(const std::string& fileName,
                                                     std::string& error);
    // The most bytes ReadFile takes from a file, chosen by its extension (case ignored): images
    // (.png .jpg .jpeg .bmp) and fonts (.ttf .otf .ttc) 64 MB, sounds (.ogg .wav) 256 MB, and
    // everything else (JSON, scripts, text) 16 MB.
    static size_t MaxFileBytes(const std::string& fileName);

private:
    static void LogLoadError(const std::string& error);
    using Key = std::pair<std::type_index, std::string>;
    std::string mAssetRoot;
    std::vector<std::string> mOverlays;
    std::map<Key, std::shared_ptr<Resource>> mCache;
    std::map<Key, std::shared_ptr<Resource>> mStandIns;  // by the path they stand in for
};

template <class R>
std::shared_ptr<R> Resources::TryLoad(const std::string& path, std::string& error) {
    const Key key{std::type_index(typeid(R)), path};
    if (auto it = mCache.find(key); it != mCache.end()) return std::static_pointer_cast<R>(it->second);
    std::shared_ptr<R> loaded = R::LoadResource(*this, path, error);
    if (!loaded) return nullptr;
    loaded->mPath = path;
    mCache.emplace(key, loaded);
    return loaded;
}

template <class R>
std::shared_ptr<R> Resources::Load(const std::string& path) {
    std::string error;
    std::shared_ptr<R> loaded = TryLoad<R>(path, error);
    if (!loaded) LogLoadError(error);
    return loaded;
}

template <class R>
std::shared_ptr<R> Resources::LoadOrStandIn(const std::string& path) {
    if constexpr (HasStandIn<R>) {
        const Key key{std::type_index(typeid(R)), path};
        if (auto it = mStandIns.find(key); it != mStandIns.end())
            return std::static_pointer_cast<R>(it->second);
        std::string error;
        if (std::shared_ptr<R> loaded = TryLoad<R>(path, error)) return loaded;
        LogLoadError(error + "; " + R::kStandInNote);
        std::shared_ptr<R> standIn = R::StandIn(path);
        standIn->mPath = path;
        mStandIns.emplace(key, standIn);
        return standIn;
    } else {
        return Load<R>(path);
    }
}

}  // namespace engine
