#pragma once
// The root of a UI tree, drawn above the world. Its reference resolution is the layout's size in
// canvas units; the scale to pixels follows the screen's width, its height, or a mix
// (`matchWidthOrHeight` 0 = width, 1 = height, averaged in log space).

#include "engine/core/behaviour.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Behaviour, public OverlayDrawer {
public:
    Vec2 referenceResolution{750, 1334};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    void SetReferenceResolution(Vec2 r) { referenceResolution = r; }
    Vec2 ReferenceResolution() const { return referenceResolution; }
    // The resolution as a scene file sets it: both sides above zero, else LoadError.
    void LoadReferenceResolution(Vec2 r);
    // Pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // The whole canvas in canvas units (the screen divided by the scale factor).
    UIRect Rect() const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;

    void DrawOverlay(RenderDevice& device) override;
    int OverlayOrder() const override { return sortOrder; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
