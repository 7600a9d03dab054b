#pragma once
// The text engine: measures and renders text for the UI, caching both, so a text that stays the
// same costs nothing per frame but a lookup.
//
//   TextEngine text;                                   // owned by the UI's subsystem
//   TextStyle style{.fontSize = 32, .hAlign = HAlign::Center};
//   Vec2 preferred = text.Measure("得分 <color=yellow>1</color>", style, 0, scale);
//   const RenderedText& r = text.Render("得分 <color=yellow>1</color>", style, {300, 60}, scale);
//   // draw r.surface (as a texture, re-made when r.version changes) at box + r.offset,
//   // r.width x r.height units
//   text.EndFrame();                                   // once a frame, after drawing
//
// Units: sizes, boxes and results are in the caller's units; `scale` is pixels per unit (canvas
// scale x display density), so fonts are opened at round(size x scale) pixels and surfaces hold
// that many pixels, while every returned size is divided by the scale. A box or wrap width of 0
// means no limit; the text is then aligned around that edge (centred text centres on it).
//
// Measure(text, style, w) equals Render(text, style, {w, ...}).preferred*, and a text rendered
// in a box exactly its preferred width keeps its lines. Preferred width is the widest line as
// drawn (its ink; see text_layout.h), preferred height the lines' heights.
// An outline and a shadow (TextStyle) are drawn into the cached surface with the glyphs, never
// per frame; they leave the preferred size alone, so their ink may reach past the box by the
// outline's width and the shadow's offset.
//
// Failures never throw or crash: a missing font is one error line and text that measures zero
// and draws nothing; invalid UTF-8 draws U+FFFD for the bad bytes; a size of 0 or less, or not a
// number, draws nothing. Main thread only. Several engines may exist at once (they share the font
// renderer's reference-counted start-up); none needs SDL's video subsystem.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_cache.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

namespace engine::text {

struct TextStats {
    uint64_t layouts = 0;      // full layouts (misses of Measure and Render, and Layout calls)
    uint64_t rasterized = 0;   // surfaces drawn
    uint64_t renderHits = 0;   // Render calls answered from the cache
    uint64_t measureHits = 0;  // Measure calls answered from the cache
};

class TextEngine {
public:
    explicit TextEngine(FontLibraryConfig fonts = {});
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Preferred size in units with lines wrapped at `wrapWidth` units (when style.wrap; 0: no
    // limit). Cached.
    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0,
                 float scale = 1);

    // The text laid out in `box` (units; wrapped at its width when style.wrap) and drawn. Cached
    // by (text, style, box, scale); the reference is valid until the entry is evicted (see
    // TextCache), so call again each frame rather than keeping it.
    const RenderedText& Render(std::string_view text, const TextStyle& style, Vec2 box,
                               float scale = 1);

    // An uncached layout, in pixels at `scale`, for tests and tools. Its runs view `text` (or,
    // for invalid UTF-8, a cleaned copy valid until the next call) and hold fonts valid until
    // the next EndFrame().
    void Layout(std::string_view text, const TextStyle& style, float wrapWidth, float scale,
                TextLayout& out);

    // Once a frame after drawing: drops cache entries unused for TextCache::KeepFrames() frames
    // and closes fonts of sizes no longer in use (see FontLibrary::EndFrame).
    void EndFrame() {
        mCache.EndFrame();
        mFonts.EndFrame();
    }
    // Drops every cache entry not used since the last EndFrame() (a scene change, low memory).
    void Trim() { mCache.Trim(); }

    // Maps the font files and picks their faces now (start-up), so the first text of a later
    // frame opens nothing but its sizes. Returns whether the regular font is available.
    bool Prepare() { return mFonts.Prepare(true); }

    FontLibrary& Fonts() { return mFonts; }
    TextCache& Cache() { return mCache; }
    const TextStats& Stats() const { return mStats; }

private:
    void RunLayout(std::string_view text, const TextStyle& style, float wrapWidth, float scale,
                   TextLayout& out);

    FontLibrary mFonts;  // first in, last out: fonts outlive every surface and layout
    TextCache mCache;
    TextLayouter mLayouter;
    TextLayout mLayout;
    std::vector<TextSpan> mSpans;
    std::string mClean;
    TextStats mStats;
    uint64_t mNextVersion = 1;
    const RenderedText mNothing{};
};

}  // namespace engine::text
