#include "support/fps_display.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/platform/system.h"
#include "engine/render/render_device.h"
#include "engine/text/text_engine.h"
#include "engine/ui/ui_system.h"

namespace App {

namespace {

// The rendered label's texture, one per display, keyed like the UI's texts by the handle.
uint64_t TextureKey(engine::Handle h) {
    return (uint64_t(h.index) << 32) | h.generation;
}

}  // namespace

size_t FPSDisplay::FormatLabel(float seconds, char* out, size_t size) {
    if (!out || size == 0) return 0;
    int n = 0;
    if (!(seconds >= 0) || std::isinf(seconds)) {
        n = std::snprintf(out, size, "-- ms (-- fps)");
    } else if (seconds == 0) {
        n = std::snprintf(out, size, "0.0 ms (\u221E fps)");
    } else {
        // printf rounds a tie to even; the label rounds halves away from zero, so the rounding is
        // done first and printf only writes the digits.
        const double ms = std::round(double(seconds) * 1000.0 * 10.0) / 10.0;
        const double fps = std::round(double(1.0f / seconds));
        n = std::snprintf(out, size, "%.1f ms (%.0f fps)", ms, fps);
    }
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return std::min(size_t(n), size - 1);
}

engine::text::TextStyle FPSDisplay::LabelStyle(int pixels) {
    engine::text::TextStyle s;
    s.fontSize = float(pixels);
    s.color = {1, 1, 1, 1};
    s.hAlign = engine::text::HAlign::Left;
    s.vAlign = engine::text::VAlign::Top;
    s.wrap = false;
    s.richText = false;
    // A dark rim a twelfth of the size (at least a pixel) keeps white glyphs readable on white.
    s.outlineWidth = std::max(1.0f, std::round(float(pixels) / 12.0f));
    s.outlineColor = {0, 0, 0, 1};
    return s;
}

void FPSDisplay::OnEnable() {
    if (mOverlayAdded) return;
    // The text engine's owner, made now rather than in the middle of a frame's drawing.
    GetEngine().GetSubsystem<engine::UISystem>();
    GetEngine().GetSubsystem<engine::RenderSystem>().AddOverlay(this);
    mOverlayAdded = true;
}

void FPSDisplay::OnDisable() {
    if (mOverlayAdded) {
        if (auto* rs = GetEngine().FindSubsystem<engine::RenderSystem>()) rs->RemoveOverlay(this);
        mOverlayAdded = false;
    }
    ReleaseTexture();
}

void FPSDisplay::OnDestroy() {
    ReleaseTexture();
}

void FPSDisplay::ReleaseTexture() {
    if (auto* rs = GetEngine().FindSubsystem<engine::RenderSystem>(); rs && rs->Device())
        rs->Device()->ReleaseSurfaceTexture(TextureKey(GetHandle()));
}

void FPSDisplay::OnFrame() {
    const engine::Time& t = GetTime();
    const float real = t.unscaledDeltaTime;
    if (real >= 0 && std::isfinite(real)) deltaTime += (real - deltaTime) * 0.1f;
    if (mRefreshed && t.unscaledTime - mRefreshedAt < kRefreshSeconds) return;
    mLabelLength = FormatLabel(deltaTime, mLabel, sizeof mLabel);
    mRefreshedAt = t.unscaledTime;
    mRefreshed = true;
}

void FPSDisplay::DrawOverlay(engine::RenderDevice& device) {
    if (mLabelLength == 0 || !IsActiveAndEnabled()) return;
    const int w = engine::system::ScreenWidth(GetEngine());
    const int s = FontSize(engine::system::ScreenHeight(GetEngine()));
    if (s <= 0 || w <= 0) return;
    // The text cache answers an unchanged label without drawing or allocating.
    const engine::text::RenderedText& r =
        GetEngine().GetSubsystem<engine::UISystem>().Text().Render(Label(), LabelStyle(s),
                                                                   {float(w), float(s)}, 1.0f);
    if (!r.surface) return;
    SDL_Texture* tex = device.TextureForSurface(TextureKey(GetHandle()), r.surface, r.version);
    if (!tex) return;
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
    device.CopyTexture(tex, {0, 0, r.surface->w, r.surface->h},
                       {r.offset.x, r.offset.y, r.width, r.height});
}

void FPSDisplay::Register() {
    engine::TypeRegistry::Global()
        .Add<FPSDisplay>("App.FPSDisplay")
        .Field("deltaTime", &FPSDisplay::deltaTime);
}

}  // namespace App
