#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr const char* kVertical[] = {"Upper", "Middle", "Lower"};
constexpr const char* kHorizontal[] = {"Left", "Center", "Right"};

uint64_t TextureKey(Handle h) {
    return (uint64_t(h.index) << 32) | h.generation;
}

}  // namespace

std::string Text::Alignment() const {
    return std::string(kVertical[int(vAlign)]) + kHorizontal[int(hAlign)];
}

void Text::SetAlignment(std::string name) {
    for (int v = 0; v < 3; ++v) {
        for (int h = 0; h < 3; ++h) {
            if (name == std::string(kVertical[v]) + kHorizontal[h]) {
                vAlign = text::VAlign(v);
                hAlign = text::HAlign(h);
                return;
            }
        }
    }
    throw LoadError("unknown text alignment " + Quoted(name) + " (UpperLeft ... LowerRight)");
}

text::TextStyle Text::Style(Vec2 box, float scale) const {
    text::TextStyle s;
    s.fontSize = FittedSize(box, scale);
    s.color = color;
    s.hAlign = hAlign;
    s.vAlign = vAlign;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap && !bestFit;
    s.richText = richText;
    s.bold = bold;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    // Canvas y runs up, the text engine's down.
    s.shadowOffset = {shadowOffset.x, -shadowOffset.y};
    s.shadowColor = shadowColor;
    return s;
}

float Text::FittedSize(Vec2 box, float scale) const {
    if (!bestFit || text.empty() || !(box.x > 0) || !std::isfinite(fontSize) || !(fontSize > 0))
        return fontSize;
    Fit& f = mFit;
    if (f.valid && f.text == text && f.box == box && f.scale == scale && f.maxSize == fontSize &&
        f.minSize == minFontSize && f.bold == bold && f.richText == richText &&
        f.lineSpacing == lineSpacing)
        return f.size;

    text::TextStyle s;
    s.wrap = false;
    s.richText = richText;
    s.bold = bold;
    s.lineSpacing = lineSpacing;
    text::TextEngine& engine = Engine();
    auto fits = [&](float size) {
        s.fontSize = size;
        const Vec2 m = engine.Measure(text, s, 0, scale);
        return m.x <= box.x + 1e-3f && (!(box.y > 0) || m.y <= box.y + 1e-3f);
    };
    float size = fontSize;
    if (!fits(fontSize)) {
        // Whole pixel sizes below the largest: the widths grow with the size, so the largest
        // that fits is found by halving.
        const int maxPx = text::FontPixels(fontSize, scale);
        int lo = std::min(text::FontPixels(minFontSize, scale), maxPx), hi = maxPx - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(float(mid) / scale))
                lo = mid;
            else
                hi = mid - 1;
        }
        size = float(std::max(lo, 1)) / scale;
    }
    f = {text, box, scale, fontSize, minFontSize, bold, richText, lineSpacing, size, true};
    return size;
}

Vec2 Text::BoxSize() const {
    const auto* rt = Owner().GetComponent<RectTransform>();
    return rt ? rt->Size() : Vec2{};
}

float Text::DrawnFontSize() const {
    return FittedSize(BoxSize(), Scale());
}

text::TextEngine& Text::Engine() const {
    return GetEngine().GetSubsystem<UISystem>().Text();
}

float Text::Scale() const {
    const auto* rt = Owner().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    for (const SceneObject* o = &Owner(); !canvas && o; o = o->Parent())
        canvas = o->GetComponent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

float Text::PreferredWidth() const {
    const float scale = Scale();
    text::TextStyle s = Style(BoxSize(), scale);
    s.wrap = false;
    return Engine().Measure(text, s, 0, scale).x;
}

float Text::PreferredHeight() const {
    const Vec2 box = BoxSize();
    const float scale = Scale();
    return Engine().Measure(text, Style(box, scale), box.x, scale).y;
}

text::TextStyle Text::DrawStyle(Vec2 box, float scale, Color tint) const {
    text::TextStyle s = Style(box, scale);
    s.color = {color.r * mStateTint.r * tint.r, color.g * mStateTint.g * tint.g,
               color.b * mStateTint.b * tint.b, color.a * mStateTint.a * tint.a};
    // The outline and shadow take the tint's colour; their alpha already follows the fill's.
    const auto tinted = [&](Color c) {
        return Color{c.r * mStateTint.r * tint.r, c.g * mStateTint.g * tint.g,
                     c.b * mStateTint.b * tint.b, c.a};
    };
    s.outlineColor = tinted(outlineColor);
    s.shadowColor = tinted(shadowColor);
    return s;
}

void Text::DrawUI(UIDrawContext& ctx, const UIFrame& frame) {
    if (text.empty()) return;
    const UIRect box = frame.OnCanvas();
    // Laid out in the element's own units and drawn at the pixels one of them covers, so a text
    // under a scaled parent shrinks or grows with it like the images around it.
    const float px = ctx.scale * frame.scale.y;
    if (!(px > 0)) return;
    const text::TextStyle s = DrawStyle(BoxSize(), px, ctx.tint);
    if (s.color.a <= 0) return;
    const text::RenderedText& r = Engine().Render(text, s, BoxSize(), px);
    if (!r.surface) return;
    SDL_Texture* tex = ctx.device.TextureForSurface(TextureKey(GetHandle()), r.surface, r.version);
    if (!tex) return;
    // The text's offset runs from the box's top left, y down; canvas y runs up. Rendered at px,
    // it covers its surface's own size in pixels: width * px can come out a hair below it,
    // which SDL would draw scaled, a column of the glyphs short.
    const SDL_FRect top = ctx.ToScreen(box);
    const SDL_FRect dst{top.x + r.offset.x * px, top.y + r.offset.y * px, float(r.surface->w),
                        float(r.surface->h)};
    ctx.device.CopyTexture(tex, {0, 0, r.surface->w, r.surface->h}, dst);
}

void Text::Prepare(RenderDevice& device) {
    if (text.empty()) return;
    const Vec2 box = BoxSize();
    // The drawing's pixel scale, so the prepared rendering is the one drawn.
    const auto* rt = Owner().GetComponent<RectTransform>();
    const float scale = Scale() * (rt ? rt->Frame().scale.y : 1.0f);
    if (!(scale > 0)) return;
    const text::TextStyle s = DrawStyle(box, scale, {1, 1, 1, 1});
    if (s.color.a <= 0) return;
    const text::RenderedText& r = Engine().Render(text, s, box, scale);
    if (r.surface) device.TextureForSurface(TextureKey(GetHandle()), r.surface, r.version);
}

void Text::OnDestroy() {
    // A prepared text that never showed has a texture that no OnDisable released.
    if (auto* rs = GetEngine().FindSubsystem<RenderSystem>(); rs && rs->Device())
        rs->Device()->ReleaseSurfaceTexture(TextureKey(GetHandle()));
}

void Text::OnDisable() {
    if (auto* rs = GetEngine().FindSubsystem<RenderSystem>(); rs && rs->Device())
        rs->Device()->ReleaseSurfaceTexture(TextureKey(GetHandle()));
}

void Text::Dump(nlohmann::json& out) const {
    out["type"] = TypeName();
    out["text"] = text;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["fontSize"] = fontSize;
    if (bestFit) out["drawnFontSize"] = DrawnFontSize();
    if (outlineWidth > 0) {
        out["outlineWidth"] = outlineWidth;
        out["outlineColor"] = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
    }
    out["preferredWidth"] = PreferredWidth();
    out["preferredHeight"] = PreferredHeight();
    out["enabled"] = IsEnabled();
}

}  // namespace engine
