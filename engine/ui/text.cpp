#include "engine/ui/text.h"

#include <algorithm>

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

uint64_t TextureKey(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }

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
    Log::Error("unknown text alignment '" + name + "' (UpperLeft ... LowerRight)");
}

text::TextStyle Text::Style() const {
    text::TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    s.hAlign = hAlign;
    s.vAlign = vAlign;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    s.richText = richText;
    s.bold = bold;
    return s;
}

text::TextEngine& Text::Engine() const { return GetEngine().GetSubsystem<UISystem>().Text(); }

float Text::Scale() const {
    const auto* rt = Owner().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    for (const SceneObject* o = &Owner(); !canvas && o; o = o->Parent())
        canvas = o->GetComponent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

float Text::PreferredWidth() const {
    text::TextStyle s = Style();
    s.wrap = false;
    return Engine().Measure(text, s, 0, Scale()).x;
}

float Text::PreferredHeight() const {
    const auto* rt = Owner().GetComponent<RectTransform>();
    const float width = rt ? rt->Size().x : 0;
    return Engine().Measure(text, Style(), width, Scale()).y;
}

void Text::DrawUI(UIDrawContext& ctx, const UIFrame& frame) {
    if (text.empty()) return;
    const UIRect box = frame.OnCanvas();
    text::TextStyle s = Style();
    s.color = {color.r * mStateTint.r * ctx.tint.r, color.g * mStateTint.g * ctx.tint.g,
               color.b * mStateTint.b * ctx.tint.b, color.a * mStateTint.a * ctx.tint.a};
    if (s.color.a <= 0) return;
    const text::RenderedText& r = Engine().Render(text, s, {box.w, box.h}, ctx.scale);
    if (!r.surface) return;
    SDL_Texture* tex = ctx.device.TextureForSurface(TextureKey(GetHandle()), r.surface, r.version);
    if (!tex) return;
    // The text's offset runs from the box's top left, y down; canvas y runs up.
    const SDL_FRect top = ctx.ToScreen(box);
    const SDL_FRect dst{top.x + r.offset.x * ctx.scale, top.y + r.offset.y * ctx.scale,
                        r.width * ctx.scale, r.height * ctx.scale};
    DrawCutCopy(ctx.device.Renderer(), tex, {0, 0, r.surface->w, r.surface->h}, dst);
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
    out["preferredWidth"] = PreferredWidth();
    out["preferredHeight"] = PreferredHeight();
    out["enabled"] = IsEnabled();
}

}  // namespace engine
