/*
 * Keeps rendered surfaces and measured sizes in two hash maps whose entries carry the number of
 * the frame that last used them. Finds that hit and stores stamp an entry with mFrame; EndFrame
 * and Trim erase entries whose stamp is below a cutoff.
 */
#include "engine/text/text_cache.h"

#include <functional>

namespace engine::text {

// The overload for an owning Key forwards here, so a stored key and a borrowed view of equal parts
// hash alike, which the transparent lookup depends on.
size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    detail::HashMix(h, HashStyle(k.style));
    detail::HashMix(h, detail::HashFloat(k.box.x));
    detail::HashMix(h, detail::HashFloat(k.box.y));
    detail::HashMix(h, detail::HashFloat(k.scale));
    return h;
}

RenderedText* TextCache::FindRendered(std::string_view text, const TextStyle& style, Vec2 box,
                                      float scale) {
    auto it = mRendered.find(KeyView{text, style, box, scale});
    if (it == mRendered.end()) return nullptr;
    it->second.lastUsed = mFrame;
    return &it->second.value;
}

RenderedText& TextCache::StoreRendered(std::string_view text, const TextStyle& style, Vec2 box,
                                       float scale, SurfacePtr surface, const RenderedText& value) {
    // An equal key that is already present keeps its entry, and the assignments below overwrite
    // its contents.
    auto [it, added] = mRendered.try_emplace(Key{std::string(text), style, box, scale});
    RenderedEntry& entry = it->second;
    entry.surface = std::move(surface);
    entry.value = value;
    // The entry owns the surface, so the pointer is taken from there and whatever `value` carried
    // is ignored.
    entry.value.surface = entry.surface.get();
    entry.lastUsed = mFrame;
    return entry.value;
}

const Vec2* TextCache::FindMeasured(std::string_view text, const TextStyle& style, float wrapWidth,
                                    float scale) {
    auto it = mMeasured.find(KeyView{text, style, {wrapWidth, 0}, scale});
    if (it == mMeasured.end()) return nullptr;
    it->second.lastUsed = mFrame;
    return &it->second.size;
}

void TextCache::StoreMeasured(std::string_view text, const TextStyle& style, float wrapWidth,
                              float scale, Vec2 size) {
    auto [it, added] = mMeasured.try_emplace(Key{std::string(text), style, {wrapWidth, 0}, scale});
    it->second = {size, mFrame};
}

template <class Map>
void TextCache::EvictOlderThan(Map& map, uint64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.lastUsed < frame)
            it = map.erase(it);
        else
            ++it;
    }
}

void TextCache::EndFrame() {
    // An entry survives KeepFrames() whole frames without use after the frame it was last used
    // in; with 0 only what the ending frame used is kept.
    if (mFrame >= mKeepFrames) {
        // With mFrame 200 and 120 kept frames the cutoff is 80: stamp 80 stays, 79 goes. The guard
        // above keeps the unsigned subtraction from wrapping.
        const uint64_t oldest = mFrame - mKeepFrames;
        EvictOlderThan(mRendered, oldest);
        EvictOlderThan(mMeasured, oldest);
    }
    ++mFrame;
}

void TextCache::Trim() {
    // Called straight after EndFrame(), this empties both maps, since no entry carries the new
    // frame number yet.
    EvictOlderThan(mRendered, mFrame);
    EvictOlderThan(mMeasured, mFrame);
}

void TextCache::Clear() {
    mRendered.clear();
    mMeasured.clear();
}

}  // namespace engine::text
