#pragma once
// A visible UI element (image, text). The canvas's draw walk calls DrawUI with the element's
// frame; graphics that are raycast targets can be pressed.

#include <SDL_rect.h>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class RenderDevice;

struct UIDrawContext {
    RenderDevice& device;
    const Canvas& canvas;
    float scale;        // pixels per canvas unit
    float screenHeight; // pixels
    // Multiplies colours: a disabled button greys its graphic.
    Color tint{1, 1, 1, 1};
    // Screen rectangle in pixels that drawing is clipped to.
    SDL_Rect clip{0, 0, 0, 0};
    bool clipped = false;

    SDL_FRect ToScreen(const UIRect& r) const {
        return {r.x * scale, screenHeight - (r.y + r.h) * scale, r.w * scale, r.h * scale};
    }
};

class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // Tint a button applies on top of `color` (pressed or disabled look).
    void SetStateTint(Color t) { mStateTint = t; }
    Color StateTint() const { return mStateTint; }

    virtual void DrawUI(UIDrawContext& ctx, const UIFrame& frame) = 0;

protected:
    Graphic() { AddRole(kRoleGraphic); }
    Color mStateTint{1, 1, 1, 1};
};

}  // namespace engine
