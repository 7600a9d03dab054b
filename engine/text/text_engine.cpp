/*
 * Turns text into measured sizes and rendered surfaces. Measure and Render first normalise their
 * arguments, then ask the cache, and only on a miss run the layout and store the result. The
 * spans, the cleaned text and the layout are members reused as scratch space, so a later call
 * overwrites what an earlier one left there.
 */
#include "engine/text/text_engine.h"

#include <SDL_surface.h>

#include <cmath>

#include "engine/text/line_break.h"
#include "engine/text/text_raster.h"

namespace engine::text {
namespace {

// Render divides by the scale, and it is part of every cache key, where a NaN would never compare
// equal to itself and so never hit.
float CleanScale(float s) {
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}
// Negative and non-finite lengths become 0, which means no limit.
float CleanLength(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
bool Drawable(const TextStyle& s) {
    return std::isfinite(s.fontSize) && s.fontSize > 0;
}

// Colour, alignment, outline and shadow do not change a text's size, so measurements ignore them
// and texts that differ only there share one.
TextStyle MeasureStyle(const TextStyle& s) {
    // Fields not reset here keep separating entries, so anything that affects the size must be
    // left as it is.
    TextStyle m = s;
    m.color = Color{};
    m.hAlign = HAlign::Left;
    m.vAlign = VAlign::Top;
    m.outlineWidth = 0;
    m.outlineColor = Color{};
    m.shadowOffset = Vec2{};
    m.shadowColor = Color{};
    return m;
}

}  // namespace

TextEngine::TextEngine(FontLibraryConfig fonts) : mFonts(std::move(fonts)) {}

void TextEngine::RunLayout(std::string_view text, const TextStyle& style, float wrapWidth,
                           float scale, TextLayout& out) {
    // The spans and the layout's runs are views, so the cleaned copy lives in a member; a local
    // string would leave them dangling on return.
    if (!IsCleanUtf8(text)) {
        mClean = CleanUtf8(text);
        text = mClean;
    }
    ParseRichText(text, style, mSpans);
    const float spacing = std::isfinite(style.lineSpacing) ? style.lineSpacing : 1.0f;
    const LayoutParams params{.scale = scale,
                              .wrapWidth = style.wrap ? BoxPixels(wrapWidth, scale) : 0,
                              .lineSpacing = spacing,
                              .baseSize = style.fontSize,
                              .baseBold = style.bold};
    mLayouter.Layout(mSpans, params, mFonts, out);
    ++mStats.layouts;
}

void TextEngine::Layout(std::string_view text, const TextStyle& style, float wrapWidth, float scale,
                        TextLayout& out) {
    out.Clear();
    if (!Drawable(style)) return;
    RunLayout(text, style, CleanLength(wrapWidth), CleanScale(scale), out);
}

Vec2 TextEngine::Measure(std::string_view text, const TextStyle& style, float wrapWidth,
                         float scale) {
    if (!Drawable(style)) return {};
    scale = CleanScale(scale);
    // Zeroed before the key is built, so with wrapping off all widths share one entry.
    wrapWidth = style.wrap ? CleanLength(wrapWidth) : 0.0f;
    const TextStyle key = MeasureStyle(style);
    if (const Vec2* hit = mCache.FindMeasured(text, key, wrapWidth, scale)) {
        ++mStats.measureHits;
        return *hit;
    }
    RunLayout(text, style, wrapWidth, scale, mLayout);
    const Vec2 size = mLayout.PreferredSize();
    mCache.StoreMeasured(text, key, wrapWidth, scale, size);
    return size;
}

const RenderedText& TextEngine::Render(std::string_view text, const TextStyle& style, Vec2 box,
                                       float scale) {
    // The shared empty result has version 0, which no rendering gets, as mNextVersion starts at 1.
    if (!Drawable(style)) return mNothing;
    scale = CleanScale(scale);
    box = {CleanLength(box.x), CleanLength(box.y)};
    if (RenderedText* hit = mCache.FindRendered(text, style, box, scale)) {
        ++mStats.renderHits;
        return *hit;
    }

    const float wrapWidth = style.wrap ? box.x : 0.0f;
    RunLayout(text, style, wrapWidth, scale, mLayout);
    const TextEffects effects = EffectsFor(style, scale);
    SurfacePtr surface = Rasterize(mLayout, style.hAlign, effects);
    if (surface) ++mStats.rasterized;

    RenderedText r;
    // Whole pixels, so the surface lands on the pixel grid when drawn at the same scale. The
    // effects' padding moves the surface out so that the glyphs stay where they would be without.
    const EffectPadding pad = PaddingFor(effects);
    // Free space in pixels, negative when the text is larger than the box. Box width 300 at scale
    // 2 with a 200 pixel layout leaves 400; a factor of 0.5 gives 200, less a left padding of 4 is
    // 196, so the offset is 98 units.
    const float freeX = box.x * scale - float(mLayout.width);
    const float freeY = box.y * scale - float(mLayout.height);
    r.offset = {float(std::lround(freeX * AlignFactor(style.hAlign)) - pad.left) / scale,
                float(std::lround(freeY * AlignFactor(style.vAlign)) - pad.top) / scale};
    // Without a surface the size stays 0, but the entry is still stored, so the next call hits.
    if (surface) {
        r.width = float(surface->w) / scale;
        r.height = float(surface->h) / scale;
    }
    const Vec2 preferred = mLayout.PreferredSize();
    r.preferredWidth = preferred.x;
    r.preferredHeight = preferred.y;
    r.lineCount = int(mLayout.lines.size());
    // Never reused within an engine, so a text rendered again after eviction gets a new number.
    r.version = mNextVersion++;

    // The same layout answers Measure at this width, which UI asks for alongside.
    const TextStyle measureKey = MeasureStyle(style);
    // wrapWidth was derived as Measure derives it, so both build the same key.
    if (!mCache.FindMeasured(text, measureKey, wrapWidth, scale))
        mCache.StoreMeasured(text, measureKey, wrapWidth, scale, preferred);

    return mCache.StoreRendered(text, style, box, scale, std::move(surface), r);
}

}  // namespace engine::text
