/*
 * Converts between canvas units and screen pixels, and draws the UI tree under a canvas while
 * reporting which graphics can be hit. Enabling the canvas registers it with the render system and
 * the UI system, and disabling takes it out of both. DrawOverlay computes the scale once, then
 * walks the owner's hierarchy, handing each object a frame in canvas units and a context that
 * holds the current clip. Masks narrow that clip on the way down, and the same clip goes to both
 * the renderer and the hit records.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_codecs.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Blends the two ratios as logarithms, which makes the mix geometric. With a 750x1334 reference on
// a 1500x1334 screen the ratios are 2 and 1, so a match of 0.5 gives sqrt(2), about 1.41, not 1.5.
float Canvas::ScaleFactor() const {
    // A screen side of 0 counts as 1 here, since log(0) would make the scale useless as a divisor.
    const float sw = float(std::max(1, GetEngine().ScreenWidth()));
    const float sh = float(std::max(1, GetEngine().ScreenHeight()));
    // SetReferenceResolution and the public field take any value, so the floor of 1 is what keeps
    // the divisions below valid.
    const float rw = std::max(1.0f, referenceResolution.x);
    const float rh = std::max(1.0f, referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp(Lerp(std::log(sw / rw), std::log(sh / rh), m));
}

void Canvas::LoadReferenceResolution(Vec2 r) {
    // `>` is also false for NaN.
    if (!(r.x > 0 && r.y > 0))
        throw LoadError("a reference resolution is [width, height], both above 0, not " +
                        FieldCodec<Vec2>::Write(r).dump());
    // Reached only after the check, so a rejected value leaves the earlier resolution in place.
    referenceResolution = r;
}

// Equals the reference resolution only when the screen has the same proportions. A 1500x1334
// screen with the default settings gives about 1061x943 units.
UIRect Canvas::Rect() const {
    const float s = ScaleFactor();
    return {0, 0, float(GetEngine().ScreenWidth()) / s, float(GetEngine().ScreenHeight()) / s};
}

// Canvas y runs up from the bottom and screen y down from the top, hence the flip. At scale 2 on a
// screen 1000 pixels high, canvas y 100 becomes 1000 - 200 = 800. ScreenToCanvas is the exact
// inverse, so change both together.
Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    const float s = ScaleFactor();
    return {c.x * s, float(GetEngine().ScreenHeight()) - c.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, (float(GetEngine().ScreenHeight()) - p.y) / s};
}

void Canvas::OnEnable() {
    GetEngine().GetSubsystem<RenderSystem>().AddOverlay(this);
    GetEngine().GetSubsystem<UISystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    GetEngine().GetSubsystem<RenderSystem>().RemoveOverlay(this);
    GetEngine().GetSubsystem<UISystem>().RemoveCanvas(this);
}

namespace {

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    // An empty overlap becomes a zero-sized rectangle, which the walk tests for to skip a whole
    // subtree.
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

}  // namespace

void Canvas::DrawOverlay(RenderDevice& device) {
    UISystem& ui = GetEngine().GetSubsystem<UISystem>();
    UIDrawContext ctx{device, *this, ScaleFactor(), float(GetEngine().ScreenHeight())};
    UIFrame root;
    const UIRect r = Rect();
    root.local = {0, 0, r.w, r.h};
    ui.BeginCanvasHits(*this);

    // Depth-first in hierarchy order: later siblings draw on top.
    struct Walker {
        UISystem& ui;
        Canvas& canvas;
        SDL_Rect screen;
        // The context is taken by value, so a clip set here reaches this object's graphics and
        // descendants but not its siblings. The frame belongs to the caller and is only read.
        void Walk(SceneObject& o, const UIFrame& frame, UIDrawContext ctx) {
            // Masks get their own pass before any graphic is drawn, so a mask clips graphics on
            // its own object whatever the component order.
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component* c = o.ComponentAt(i);
                if (!c->IsAlive() || !c->IsBehaviour()) continue;
                if (c->HasRole(Component::kRoleRectMask) &&
                    static_cast<RectMask*>(c)->IsEnabled()) {
                    // Within the screen: a mask far away (or not finite) clips to nothing.
                    const SDL_Rect area = PixelsWithin(ctx.ToScreen(frame.OnCanvas()), screen);
                    ctx.clip = ctx.clipped ? Intersect(ctx.clip, area) : area;
                    ctx.clipped = true;
                }
            }
            // Nothing below could show, so the subtree is neither drawn nor reported as hit areas.
            if (ctx.clipped && (ctx.clip.w <= 0 || ctx.clip.h <= 0)) return;
            // Set again for each object, because a sibling's subtree visited earlier may have left
            // its own clip in the renderer.
            SDL_RenderSetClipRect(ctx.device.Renderer(), ctx.clipped ? &ctx.clip : nullptr);
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component* c = o.ComponentAt(i);
                if (!c->IsAlive() || !c->IsBehaviour()) continue;
                // Graphic's constructor adds this role, which is what the static_cast below relies
                // on.
                if (!c->HasRole(Component::kRoleGraphic)) continue;
                auto* g = static_cast<Graphic*>(c);
                if (!g->IsEnabled()) continue;
                g->DrawUI(ctx, frame);
                // Added straight after drawing, so hits arrive in draw order, with later ones on
                // top. The clip goes along so that the masked part can be told from the visible
                // part.
                if (g->raycastTarget) ui.AddHit(*g, ctx.ToScreen(frame.OnCanvas()), ctx.clip,
                                                ctx.clipped);
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) {
                SceneObject& child = *o.Child(i);
                if (!child.ActiveInHierarchy()) continue;
                const RectTransform* rt = nullptr;
                for (size_t k = 0; k < child.ComponentCount() && !rt; ++k) {
                    Component* c = child.ComponentAt(k);
                    if (c->IsAlive() && c->HasRole(Component::kRoleRectTransform))
                        rt = static_cast<const RectTransform*>(c);
                }
                // A child without a RectTransform passes its parent's frame through, so plain
                // grouping objects do not disturb the layout below them.
                Walk(child, rt ? RectTransform::ChildFrame(frame, *rt) : frame, ctx);
            }
        }
    };
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(device.Renderer(), &w, &h);
    Walker{ui, *this, {0, 0, w, h}}.Walk(Owner(), root, ctx);
    // Lifts the last clip of the walk, which would otherwise cut whatever is drawn next with this
    // renderer.
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
}

}  // namespace engine
