#pragma once
// The text cache: rendered surfaces and measured sizes by what produced them, so a text that does
// not change costs one hash lookup a frame instead of a layout (about 57 microseconds for one
// Chinese line) and a raster.
//
// Entries are keyed by (text, style, box or wrap width, scale) and remember the frame they were
// last used in. EndFrame() starts a new frame and drops entries unused for KeepFrames() frames;
// Trim() drops every entry not used since the last EndFrame(). A lookup that hits allocates
// nothing. Not thread-safe.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/text/text_raster.h"
#include "engine/text/text_style.h"

namespace engine::text {

// A text as drawn. Owned by the cache; a reference stays valid, and its surface unchanged, until
// the entry is evicted by EndFrame() or Trim() (or the cache is cleared or destroyed), so ask
// again each frame you draw rather than keeping it.
struct RenderedText {
    // ARGB8888, straight alpha; nullptr when there is nothing to draw (empty text, missing font).
    SDL_Surface* surface = nullptr;
    // Units: where the surface's top-left corner goes, from the box's top-left corner, x to the
    // right and y downwards, alignment applied (negative when the text is larger than the box,
    // or the box has no size and the text is centred or right/bottom aligned on it). An outline
    // or shadow pads the surface and moves this out by the padding, the glyphs staying put.
    Vec2 offset;
    // Units: the surface's size (pixels / scale).
    float width = 0, height = 0;
    // Units: the text's preferred size at the box's width (the widest line; lines x line height).
    float preferredWidth = 0, preferredHeight = 0;
    int lineCount = 0;
    // Unique to each rendering: a texture made from `surface` is current while this matches.
    uint64_t version = 0;
};

class TextCache {
public:
    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered entry for a key, marked used this frame; nullptr on a miss.
    RenderedText* FindRendered(std::string_view text, const TextStyle& style, Vec2 box,
                               float scale);
    // Stores a rendering (the cache takes the surface) and returns the stored entry.
    RenderedText& StoreRendered(std::string_view text, const TextStyle& style, Vec2 box,
                                float scale, SurfacePtr surface, const RenderedText& value);

    // Measured sizes, keyed the same way with the wrap width in place of the box.
    const Vec2* FindMeasured(std::string_view text, const TextStyle& style, float wrapWidth,
                             float scale);
    void StoreMeasured(std::string_view text, const TextStyle& style, float wrapWidth, float scale,
                       Vec2 size);

    // Frames an unused entry is kept (default 120, two seconds at 60 frames per second).
    void SetKeepFrames(uint32_t frames) { mKeepFrames = frames; }
    uint32_t KeepFrames() const { return mKeepFrames; }
    void EndFrame();
    void Trim();
    void Clear();

    size_t RenderedCount() const { return mRendered.size(); }
    size_t MeasuredCount() const { return mMeasured.size(); }
    uint64_t Frame() const { return mFrame; }

private:
    struct Key {
        std::string text;
        TextStyle style;
        Vec2 box;
        float scale = 1;
    };
    // A key made of borrowed parts, so that a lookup copies no text.
    struct KeyView {
        std::string_view text;
        const TextStyle& style;
        Vec2 box;
        float scale;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.text, k.style, k.box, k.scale});
        }
        size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.style, k.box, k.scale}; }
        static const KeyView& View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView& x = View(a);
            const KeyView& y = View(b);
            return x.text == y.text && x.style == y.style && x.box == y.box && x.scale == y.scale;
        }
    };
    struct RenderedEntry {
        SurfacePtr surface;
        RenderedText value;
        uint64_t lastUsed = 0;
    };
    struct MeasuredEntry {
        Vec2 size;
        uint64_t lastUsed = 0;
    };

    template <class Map>
    void EvictOlderThan(Map& map, uint64_t frame);

    std::unordered_map<Key, RenderedEntry, KeyHash, KeyEqual> mRendered;
    std::unordered_map<Key, MeasuredEntry, KeyHash, KeyEqual> mMeasured;
    uint64_t mFrame = 0;
    uint32_t mKeepFrames = 120;
};

}  // namespace engine::text
